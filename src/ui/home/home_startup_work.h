#pragma once

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QTimer>

class QWidget;

namespace zv {

/// The home page's start-up work, run once, one second after the page was
/// made: the change log of a newly installed build (once per build), the
/// home-screen tile refresh (once, for a signed-in user), the client
/// configuration refresh (at most every four hours) and the remote
/// configuration kit, whose notice or upgrade offer opens over the page (an
/// upgrade offer not in the run that showed the change log).
///
/// The work belongs to the page: a page gone within the second runs none
/// of it, and the kit's dialog is not shown once the page is gone.
///
/// Start-up turns the work on (`setEnabled`); views made without start-up
/// (tests, screenshots) run none of it unless they turn it on. Work whose
/// delay ends while it is turned off does nothing.
class HomeStartupWork final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(HomeStartupWork)

public:
    static constexpr int kDelayMs = 1000;

    /// Schedules the work for the page when the work is enabled; the work
    /// is a child of the page. Null when disabled.
    static HomeStartupWork* start(QWidget* page);
    static void setEnabled(bool on);
    static bool isEnabled();

    explicit HomeStartupWork(QWidget* page);

    const QTimer& timer() const { return m_timer; }
    /// Whether this run opened the change log.
    bool changeLogShown() const { return m_changeLogShown; }

    /// The start-up sequence; runs when the delay ends.
    void handleUpgradeLog();
    /// Reads the remote configuration document and shows its notice, or
    /// its upgrade offer unless the change log was opened in this run.
    static QCoro::Task<void> startConfigKit(QPointer<QWidget> page, bool changeLogShown);

Q_SIGNALS:
    /// The sequence has run (its server work may still go on).
    void started();

private:
    QPointer<QWidget> m_page;
    QTimer m_timer;
    bool m_changeLogShown = false;
};

} // namespace zv
