/*
 * Turns Qt's application state changes into two callbacks, one on leaving the foreground and one
 * on return with the time away. Each report is compared with the one before it, because the
 * inactive state occurs both on the way out and on the way back.
 */
#include "ui/kit/page_lifecycle_listener.h"

#include "core/clock.h"

#include <QGuiApplication>

namespace zv {

PageLifecycleListener::PageLifecycleListener(std::function<void()> onInactive,
                                             std::function<void(qint64)> onResume, QObject* parent)
    : QObject(parent), m_onInactive(std::move(onInactive)), m_onResume(std::move(onResume))
{
    if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        connect(app, &QGuiApplication::applicationStateChanged, this, &PageLifecycleListener::handleState);
}

PageLifecycleListener::State PageLifecycleListener::fromQt(Qt::ApplicationState state)
{
    switch (state) {
    case Qt::ApplicationActive:
        return State::Resumed;
    case Qt::ApplicationInactive:
        return State::Inactive;
    case Qt::ApplicationHidden:
    case Qt::ApplicationSuspended:
        break;
    }
    return State::Paused;
}

void PageLifecycleListener::handleState(Qt::ApplicationState qtState)
{
    const State state = fromQt(qtState);
    const std::optional<State> previous = m_lastState;
    m_lastState = state;
    if (state == State::Resumed) {
        if (m_onResume)
            m_onResume(Clock::instance().nowMs() - m_lastInActiveTime);
    } else if (state == State::Inactive && (!previous || *previous == State::Resumed)) {
        // Inactive at 1000 ms, paused, inactive at 9000 and resumed at 9200 reports 8200: the
        // second inactive follows paused, so the 1000 stays.
        m_lastInActiveTime = Clock::instance().nowMs();
        if (m_onInactive)
            m_onInactive();
    }
}

} // namespace zv
