#pragma once

#include "db/bill_dao.h"
#include "db/bill_search_rows.h"

#include <QCoroTask>
#include <QList>
#include <QObject>
#include <QString>

#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace zv {

/// Reads the months of the latest search on a worker thread that opens a
/// connection of its own to the same database file, so the UI thread only
/// adds the folded months to its index and never waits for a statement.
///
/// `start` drops the search in work (its months are no longer handed out)
/// and reads the new one month after month; `monthsRead` is emitted on the
/// object's thread when a month was read (`waitForMonths` awaits it), and
/// `take` hands out the months read since. The worker is made on the first
/// search and lives with the object; the destructor lets the month in work
/// finish and waits for it.
class SearchReader final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SearchReader)

public:
    /// One month read, or the totals of months handed out before them, or
    /// the end of the search (`done`), or its error.
    struct Step
    {
        std::optional<BillSearchRows::MonthPart> part;
        std::vector<BillSearchRows::MonthTotals> totals;
        bool done = false;
        QString error;
    };

    /// Searches the file at `databasePath`.
    explicit SearchReader(QString databasePath, QObject* parent = nullptr);
    ~SearchReader() override;

    /// The longest wait between two looks at the months read, should a
    /// notification be missed.
    static constexpr int kWaitMs = 50;

    /// Reads search `id` (ids grow) over its arms, totals in `convertCurrency`;
    /// the months up to `quickRows` rows come before their totals.
    void start(quint64 id, QList<BillDao::Conditions> arms, bool newestFirst, QString convertCurrency,
               int quickRows = 0);
    /// The steps of search `id` read since the last call; none for a search
    /// that is no longer the latest.
    std::vector<Step> take(quint64 id);
    /// Completes once a step of the latest search is waiting, always from
    /// the event loop, or once the reader is gone (the caller checks that).
    QCoro::Task<void> waitForMonths();

Q_SIGNALS:
    void monthsRead();

private:
    struct Job
    {
        quint64 id = 0;
        QList<BillDao::Conditions> arms;
        bool newestFirst = true;
        QString currency;
        int quickRows = 0;
    };
    void work();
    bool hasSteps() const;

    const QString m_folder;
    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    Job m_job;
    std::vector<Step> m_steps;
    bool m_stopped = false;
    std::thread m_worker;
};

} // namespace zv
