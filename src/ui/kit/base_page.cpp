#include "ui/kit/base_page.h"

namespace zv {

BasePage::BasePage(Key, QWidget* parent) : QWidget(parent) {}

BasePage::~BasePage()
{
    // Before the widget parts go: no handler may reach a half-destroyed page.
    EventBus::eventBus().removeOwner(this);
    m_notifiers.dispose();
}

void BasePage::attach()
{
    const EventHandlers handlers = initEventBus();
    for (const auto& [name, handler] : handlers) {
        if (EventBus::eventBus().addListener(name, handler, this) != 0)
            m_subscribed.append(name);
    }
    changeNotifier(m_notifiers);
    m_notifiers.listen();
    initState();
}

} // namespace zv
