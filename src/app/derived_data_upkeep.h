#pragma once

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QTimer>

#include <memory>

class QWidget;

namespace zv {

class LocalWorkProgress;

/// Keeps the tables derived from the bills (the kept statistics and the
/// word index, BillDerivedUpkeep) up to date while the window is open. The
/// work runs on a worker thread with a connection of its own: the window
/// never waits for it, and its reads find the kept totals as soon as the
/// work committed them.
///
/// It looks a second after start-up, then every two seconds, and at once
/// when a synchronisation or import brought bills (`catchUp`). Months changed
/// since their count are counted again quietly, each step its own short
/// transaction. A filling or a new count of every bill (a file from an
/// earlier build, another base currency or time zone) runs behind the busy
/// dialog with its progress; a process stopped meanwhile goes on from there
/// at its next start. Nothing starts while another local write holds a
/// transaction open, nor on a file that may only be read.
class DerivedDataUpkeep final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DerivedDataUpkeep)

public:
    static constexpr int kFirstLookMs = 1000;
    static constexpr int kLookEveryMs = 2000;
    /// How long `catchUp` waits for the months to be counted.
    static constexpr int kCatchUpMs = 10000;

    /// The window is the busy dialog's context.
    explicit DerivedDataUpkeep(QWidget* window, QObject* parent = nullptr);
    /// Waits for a run's worker to end.
    ~DerivedDataUpkeep() override;

    void start();
    /// Looks now (tests).
    void look();
    /// Counts the changed months now, after the run under way; ends once
    /// they are counted, the run failed, or after `kCatchUpMs`. A count of
    /// everything behind the busy dialog is not waited for.
    QCoro::Task<void> catchUp();
    /// Whether a run is under way.
    bool isRunning() const { return bool(m_run); }

Q_SIGNALS:
    /// A run ended, with its error or without one.
    void ran(bool ok);

private:
    struct Run;

    void finish();

    QPointer<QWidget> m_window;
    QTimer m_timer;
    std::unique_ptr<Run> m_run;
    std::unique_ptr<LocalWorkProgress> m_progress;
    QTimer m_progressTimer;
    /// A build that failed is not tried again by this process.
    bool m_buildFailed = false;
    /// The open file is one of an earlier build's place, which the worker's
    /// connection would not find (told once).
    bool m_elsewhere = false;
};

} // namespace zv
