#pragma once

#include "net/sync/sync_result_pull.h"

#include <QCoroTask>
#include <QJsonObject>
#include <QString>
#include <functional>
#include <optional>

namespace zv {

/// The outcome of one pull: the sum of the page counts it took, and whether
/// it went on until the server had no more pages (no failed request or
/// write, no stop).
struct PullResult
{
    qint64 count = 0;
    bool complete = false;
};

/// The pull side of the bill synchronisation.
class IPull
{
public:
    virtual ~IPull() = default;
    virtual QCoro::Task<PullResult> start(bool force = false) = 0;
    virtual void stop() = 0;
    virtual void reset() = 0;
    virtual void deleteBook(qint64 bookId) = 0;
    virtual qint64 getLastSyncTimeInSec() = 0;
};

/// Pulls what changed on the server since the last pull, page by page
/// ("syncv2/pull"), writes every page into the local bill and category
/// tables and then stores the last-pull times the server handed out under
/// the per-user key "syncbook_times_v2" of the user who started the pull.
///
/// The pull goes on until the server has no more pages. While a page is
/// written the next one is already asked for; the write is checked before
/// that page is taken. A failed write (or a page whose own keys cannot be
/// read) shows "同步错误:" with the error, stores no times and gives count 0,
/// so the next pull asks for the same changes again. A bill or category of
/// a page that cannot be read is left out, the rest of the page is stored and
/// the pull goes on; one toast at the end tells how many rows were left out
/// and names the first of them. A server that answers a page with the
/// cursor it was sent would be asked for that page forever: the pull stops
/// there ("同步错误，请求异常 101") and stores the times of the pages before.
/// There is no bound on the number of pages, but `kIdlePageLimit` pages in a
/// row that say "more" and bring nothing new (no row, and no time other than
/// those already taken) end the pull the same way.
///
/// A first or forced pull waits 100 to 249 ms before the next page only
/// after a page that took the server `kSlowAnswerMs` or more, so a loaded
/// server gets room while one that answers at once is not held up.
class DataSyncPullImpl final : public IPull
{
public:
    static constexpr const char* kTimesKey = "syncbook_times_v2";
    /// An answer this slow is a sign of a loaded server.
    static constexpr qint64 kSlowAnswerMs = 1000;
    /// Pages in a row that say "more" without bringing anything new, after
    /// which the pull ends as stopped by the server.
    static constexpr int kIdlePageLimit = 200;

    /// Refused with count 0 while a pull runs or nobody is signed in.
    QCoro::Task<PullResult> start(bool force = false) override;
    /// Asks a running pull to end at its next check.
    void stop() override;
    /// Forgets the stored times and the cached overall time.
    void reset() override;
    /// Drops one book's stored time.
    void deleteBook(qint64 bookId) override;
    /// The signed-in user's overall last-pull time (entry "-1"); 0 for none.
    qint64 getLastSyncTimeInSec() override;
    /// Forgets the cached overall time (the signed-in user changed).
    void clearCache() { m_lastGlobalPullTime = -1; }

    bool isRunning() const { return m_running; }
    /// Called with the running total after every page.
    std::function<void(qint64 count)> onProgress;

private:
    struct Outcome
    {
        qint64 count = 0;
        QString error;
        bool complete = false;
    };
    /// One page as the server answered it, not written yet.
    struct FetchedPage
    {
        /// False when the request failed or the reply carried no data.
        bool answered = false;
        std::optional<SyncResultPull> page;
        /// Why an answered page could not be read.
        QString error;
    };
    struct Cursor
    {
        qint64 bookId = -1;
        qint64 offset = 0;
        std::optional<QString> sign;
        bool operator==(const Cursor&) const = default;
    };

    bool alive(quint64 run) const { return m_running && m_run == run; }
    QCoro::Task<Outcome> _pullNewData(QString userId, bool force, quint64 run);
    static QCoro::Task<FetchedPage> _fetchPage(QString userId, Cursor cursor, std::optional<QJsonObject> old);
    static void _reportSkipped(const QList<SkippedPullRow>& skipped);
    void _saveLastPullTimes(const QString& userId, const std::optional<QJsonObject>& old,
                            const QJsonObject& fresh);
    /// The stored object; none when the stored text is not a JSON object.
    static std::optional<QJsonObject> _getBookLastSyncTimes(const QString& userId);
    static QString timesKey(const QString& userId);

    bool m_running = false;
    quint64 m_run = 0;
    qint64 m_lastGlobalPullTime = -1;
    QString m_cachedFor;
};

} // namespace zv
