/*
 * Ties each watcher to one `destroyed` connection, so explicit removal and destruction both end in
 * `leave`, which erases the entry before it may run the callback.
 */
#include "model/home/watcher_set.h"

#include <QObject>

namespace zv {

WatcherSet::~WatcherSet()
{
    // The lambdas capture `this`, so a watcher outliving the set would otherwise call into a
    // destroyed object.
    for (const auto& connection : std::as_const(m_watchers))
        QObject::disconnect(connection);
}

bool WatcherSet::add(QObject* watcher)
{
    if (!watcher || m_watchers.contains(watcher))
        return false;
    m_watchers.insert(watcher,
                      QObject::connect(watcher, &QObject::destroyed, [this, watcher] { leave(watcher); }));
    return true;
}

void WatcherSet::remove(QObject* watcher)
{
    auto it = m_watchers.find(watcher);
    if (it == m_watchers.end())
        return;
    QObject::disconnect(it.value());
    leave(watcher);
}

void WatcherSet::leave(QObject* watcher)
{
    if (!m_watchers.remove(watcher))
        return;
    if (m_watchers.isEmpty() && m_onEmpty)
        m_onEmpty();
}

} // namespace zv
