/*
 * Delivers named events to registered callbacks, directly on the caller's stack and in order of
 * registration. Each name has its own list in m_lists. A registration ends by name, by id, or with
 * its owner, whose destroyed signal leads to removeOwner.
 */
#include "core/event_bus.h"

#include <QDebug>
#include <QObject>

#include <algorithm>

namespace zv {

EventBus& EventBus::eventBus()
{
    static EventBus instance;
    return instance;
}

EventBus::ListenerId EventBus::addListener(const QString& name, Callback callback, QObject* owner)
{
    // Ids are for removal; 0 tells the caller that nothing was registered.
    if (!callback)
        return 0;
    const ListenerId id = m_nextId++;
    m_lists[name].push_back(Entry{id, std::move(callback), owner, owner != nullptr});
    // One connection per owner is enough, as removeOwner clears its entries under all names. The
    // handler also forgets the pointer, so a later object at the same address is watched anew.
    if (owner && !m_watchedOwners.contains(owner)) {
        m_watchedOwners.insert(owner);
        QObject::connect(owner, &QObject::destroyed, owner, [this, owner] {
            m_watchedOwners.remove(owner);
            removeOwner(owner);
        });
    }
    return id;
}

void EventBus::removeListener(const QString& name)
{
    m_lists.remove(name);
}

void EventBus::removeListener(const QString& name, ListenerId id)
{
    auto it = m_lists.find(name);
    if (it == m_lists.end())
        return;
    auto& list = it.value();
    const auto pos = std::find_if(list.begin(), list.end(), [id](const Entry& e) { return e.id == id; });
    if (pos != list.end())
        list.erase(pos);
}

void EventBus::removeOwner(const QObject* owner)
{
    for (auto& list : m_lists) {
        // A destroyed owner has already cleared its QPointer, so dead entries go too.
        list.erase(std::remove_if(list.begin(), list.end(),
                                  [owner](const Entry& e) {
                                      // Entries registered without an owner stay: their pointer is
                                      // null as well, and only hasOwner tells them from dead ones.
                                      return e.hasOwner && (e.owner.isNull() || e.owner.data() == owner);
                                  }),
                   list.end());
    }
}

bool EventBus::sendEvent(const QString& name, const QVariant& value)
{
    auto it = m_lists.constFind(name);
    if (it == m_lists.cend())
        return false;
    // Fixed before the first call, so a listener added at the end by a callback waits for the next
    // event.
    const size_t length = it->size();
    for (size_t i = 0; i < length; ++i) {
        // Callbacks may add or remove registrations; look the list up again and
        // copy the callback so a reallocation cannot pull it from under the call.
        auto current = m_lists.constFind(name);
        // An earlier callback may have removed the whole list or shortened it.
        if (current == m_lists.cend() || i >= current->size())
            break;
        const Entry entry = (*current)[i];
        if (entry.hasOwner && entry.owner.isNull())
            continue;
        qDebug().noquote() << "EventBus send" << name << length;
        entry.callback(value);
    }
    // True means that the name had a list, not that a callback ran: removal by id can leave an
    // empty list behind.
    return true;
}

bool EventBus::sendEventWithData(int value)
{
    return sendEvent(QStringLiteral("asset_trend.refresh"), value);
}

void EventBus::clear()
{
    m_lists.clear();
}

} // namespace zv
