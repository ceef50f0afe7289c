#pragma once

#include "core/v_notifier.h"

#include <QList>
#include <functional>
#include <memory>
#include <vector>

namespace zv {

/// The value notifiers a page owns, each with the callbacks the page wants
/// called on its changes. The page fills it once in its creation step; the
/// callbacks are added then, and on disposal they are removed and the
/// notifiers deleted (also those without callbacks).
class NotifierMap final
{
public:
    NotifierMap() = default;
    ~NotifierMap() { dispose(); }
    Q_DISABLE_COPY_MOVE(NotifierMap)

    using Callback = std::function<void()>;

    /// Takes ownership of the notifier; returns it for the page to keep.
    template <typename T>
    VNotifier<T>* add(std::unique_ptr<VNotifier<T>> notifier, QList<Callback> callbacks = {})
    {
        std::shared_ptr<VNotifier<T>> owned(std::move(notifier));
        VNotifier<T>* raw = owned.get();
        auto ids = std::make_shared<QList<typename VNotifier<T>::ListenerId>>();
        Entry entry;
        entry.owned = owned;
        entry.listen = [raw, ids, callbacks = std::move(callbacks)] {
            for (const Callback& cb : callbacks)
                ids->append(raw->addListener(cb));
        };
        entry.unlisten = [raw, ids] {
            for (auto id : *ids)
                raw->removeListener(id);
            ids->clear();
        };
        m_entries.push_back(std::move(entry));
        return raw;
    }

    int size() const { return int(m_entries.size()); }

    /// Adds every callback, in order (the creation step).
    void listen()
    {
        for (Entry& e : m_entries) {
            if (!e.listening) {
                e.listening = true;
                e.listen();
            }
        }
    }

    /// Removes every callback, then deletes the notifiers (the disposal step).
    void dispose()
    {
        for (Entry& e : m_entries) {
            if (e.listening)
                e.unlisten();
        }
        m_entries.clear();
    }

private:
    struct Entry
    {
        std::shared_ptr<void> owned;
        std::function<void()> listen;
        std::function<void()> unlisten;
        bool listening = false;
    };
    std::vector<Entry> m_entries;
};

} // namespace zv
