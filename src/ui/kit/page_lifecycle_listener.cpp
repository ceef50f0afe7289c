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

void PageLifecycleListener::handleState(Qt::ApplicationState state)
{
    const bool first = !m_hadReport;
    m_hadReport = true;
    if (state == Qt::ApplicationActive) {
        const bool wasInactive = !m_active && m_inactiveAt >= 0;
        m_active = true;
        if (wasInactive && m_onResume)
            m_onResume(Clock::instance().nowMs() - m_inactiveAt);
        return;
    }
    if (m_active || first) {
        m_active = false;
        m_inactiveAt = Clock::instance().nowMs();
        if (m_onInactive)
            m_onInactive();
    }
}

} // namespace zv
