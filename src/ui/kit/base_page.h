#pragma once

#include "core/event_bus.h"
#include "ui/kit/notifier_map.h"

#include <QList>
#include <QPair>
#include <QWidget>
#include <type_traits>
#include <utility>

class QAbstractScrollArea;

namespace zv {

/// Base of every page (and of any view that reacts to named events or owns
/// value notifiers). A page declares its event handlers in `initEventBus`
/// and its notifiers in `changeNotifier`; `create` subscribes them right
/// after construction, before the page's own `initState`, with the page as
/// owner, and the page's destruction removes exactly its own handlers, so
/// two live pages that declare the same event are both called and the
/// survivor keeps its handler. A page covered by another page stays
/// subscribed until it is popped.
///
/// Pages are made only through `create`, which is what runs the creation
/// step: a derived constructor takes a `Key` first and hands it on.
class BasePage : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(BasePage)

public:
    /// Proof that a page is being made by `create`.
    class Key
    {
        friend class BasePage;
        Key() = default;
    };

    /// Event name to handler, subscribed in this order.
    using EventHandlers = QList<QPair<QString, EventBus::Callback>>;

    template <typename T, typename... Args> static T* create(Args&&... args)
    {
        static_assert(std::is_base_of_v<BasePage, T>, "create makes pages");
        T* page = new T(Key(), std::forward<Args>(args)...);
        page->attach();
        return page;
    }

    ~BasePage() override;

    /// The page's main list, which a tap on its app bar scrolls to the top.
    virtual QAbstractScrollArea* primaryScrollArea() const { return nullptr; }
    /// Whether leaving now would lose what the user changed and has not
    /// saved; the back control and the desktop panes ask first (LeaveGuard).
    virtual bool hasUnsavedChanges() const { return false; }
    /// The names this page subscribed to (tests).
    QStringList subscribedEvents() const { return m_subscribed; }

protected:
    explicit BasePage(Key key, QWidget* parent = nullptr);

    /// The page's event handlers; none by default.
    virtual EventHandlers initEventBus() { return {}; }
    /// Fills the notifiers the page owns; none by default.
    virtual void changeNotifier(NotifierMap& map) { Q_UNUSED(map) }
    /// The page's own creation work, run after the subscriptions.
    virtual void initState() {}

private:
    void attach();

    NotifierMap m_notifiers;
    QStringList m_subscribed;
};

} // namespace zv
