#pragma once

#include <QObject>
#include <functional>
#include <optional>

namespace zv {

/// Tells its owner when the application leaves the foreground and when it
/// returns. Qt's states map as active = resumed, inactive = inactive, hidden
/// and suspended = paused.
///
/// Leaving the foreground is an inactive report after none or after resumed:
/// it records the time and calls onInactive. An inactive report after paused
/// (the way back) keeps that time, so the absence is measured whole. Every
/// resumed report calls onResume with the milliseconds since that time; a
/// resume before any departure reports now minus -1, larger than any
/// threshold a caller uses.
class PageLifecycleListener final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PageLifecycleListener)

public:
    enum class State
    {
        Resumed,
        Inactive,
        Paused,
    };

    PageLifecycleListener(std::function<void()> onInactive, std::function<void(qint64)> onResume,
                          QObject* parent = nullptr);

    static State fromQt(Qt::ApplicationState state);

    /// Feeds one state report (the application's signal lands here; tests
    /// call it directly).
    void handleState(Qt::ApplicationState state);

    std::optional<State> lastState() const { return m_lastState; }
    qint64 lastInActiveTime() const { return m_lastInActiveTime; }

private:
    std::function<void()> m_onInactive;
    std::function<void(qint64)> m_onResume;
    std::optional<State> m_lastState;
    qint64 m_lastInActiveTime = -1;
};

} // namespace zv
