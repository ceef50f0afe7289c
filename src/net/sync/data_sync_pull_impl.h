#pragma once

#include "net/sync/sync_result_pull.h"

#include <QCoroTask>
#include <QJsonObject>
#include <QString>
#include <functional>
#include <optional>

namespace zv {



/// The outcome of one pull: the sum of the page counts it took.
struct PullResult
{
    qint64 count = 0;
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
/// Every page is written and the write checked before the next request; a
/// failed write (or an unreadable page) shows "同步错误:" with the error,
/// stores no times and gives count 0, so the next pull asks for the same
/// changes again. At most 200 requests per pull ("同步错误，请求异常 101").
class DataSyncPullImpl final : public IPull
{
public:
    static constexpr int kMaxRequests = 200;
    static constexpr const char* kTimesKey = "syncbook_times_v2";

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
    };
    struct PageOutcome
    {
        std::optional<SyncParams> params;
        QString error;
    };

    bool alive(quint64 run) const { return m_running && m_run == run; }
    QCoro::Task<Outcome> _pullNewData(QString userId, bool force, quint64 run);
    QCoro::Task<PageOutcome> _pullDataInner(QString userId, qint64 bookId, std::optional<QJsonObject> old,
                                            qint64 offset, std::optional<QString> sign);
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
