#pragma once

#include <QHash>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QVariant>
#include <functional>
#include <vector>

class QObject;

namespace zv {

/// Named events through the whole process. A sender names an event and may
/// attach one value; every callback registered under the name is called at
/// once, synchronously, in registration order.
///
/// C++ callbacks have no equality, so addListener answers an id that
/// removeListener takes, and a callback may be registered with an owner:
/// removeOwner (or the owner's destruction) removes all of that owner's
/// callbacks, which is how a page drops its handlers when it goes.
/// A callback that throws ends the send; the exception reaches the sender.
class EventBus final
{
public:
    using Callback = std::function<void(const QVariant&)>;
    using ListenerId = quint64;

    static EventBus& eventBus();

    /// Appends the callback (also when an equal one is registered). An empty
    /// callback is ignored and answers 0.
    ListenerId addListener(const QString& name, Callback callback, QObject* owner = nullptr);
    /// Drops the name's whole list: nothing listens to it any more.
    void removeListener(const QString& name);
    /// Removes the first registration with this id under the name.
    void removeListener(const QString& name, ListenerId id);
    /// Removes every callback the owner registered, under any name.
    void removeOwner(const QObject* owner);

    /// False, calling nothing, when the name has no list; else calls the
    /// callbacks present when the send starts and answers true.
    bool sendEvent(const QString& name, const QVariant& value = QVariant());
    /// Sends "asset_trend.refresh" with the value.
    bool sendEventWithData(int value);

    /// Forgets every registration (tests).
    void clear();

private:
    EventBus() = default;

    struct Entry
    {
        ListenerId id = 0;
        Callback callback;
        QPointer<QObject> owner;
        bool hasOwner = false;
    };

    QHash<QString, std::vector<Entry>> m_lists;
    QSet<const QObject*> m_watchedOwners;
    ListenerId m_nextId = 1;
};

} // namespace zv
