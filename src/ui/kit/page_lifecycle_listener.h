#pragma once

#include <QObject>
#include <functional>

namespace zv {

/// Watches the application's lifecycle. When the application becomes
/// inactive after being active (or at its first report) it records the time
/// and calls onInactive; when the application is active again it calls
/// onResume with the milliseconds since it became inactive.
class PageLifecycleListener final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PageLifecycleListener)

public:
    PageLifecycleListener(std::function<void()> onInactive, std::function<void(qint64)> onResume,
                          QObject* parent = nullptr);

    /// Feeds one state report (the application's signal lands here; tests
    /// call it directly).
    void handleState(Qt::ApplicationState state);

private:
    std::function<void()> m_onInactive;
    std::function<void(qint64)> m_onResume;
    bool m_hadReport = false;
    bool m_active = false;
    qint64 m_inactiveAt = -1;
};

} // namespace zv
