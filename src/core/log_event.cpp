#include "core/log_event.h"

namespace zv {

void logEvent(const QString& name, const QMap<QString, QString>& params)
{
    Q_UNUSED(name)
    Q_UNUSED(params)
}

} // namespace zv
