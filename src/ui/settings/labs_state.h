#pragma once

#include "core/server_host_config.h"

#include <QCoroTask>
#include <QList>
#include <QObject>

#include <functional>

namespace zv {

/// The logic of the labs page: the route choice, the frame-rate switch,
/// the title taps that open the user log and the guarded reset of the sync
/// state.
class LabsState final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(LabsState)

public:
    /// The least time between two confirmed resets of the sync state.
    static constexpr qint64 kResetGuardMs = 60000;
    static QString resetGuardKey() { return QStringLiteral("reset_sync_time"); }

    /// What a tap on the reset row leads to.
    enum class ResetCheck
    {
        Ignored,  ///< a sync runs: nothing happens
        TooQuick, ///< within a minute of the last reset: a toast was shown
        Ask,      ///< the confirmation may be shown
    };

    /// Reads "enable_fps" once.
    explicit LabsState(QObject* parent = nullptr);

    /// The routes of the current region, the automatic one last.
    static QList<Host> routes();
    /// The label of the chosen route ("Default" for the automatic one).
    static QString routeLabel();
    /// Stores the route for the current region and confirms with a toast,
    /// also when it was already chosen.
    void chooseRoute(const Host& host);

    bool fpsEnabled() const { return m_fps; }
    /// Flips the frame-rate display, stores it and tells the overlay.
    void toggleFps();

    /// Counts a title tap; true on every second one (then the count restarts).
    bool tapTitle();

    static bool isSignedIn();
    static bool isSyncing();
    ResetCheck checkReset() const;
    /// After the user confirmed: stamps the reset, deletes the signed-in
    /// user's synced bills, forgets that user's pull state and starts a
    /// full sync, which pulls the bills again and pushes the waiting ones.
    /// The bills go in steps of one transaction while the window paints.
    QCoro::Task<void> confirmReset();

    /// Starts the sync after a reset (tests record it); by default the
    /// process-wide synchroniser's reset and full sync.
    static std::function<void()> restartSync;

Q_SIGNALS:
    void changed();
    /// The deletion's progress after each of its steps but the last.
    void localProgress(int percent);

private:
    bool m_fps = false;
    int m_titleTaps = 0;
};

} // namespace zv
