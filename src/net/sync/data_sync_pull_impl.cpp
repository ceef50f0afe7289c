#include "net/sync/data_sync_pull_impl.h"

#include "core/core_hooks.h"
#include "core/kv.h"
#include "core/kv_type_error.h"
#include "core/toast.h"
#include "db/bill_dao.h"
#include "model/json_read.h"
#include "net/sync/sync_api.h"
#include "net/sync/sync_result_pull.h"
#include "i18n/s.h"

#include <QCoroTimer>
#include <QDebug>
#include <QJsonDocument>
#include <QRandomGenerator>

#include <chrono>

namespace zv {

namespace {

QString currentUser()
{
    return CoreHooks::userId ? CoreHooks::userId() : QString();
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
    const quint64 run = ++m_run;
    const Outcome outcome = co_await _pullNewData(userId, force, run);
    // A stopped run never clears the flag of a newer one.
    if (m_run == run)
        m_running = false;
    if (!outcome.error.isEmpty()) {
        toast(S::sync_error_prefix() + outcome.error);
        co_return PullResult{};
    }
    co_return PullResult{outcome.count};
}

void DataSyncPullImpl::stop()
{
    m_running = false;
}

QCoro::Task<DataSyncPullImpl::Outcome> DataSyncPullImpl::_pullNewData(QString userId, bool force, quint64 run)
{
    std::optional<QJsonObject> old;
    if (!force) {
        old = _getBookLastSyncTimes(userId);
        if (!old)
            co_return Outcome{0, QStringLiteral("the stored last-pull times are not a JSON object")};
    }
    QJsonObject fresh;
    const qint64 oldGlobal = old ? json::parseAsInt(old->value(QStringLiteral("-1")), 0) : 0;
    const bool pacing = force || oldGlobal <= 0;

    qint64 bookId = -1;
    qint64 offset = 0;
    std::optional<QString> sign;
    int requests = 0;
    qint64 total = 0;
    bool limitHit = false;
    while (alive(run)) {
        const PageOutcome page = co_await _pullDataInner(userId, bookId, old, offset, sign);
        if (!page.error.isEmpty())
            co_return Outcome{0, page.error};
        if (++requests >= kMaxRequests) {
            limitHit = true;
            break;
        }
        const SyncParams& params = *page.params;
        bookId = params.bookId;
        offset = params.pageOffset;
        sign = params.pageSign;
        total += params.count;
        if (alive(run) && onProgress)
            onProgress(total);
        if (params.lastTimes) {
            for (auto it = params.lastTimes->begin(); it != params.lastTimes->end(); ++it)
                fresh.insert(it.key(), it.value());
        }
        if (!alive(run) || !params.hasMore)
            break;
        if (pacing) {
            const int ms = 100 + static_cast<int>(QRandomGenerator::global()->bounded(150));
            co_await QCoro::sleepFor(std::chrono::milliseconds(ms));
        }
    }
    if (limitHit)
        toast(S::sync_error_request_limit());
    _saveLastPullTimes(userId, old, fresh);
    co_return Outcome{total, QString()};
}

QCoro::Task<DataSyncPullImpl::PageOutcome>
DataSyncPullImpl::_pullDataInner(QString userId, qint64 bookId, std::optional<QJsonObject> old, qint64 offset,
                                 std::optional<QString> sign)
{
    const APIResult result = co_await SyncApi().pull(userId, bookId, old, offset, sign);
    const auto read = result.data.value<SyncResultPullRead>();
    if (!result.isSuccess() || !result.data.isValid()) {
        SyncParams stopHere;
        stopHere.bookId = bookId;
        stopHere.pageOffset = offset;
        co_return PageOutcome{stopHere, QString()};
    }
    if (!read.page)
        co_return PageOutcome{std::nullopt, read.error};
    // The page is written, and the write checked, before the next request:
    // times are only stored for pages that are really in the table.
    const DbResult<void> saved =
        BillDao().savePullResult(read.page->changes, read.page->deletes, read.page->categories);
    if (!saved)
        co_return PageOutcome{std::nullopt, saved.error()};
    co_return PageOutcome{read.page->params, QString()};
}

void DataSyncPullImpl::_saveLastPullTimes(const QString& userId, const std::optional<QJsonObject>& old,
                                          const QJsonObject& fresh)
{
    if (fresh.isEmpty())
        return;
    QJsonObject result = fresh;
    if (old && !old->isEmpty()) {
        result = *old;
        for (auto it = fresh.begin(); it != fresh.end(); ++it)
            result.insert(it.key(), it.value());
    }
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
    if (m_lastGlobalPullTime >= 0)
        return m_lastGlobalPullTime;
    const std::optional<QJsonObject> times = _getBookLastSyncTimes(userId);
    m_lastGlobalPullTime = times ? json::parseAsInt(times->value(QStringLiteral("-1")), 0) : 0;
    m_cachedFor = userId;
    return m_lastGlobalPullTime;
}

} // namespace zv
