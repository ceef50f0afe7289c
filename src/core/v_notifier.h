#pragma once

#include <QList>
#include <functional>
#include <utility>

namespace zv {

/// A value that tells its listeners when it changes. Listeners are called in
/// the order they were added; one added or removed while the listeners are
/// being told takes effect from the next change.
template <typename T> class VNotifier final
{
public:
    using Listener = std::function<void()>;
    using ListenerId = int;

    explicit VNotifier(T value = T{}) : m_value(std::move(value)) {}

    const T& value() const { return m_value; }

    /// Stores a different value and tells the listeners; an equal one changes nothing.
    void setValue(const T& value) { update(value); }

    /// Stores `value` unless it equals the current one and `forceNotify` is
    /// false; tells the listeners after storing when `notify` is true. So
    /// `notify` false stores silently, and `forceNotify` true tells the
    /// listeners even when nothing changed.
    void update(const T& value, bool forceNotify = false, bool notify = true)
    {
        if (!forceNotify && value == m_value)
            return;
        m_value = value;
        if (notify)
            notifyListeners();
    }

    ListenerId addListener(Listener listener)
    {
        const ListenerId id = ++m_lastId;
        m_listeners.append({id, std::move(listener)});
        return id;
    }

    void removeListener(ListenerId id)
    {
        m_listeners.removeIf([id](const auto& entry) { return entry.first == id; });
    }

    void notifyListeners()
    {
        const auto listeners = m_listeners; // a listener may add or remove listeners
        for (const auto& entry : listeners)
            entry.second();
    }

private:
    T m_value;
    QList<std::pair<ListenerId, Listener>> m_listeners;
    ListenerId m_lastId = 0;
};

} // namespace zv
