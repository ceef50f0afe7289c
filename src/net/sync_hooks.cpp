/*
 * Gives the synchronisation hooks their starting values, which reset() puts back: interrupt and
 * deleteBook do nothing, and push failures go to the debug log.
 */
#include "net/sync_hooks.h"

#include <QDebug>

namespace zv {

std::function<void()> SyncHooks::interrupt = [] {};
std::function<void(qint64)> SyncHooks::deleteBook = [](qint64) {};
// Starts empty, so callers must test it before calling.
std::function<QCoro::Task<void>()> SyncHooks::keepTotals;
std::function<void(const QString&)> SyncHooks::reportPushFailure = [](const QString& text) {
    qDebug() << "push failure:" << text;
};

void SyncHooks::reset()
{
    interrupt = [] {};
    keepTotals = nullptr;
    deleteBook = [](qint64) {};
    reportPushFailure = [](const QString& text) { qDebug() << "push failure:" << text; };
}

} // namespace zv
