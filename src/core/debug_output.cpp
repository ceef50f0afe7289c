#include "core/debug_output.h"

#include <QDir>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QStandardPaths>

namespace zv {

void DebugOutput::quietUnlessAsked()
{
    // Rules set here rank above the user's qtlogging.ini: with one, its
    // rules are left alone. The environment's rules rank above these anyway.
    const QStringList configs = QStandardPaths::standardLocations(QStandardPaths::GenericConfigLocation);
    for (const QString& folder : configs) {
        if (QFileInfo::exists(QDir(folder).filePath(QStringLiteral("QtProject/qtlogging.ini"))))
            return;
    }
    QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false"));
}

} // namespace zv
