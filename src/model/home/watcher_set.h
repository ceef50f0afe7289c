#pragma once

#include <QHash>
#include <QMetaObject>
#include <functional>

class QObject;

namespace zv {

/// The views that currently watch one shared value. A watcher leaves when
/// it is removed or destroyed; when the last one leaves, `onEmpty` runs, so
/// the holder can drop a value that only lives while somebody watches it.
class WatcherSet final
{
public:
    explicit WatcherSet(std::function<void()> onEmpty) : m_onEmpty(std::move(onEmpty)) {}
    ~WatcherSet();
    WatcherSet(const WatcherSet&) = delete;
    WatcherSet& operator=(const WatcherSet&) = delete;

    /// True when the watcher is new.
    bool add(QObject* watcher);
    void remove(QObject* watcher);
    bool contains(QObject* watcher) const { return m_watchers.contains(watcher); }
    bool isEmpty() const { return m_watchers.isEmpty(); }
    int size() const { return int(m_watchers.size()); }

private:
    void leave(QObject* watcher);

    QHash<QObject*, QMetaObject::Connection> m_watchers;
    std::function<void()> m_onEmpty;
};

} // namespace zv
