#pragma once

#include "ui/statistics/stat_contract.h"

#include <QObject>
#include <QString>
#include <QTimer>
#include <memory>

namespace zv {

class LocalStatRun;

/// Runs the statistics engine over the local bills one step at a time on
/// the UI thread, so the window keeps drawing: a period of a year or less is
/// one step, a longer one a step per month (see LocalStatRun).
///
/// Every refresh starts a new load with the next sequence number and drops
/// the one running; a result reaches the view only when its load is still
/// the newest. A failed load reports nothing to the view (it keeps the
/// figures it shows), goes to the error catcher and emits `failed`.
/// Destroying the presenter stops its load.
class StatPresenterImpl final : public QObject, public StatPresenter
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(StatPresenterImpl)

public:
    /// A load still running after this long shows the busy indicator.
    static constexpr int kBusyDelayMs = 150;
    /// Steps of a month-by-month run share a turn of the event loop until it
    /// has taken this long: the page keeps painting between turns without
    /// paying a turn for every month.
    static constexpr int kTurnBudgetMs = 8;

    explicit StatPresenterImpl(StatView* view = nullptr, QObject* parent = nullptr);
    ~StatPresenterImpl() override;

    void refresh(const DateFilter& date, const BookFilter& books, const BookMemberFilter* members) override;
    /// Stops the running load; the view keeps what it shows.
    void cancel();

    bool isLoading() const { return bool(m_run) || m_pendingEmpty; }
    bool isBusy() const { return m_busy; }
    /// The number of the newest load; 0 before the first.
    int sequence() const { return m_sequence; }
    /// Whether the running load reads month by month (and so reports progress).
    bool showsProgress() const { return m_byMonth; }

Q_SIGNALS:
    void busyChanged(bool busy);
    /// Steps done of the steps of a load read month by month.
    void progressChanged(int done, int total);
    void failed(const QString& error);
    /// The newest load ended: delivered, failed or cancelled.
    void finished();

private:
    void advance(int sequence);
    void scheduleNext(int sequence);
    void end();
    void fail(const QString& error);

    std::unique_ptr<LocalStatRun> m_run;
    bool m_planned = false;
    bool m_byMonth = false;
    bool m_pendingEmpty = false;
    bool m_busy = false;
    int m_sequence = 0;
    QTimer m_busyTimer;
};

} // namespace zv
