/*
 * Runs the pull as one coroutine loop: ask for a page, take its answer, ask for the next, write
 * the taken one, merge its times. The merged times reach the key-value store only after the loop,
 * so they never run ahead of the rows in the database. `m_running` and the run number in `m_run`
 * tell a live run from a stopped or replaced one, and the loop checks them after its waits. A
 * small cache of the overall time, tied to one user id, is refreshed by the same save.
 */
#include "net/sync/data_sync_pull_impl.h"

#include "core/core_hooks.h"
#include "core/kv.h"
#include "core/kv_type_error.h"
#include "core/toast.h"
#include "db/bill_dao.h"
#include "model/json_read.h"
#include "net/sync/sync_api.h"
#include "net/sync/sync_result_pull.h"
#include "i18n/counted_text.h"
#include "i18n/s.h"

#include <QCoroTimer>
#include <QDebug>
#include <QElapsedTimer>
#include <QJsonDocument>
#include <QRandomGenerator>

#include <chrono>

namespace zv {

namespace {

QString currentUser()
{
    return CoreHooks::userId ? CoreHooks::userId() : QString();
}

/// Whether a page carries a row (readable or not) or a time the pull has not taken yet.
bool bringsNews(const SyncResultPull& page, const QJsonObject& taken)
{
    const auto has = [](const auto& list) { return list && !list->isEmpty(); };
    if (has(page.changes) || has(page.deletes) || has(page.categories) || !page.skipped.isEmpty())
        return true;
    if (!page.params.lastTimes)
        return false;
    // A key not taken yet reads as undefined and so counts as news. With {"-1": 100} taken, a page
    // repeating 100 brings nothing, while 101 does.
    for (auto it = page.params.lastTimes->begin(); it != page.params.lastTimes->end(); ++it) {
        if (taken.value(it.key()) != it.value())
            return true;
    }
    return false;
}

} // namespace

QString DataSyncPullImpl::timesKey(const QString& userId)
{
    const QString key = QString::fromLatin1(kTimesKey);
    return userId.isEmpty() ? key : userId + QLatin1Char('_') + key;
}

std::optional<QJsonObject> DataSyncPullImpl::_getBookLastSyncTimes(const QString& userId)
{
    const QString key = timesKey(userId);
    // No entry gives an empty object, meaning nothing was pulled yet; `nullopt` is kept for stored
    // text that cannot be read, which makes an unforced pull give up.
    if (!KV::containsKey(key))
        return QJsonObject();
    QString text;
    try {
        text = KV::getSysString(key);
    } catch (const KvTypeError& e) {
        // Another kind reads like any other unreadable value.
        qWarning() << e.what();
        return std::nullopt;
    }
    const QJsonDocument doc = QJsonDocument::fromJson(text.toUtf8());
    if (!doc.isObject())
        return std::nullopt;
    return doc.object();
}

QCoro::Task<PullResult> DataSyncPullImpl::start(bool force)
{
    const QString userId = currentUser();
    if (m_running || userId.isEmpty())
        co_return PullResult{};
    m_running = true;
    // After stop() a new run may start while the old one still awaits its answer. The number lets
    // the old one see that `m_running` is no longer its own.
    const quint64 run = ++m_run;
    const Outcome outcome = co_await _pullNewData(userId, force, run);
    // A stopped run never clears the flag of a newer one.
    if (m_run == run)
        m_running = false;
    if (!outcome.error.isEmpty()) {
        toast(S::sync_error_prefix() + outcome.error);
        co_return PullResult{};
    }
    co_return PullResult{outcome.count, outcome.complete};
}

void DataSyncPullImpl::stop()
{
    // Cancels no request: the run finds out through alive(), still writes the page it was waiting
    // for, and ends with `complete` false.
    m_running = false;
}

QCoro::Task<DataSyncPullImpl::Outcome> DataSyncPullImpl::_pullNewData(QString userId, bool force, quint64 run)
{
    // Stays empty for a forced pull, so no earlier times are sent and the save at the end replaces
    // the stored ones instead of merging.
    std::optional<QJsonObject> old;
    if (!force) {
        old = _getBookLastSyncTimes(userId);
        if (!old)
            co_return Outcome{0, QStringLiteral("the stored last-pull times are not a JSON object")};
    }
    QJsonObject fresh;
    const qint64 oldGlobal = old ? json::parseAsInt(old->value(QStringLiteral("-1")), 0) : 0;
    const bool pacing = force || oldGlobal <= 0;

    Cursor cursor;
    qint64 total = 0;
    bool stuck = false;
    // Pages in a row that said "more" and brought nothing new.
    int idlePages = 0;
    bool idle = false;
    bool lastPage = false;
    QList<SkippedPullRow> skipped;
    QElapsedTimer asked;
    asked.start();
    std::optional<QCoro::Task<FetchedPage>> inFlight = _fetchPage(userId, cursor, old);
    while (inFlight) {
        FetchedPage fetched = co_await std::move(*inFlight);
        // Emptied at once, so the loop ends unless this turn asks for another page.
        inFlight.reset();
        const qint64 tookMs = asked.elapsed();
        // A failed request ends the pull; the times of the pages before are stored.
        if (!fetched.answered)
            break;
        if (!fetched.page)
            co_return Outcome{0, fetched.error};
        const SyncResultPull& page = *fetched.page;
        const SyncParams& params = page.params;
        const Cursor next{params.bookId, params.pageOffset, params.pageSign};
        // If the request went out with book 5 and offset 200 and the answer says "more" with the
        // same book, offset and sign, the next request would be identical.
        stuck = params.hasMore && next == cursor;
        // A page without rows whose times are those already taken moves the
        // pull nowhere: a service that kept answering so would hold it for ever.
        idlePages = params.hasMore && !bringsNews(page, fresh) ? idlePages + 1 : 0;
        idle = idlePages >= kIdlePageLimit;
        const bool more = params.hasMore && !stuck && !idle && alive(run);
        // When pacing, an answer after 1200 ms delays the next request until after the write and a
        // pause; one after 300 ms does not.
        const bool wait = pacing && tookMs >= kSlowAnswerMs;
        // The next page is asked for before this one is written, so the
        // server prepares it while the device writes.
        if (more && !wait) {
            asked.restart();
            inFlight = _fetchPage(userId, next, old);
            // Qt hands a request to its network thread from the event loop.
            co_await QCoro::sleepFor(std::chrono::milliseconds(0));
        }
        const DbResult<void> saved =
            BillDao().savePullResult(page.changes, page.deletes, page.categories, page.changeRows);
        if (!saved) {
            // The request already sent is awaited and its page dropped, so start() does not
            // release `m_running` while it is still open.
            if (inFlight)
                (void)co_await std::move(*inFlight);
            co_return Outcome{0, saved.error()};
        }
        skipped << page.skipped;
        // The page is written by now, but its count and times are not taken, and `lastPage` stays
        // false, so the pull is not reported as complete.
        if (stuck || idle)
            break;
        lastPage = !params.hasMore;
        cursor = next;
        total += params.count;
        if (alive(run) && onProgress)
            onProgress(total);
        // Merged only after the write succeeded; for the same key a later page wins.
        if (params.lastTimes) {
            for (auto it = params.lastTimes->begin(); it != params.lastTimes->end(); ++it)
                fresh.insert(it.key(), it.value());
        }
        if (more && wait) {
            const int ms = 100 + static_cast<int>(QRandomGenerator::global()->bounded(150));
            co_await QCoro::sleepFor(std::chrono::milliseconds(ms));
            // A stop may arrive during the pause; `inFlight` then stays empty and the loop ends.
            if (alive(run)) {
                asked.restart();
                inFlight = _fetchPage(userId, cursor, old);
            }
        }
    }
    if (stuck || idle)
        toast(S::sync_error_request_limit());
    _reportSkipped(skipped);
    // Also reached after a failed request or a stop, so the pages already written keep their
    // times.
    _saveLastPullTimes(userId, old, fresh);
    co_return Outcome{total, QString(), lastPage && alive(run)};
}

QCoro::Task<DataSyncPullImpl::FetchedPage> DataSyncPullImpl::_fetchPage(QString userId, Cursor cursor,
                                                                       std::optional<QJsonObject> old)
{
    const APIResult result = co_await SyncApi().pull(userId, cursor.bookId, old, cursor.offset, cursor.sign);
    if (!result.isSuccess() || !result.data.isValid())
        co_return FetchedPage{};
    SyncResultPullRead read = result.data.value<SyncResultPullRead>();
    co_return FetchedPage{true, std::move(read.page), read.error};
}

void DataSyncPullImpl::_reportSkipped(const QList<SkippedPullRow>& skipped)
{
    if (skipped.isEmpty())
        return;
    // All rows are logged but the toast names five: with 7 left out it ends in " (+2)".
    constexpr qsizetype kNamed = 5;
    QStringList rows;
    for (const SkippedPullRow& row : skipped) {
        qWarning().noquote() << "pull: left out" << row.row << "-" << row.error;
        if (rows.size() < kNamed)
            rows << row.row;
    }
    QString text = S::sync_error_prefix() + S::sync_skipped_prefix() +
                   countedText(skipped.size(), S::sync_skipped_one(), S::sync_skipped_many()) +
                   S::sync_skipped_suffix() + rows.join(QStringLiteral(", "));
    if (skipped.size() > kNamed)
        text += QStringLiteral(" (+%1)").arg(skipped.size() - kNamed);
    toast(text);
}

void DataSyncPullImpl::_saveLastPullTimes(const QString& userId, const std::optional<QJsonObject>& old,
                                          const QJsonObject& fresh)
{
    if (fresh.isEmpty())
        return;
    // With old {"-1": 100, "5": 80} and fresh {"-1": 120} the result is {"-1": 120, "5": 80}:
    // books this pull did not mention keep their times.
    QJsonObject result = fresh;
    if (old && !old->isEmpty()) {
        result = *old;
        for (auto it = fresh.begin(); it != fresh.end(); ++it)
            result.insert(it.key(), it.value());
    }
    // Someone else may have signed in during the pull. The times are still stored for the user it
    // ran for, but the cache must not take them.
    if (result.contains(QStringLiteral("-1")) && userId == currentUser()) {
        m_lastGlobalPullTime = json::parseAsInt(result.value(QStringLiteral("-1")), 0);
        m_cachedFor = userId;
    }
    KV::saveSysString(timesKey(userId),
                      QString::fromUtf8(QJsonDocument(result).toJson(QJsonDocument::Compact)));
}

void DataSyncPullImpl::reset()
{
    m_lastGlobalPullTime = -1;
    KV::removeSys(timesKey(currentUser()));
}

void DataSyncPullImpl::deleteBook(qint64 bookId)
{
    // -1 marks the cache as unknown, so the next query reads the store again.
    m_lastGlobalPullTime = -1;
    const QString userId = currentUser();
    if (!KV::containsKey(timesKey(userId)))
        return;
    std::optional<QJsonObject> times = _getBookLastSyncTimes(userId);
    if (!times)
        return;
    times->remove(QString::number(bookId));
    KV::saveSysString(timesKey(userId), QString::fromUtf8(QJsonDocument(*times).toJson(QJsonDocument::Compact)));
}

qint64 DataSyncPullImpl::getLastSyncTimeInSec()
{
    const QString userId = currentUser();
    if (m_cachedFor != userId)
        m_lastGlobalPullTime = -1;
    // 0 is a cached answer too, so a user without stored times is not looked up on every call.
    if (m_lastGlobalPullTime >= 0)
        return m_lastGlobalPullTime;
    const std::optional<QJsonObject> times = _getBookLastSyncTimes(userId);
    // Unreadable times count as 0 here, whereas an unforced pull refuses to run on them.
    m_lastGlobalPullTime = times ? json::parseAsInt(times->value(QStringLiteral("-1")), 0) : 0;
    m_cachedFor = userId;
    return m_lastGlobalPullTime;
}

} // namespace zv
