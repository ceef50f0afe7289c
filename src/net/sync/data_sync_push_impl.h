#pragma once

#include "db/db_result.h"
#include "db/pushed_rows.h"
#include "model/bill.h"
#include "net/sync/bill_api.h"

#include <QCoroTask>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QVariantMap>

#include <functional>
#include <optional>

namespace zv {

/// One push batch: changed bills (status 2) and deleted ones (status 0),
/// with their rows as they were read, for the write-back of the reply.
template <class T> struct SyncSet
{
    QList<T> changed;
    QList<T> deleted;
    PushedRows rows;
    bool isEmpty() const { return changed.isEmpty() && deleted.isEmpty(); }
};

/// The push side of the bill synchronisation.
class IPush
{
public:
    virtual ~IPush() = default;
    virtual QCoro::Task<qint64> start() = 0;
    virtual void stop() = 0;
    virtual DbResult<SyncSet<Bill>> loadUnSyncData(const QString& userId) = 0;
};

/// Sends the bills waiting in the local table to "bill/syncall" in at most
/// 10 batches of at most 200 and records the answer: created and updated
/// bills become synchronised (only while their row still holds what was
/// sent), conflicting bills move to a fresh id and go out again, confirmed
/// deletions leave the table. Stops after an empty read, a failed batch or
/// an answer with "has_failed". A failure to read the waiting bills goes to
/// `SyncHooks::reportPushFailure` as "PushUnSyncBill:" and the error. A
/// single bill row that cannot be read does not stop the push: it is left
/// in the table untouched, reported the same way once per process, and the
/// other bills go out. A bill the server refuses ("refused") stays waiting
/// on the device as it is; the user is told in one toast per answer that
/// names such bills, it is reported the same way, and while the row holds
/// what was refused it waits like an unreadable one instead of going out
/// again in every push of this process.
///
/// One batch is on its way at a time, so the service takes them in order;
/// once a batch's answer is in and lets the push go on, the next batch goes
/// out before that answer is written to the table, so the device's commit
/// and the service's work overlap. That next batch leaves out the bills of
/// the answer being written; what the answer leaves queued (a bill moved to
/// a fresh id, one edited on its way) goes out once nothing else waits.
class DataSyncPushImpl final : public IPush
{
public:
    static constexpr int kBatchSize = 200;
    static constexpr int kMaxBatches = 10;
    /// How long a batch's answer waits for the next batch to leave before it is written.
    static constexpr int kHandOverMs = 100;

    /// The number of bills sent in batches that succeeded; 0 when refused
    /// (a push runs, or nobody is signed in).
    QCoro::Task<qint64> start() override;
    /// The running push ends before its next batch.
    void stop() override { m_running = false; }
    DbResult<SyncSet<Bill>> loadUnSyncData(const QString& userId) override;

    bool isRunning() const { return m_running; }
    /// The bills the last run marked synchronised, when that is all it
    /// changed on the device (no bill moved to a fresh id, every answer
    /// written); none otherwise.
    std::optional<QList<qint64>> lastMarks() const
    {
        return m_marksOnly ? std::optional<QList<qint64>>(m_marked) : std::nullopt;
    }

    /// Tests: told with a batch's bill ids as it leaves, and as its answer
    /// has been written to the table.
    struct Watch
    {
        std::function<void(const QList<qint64>& ids)> sent;
        std::function<void(const QList<qint64>& ids)> written;
    };
    void setWatch(Watch watch) { m_watch = std::move(watch); }

    /// Remembers, for the signed-in user, a book the user left or deleted:
    /// its waiting bills stay on the device and are no longer pushed (the
    /// server would refuse them), until the book is back in the book table.
    static void rememberLeftBook(qint64 bookId);
    /// The remembered books the book table does not hold again for the user.
    static QList<qint64> leftBooks(const QString& userId);
    static constexpr const char* kLeftBooksKey = "push_left_books";

private:
    /// A batch on its way: what went out, and its answer to come.
    struct Flight
    {
        SyncSet<Bill> batch;
        QCoro::Task<APIResult> answer;
    };
    /// One call of start(): who pushes, through what, and how far it got.
    struct Round
    {
        QString userId;
        const BillAPI& api;
        int sent = 0;
        /// The waiting bills could not be read (reported): nothing more leaves.
        bool readFailed = false;
    };
    /// Reads the next batch, leaving out `onTheirWay`, and sends it; none when
    /// nothing else waits or the read failed.
    std::optional<Flight> takeOff(Round& round, const QSet<qint64>& onTheirWay);
    static QList<qint64> idsOf(const SyncSet<Bill>& batch);

    bool alive(quint64 run) const { return m_running && m_run == run; }
    /// The next batch, leaving out the bills of `inFlight` (sent, their
    /// answer not written yet).
    DbResult<SyncSet<Bill>> loadNext(const QString& userId, const QSet<qint64>& inFlight);
    /// What a batch's answer says.
    struct Answer
    {
        /// The answer to write back; none when the batch failed or said nothing.
        std::optional<SyncDataAllRead> read;
        /// Whether the push may go on after this batch.
        bool goOn = false;
    };
    static Answer readAnswer(const APIResult& result);
    /// Writes a batch's answer to the table; false when it could not.
    bool writeBack(const SyncSet<Bill>& set, const SyncDataAllRead& read);
    /// Keeps, reports and shows the refused bills of a batch's answer.
    void _noteRefused(const QList<Bill>& sent, const QList<RefusedBill>& refused);

    bool m_running = false;
    quint64 m_run = 0;
    /// Keys of the unreadable rows already reported.
    QSet<QString> m_unreadable;
    /// Left books ("user:book") whose waiting bills were already reported.
    QSet<QString> m_leftReported;
    /// The refused bills by id, each as its row was when it went out.
    QHash<qint64, QVariantMap> m_refused;
    Watch m_watch;
    /// Of the last run: the bills marked synchronised, and whether nothing else changed.
    QList<qint64> m_marked;
    bool m_marksOnly = false;
};

} // namespace zv
