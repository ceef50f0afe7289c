/*
 * Hands each event to a single process-wide observer, kept in a function-local static; while that
 * observer is empty, events are dropped.
 */
#include "core/log_event.h"

namespace zv {

namespace {

LogEventObserver& logEventObserver()
{
    static LogEventObserver observer;
    return observer;
}

} // namespace

void logEvent(const QString& name, const QMap<QString, QString>& params)
{
    if (const LogEventObserver& observer = logEventObserver())
        observer(name, params);
}

void setLogEventObserver(LogEventObserver observer)
{
    logEventObserver() = std::move(observer);
}

} // namespace zv
