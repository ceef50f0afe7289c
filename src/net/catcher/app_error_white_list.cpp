#include "net/catcher/app_error_white_list.h"

namespace zv {

QStringList AppErrorWhiteList::prefixes()
{
    // Qt's layout engine: a layout whose children do not fit, and the
    // checks of its box-layout code.
    return {QStringLiteral("QLayout: "), QStringLiteral("QBoxLayout::")};
}

bool AppErrorWhiteList::shouldIgnore(const QString& error)
{
    for (const QString& p : prefixes()) {
        if (error.startsWith(p))
            return true;
    }
    return false;
}

} // namespace zv
