#include "net/sync/data_sync_push_impl.h"

#include "core/core_hooks.h"
#include "core/kv.h"
#include "core/toast.h"
#include "db/bill_dao.h"
#include "db/book_dao.h"
#include "i18n/counted_text.h"
#include "i18n/s.h"
#include "net/http_client.h"
#include "net/sync/bill_api.h"
#include "net/sync_hooks.h"

#include <QDebug>
#include <QJsonArray>
#include <QJsonDocument>

#include <algorithm>
#include <cmath>

namespace zv {

namespace {

bool hasFiniteAmounts(const Bill& bill)
{
    if (!std::isfinite(bill.money))
        return false;
    if (!bill.extra)
        return true;
    const BillExtra& extra = *bill.extra;
    if (!std::isfinite(extra.transfee) || !std::isfinite(extra.baoxiaov) || !std::isfinite(extra.refundv.value_or(0)))
        return false;
    if (extra.curr && (!std::isfinite(extra.curr->srcValue) || !std::isfinite(extra.curr->targetValue)))
        return false;
    return true;
}

void report(const QString& error)
{
    SyncHooks::reportPushFailure(QStringLiteral("PushUnSyncBill:") + error);
}

/// The id of whoever is signed in when a batch goes out.
QString sender()
{
    return CoreHooks::userId ? CoreHooks::userId() : QString();
}

} // namespace

void DataSyncPushImpl::rememberLeftBook(qint64 bookId)
{
    if (bookId == Book::kDefaultBookId)
        return;
    const QString key = QLatin1String(kLeftBooksKey);
    QJsonArray ids = QJsonDocument::fromJson(KV::getUserString(key).toUtf8()).array();
    for (const QJsonValue& v : std::as_const(ids)) {
        if (v.toInteger() == bookId)
            return;
    }
    ids.append(bookId);
    KV::saveUserString(key, QString::fromUtf8(QJsonDocument(ids).toJson(QJsonDocument::Compact)));
}

QList<qint64> DataSyncPushImpl::leftBooks(const QString& userId)
{
    const QString key = QLatin1String(kLeftBooksKey);
    const QJsonArray stored = QJsonDocument::fromJson(KV::getUserString(key).toUtf8()).array();
    QList<qint64> left;
    QJsonArray kept;
    for (const QJsonValue& v : stored) {
        const qint64 id = v.toInteger();
        // Joined again (or restored): its bills go out like any other.
        const DbResult<std::optional<Book>> back = BookDao().findByUserAndId(id, userId);
        if (back && back.value())
            continue;
        left << id;
        kept.append(id);
    }
    if (kept.size() != stored.size())
        KV::saveUserString(key, QString::fromUtf8(QJsonDocument(kept).toJson(QJsonDocument::Compact)));
    return left;
}

DbResult<SyncSet<Bill>> DataSyncPushImpl::loadUnSyncData(const QString& userId)
{
    return loadNext(userId, {});
}

DbResult<SyncSet<Bill>> DataSyncPushImpl::loadNext(const QString& userId, const QSet<qint64>& inFlight)
{
    const QList<qint64> left = leftBooks(userId);
    if (!left.isEmpty()) {
        const DbResult<QMap<qint64, int>> waiting = BillDao().countUnSyncByBooks(userId, left);
        if (waiting) {
            for (auto it = waiting.value().cbegin(); it != waiting.value().cend(); ++it) {
                const QString key = userId + QLatin1Char(':') + QString::number(it.key());
                if (m_leftReported.contains(key))
                    continue;
                m_leftReported.insert(key);
                SyncHooks::reportPushFailure(
                    QStringLiteral("PushUnSyncBill:book %1: %2 bills wait for a book "
                                   "this account no longer has")
                        .arg(it.key())
                        .arg(it.value()));
            }
        }
    }
    // Rows known to be unreadable still wait in the queue and take places
    // of the reading: ask for that many more, and read again while a full
    // reading turns up new ones, so they never starve the rest. The batch
    // on its way still waits too, ahead of the rest.
    DbResult<QList<Bill>> bills = QList<Bill>();
    PushedRows rows;
    for (;;) {
        const int limit = kBatchSize + int(m_unreadable.size()) + int(inFlight.size());
        QList<SkippedRow> skipped;
        rows = PushedRows();
        bills = BillDao().listUnSync(userId, limit, &skipped, &rows, left);
        if (!bills)
            return DbError{bills.error()};
        // Infinity has no JSON form and the server would store garbage for
        // a runaway amount: such a row waits like an unreadable one.
        QList<Bill> finite;
        qsizetype passed = 0;
        for (Bill& bill : bills.value()) {
            if (inFlight.contains(bill.id)) {
                ++passed;
                continue;
            }
            // A deletion sends only the id; its amounts never leave.
            if (bill.status != Bill::kStatusChanged) {
                finite << std::move(bill);
                continue;
            }
            const auto refused = m_refused.constFind(bill.id);
            if (refused != m_refused.cend() && *refused == bill.toDbJson())
                skipped << SkippedRow{QString::number(bill.id), QStringLiteral("refused by the server")};
            else if (hasFiniteAmounts(bill))
                finite << std::move(bill);
            else
                skipped << SkippedRow{QString::number(bill.id), QStringLiteral("an amount is not a finite number")};
        }
        bills = std::move(finite);
        bool found = false;
        for (const SkippedRow& row : skipped) {
            const QString key = row.key.isEmpty() ? row.error : row.key;
            if (m_unreadable.contains(key))
                continue;
            m_unreadable.insert(key);
            found = true;
            qWarning().noquote() << "push: bill row" << row.key
                                 << "cannot be read and stays waiting:" << row.error;
            SyncHooks::reportPushFailure(QStringLiteral("PushUnSyncBill:bill ") + row.key +
                                         QStringLiteral(": ") + row.error);
        }
        if (!found || bills.value().size() + skipped.size() + passed < limit)
            break;
    }
    SyncSet<Bill> set;
    QSet<qint64> sent;
    for (const Bill& b : bills.value().mid(0, kBatchSize)) {
        sent.insert(b.id);
        if (b.status == Bill::kStatusChanged)
            set.changed << b;
        else if (b.status == Bill::kStatusDeleted)
            set.deleted << b;
    }
    // A reply can confirm only what went out.
    rows.retainOnly(sent);
    set.rows = std::move(rows);
    return set;
}

std::optional<DataSyncPushImpl::Flight> DataSyncPushImpl::takeOff(Round& round, const QSet<qint64>& onTheirWay)
{
    DbResult<SyncSet<Bill>> next = loadNext(round.userId, onTheirWay);
    if (!next) {
        report(next.error());
        round.readFailed = true;
        return std::nullopt;
    }
    if (next.value().isEmpty())
        return std::nullopt;
    ++round.sent;
    SyncSet<Bill> batch = std::move(next.value());
    QCoro::Task<APIResult> answer = round.api.syncAll(sender(), batch.changed, batch.deleted);
    if (m_watch.sent)
        m_watch.sent(idsOf(batch));
    return Flight{std::move(batch), std::move(answer)};
}

QList<qint64> DataSyncPushImpl::idsOf(const SyncSet<Bill>& batch)
{
    QList<qint64> ids;
    ids.reserve(batch.changed.size() + batch.deleted.size());
    for (const QList<Bill>* part : {&batch.changed, &batch.deleted}) {
        for (const Bill& b : *part)
            ids << b.id;
    }
    return ids;
}

QCoro::Task<qint64> DataSyncPushImpl::start()
{
    const QString userId = sender();
    if (m_running || userId.isEmpty())
        co_return 0;
    m_running = true;
    const quint64 run = ++m_run;
    m_marked.clear();
    m_marksOnly = true;
    const BillAPI api;
    Round round{userId, api};
    qint64 total = 0;
    // Set once an answer could not be written: nothing more leaves.
    bool stopped = false;
    const auto mayGoOn = [&] { return !stopped && !round.readFailed && alive(run) && round.sent < kMaxBatches; };

    std::optional<Flight> flight = alive(run) ? takeOff(round, {}) : std::nullopt;
    while (flight) {
        Flight landed = std::move(*flight);
        flight.reset();
        const Answer answer = readAnswer(co_await std::move(landed.answer));
        const bool goOn = answer.goOn && mayGoOn();

        // The next batch leaves before this answer is written, so that the
        // service works on it during the commit. The landed batch's bills
        // still wait in the table: they stay out of it.
        if (goOn) {
            const QList<qint64> landedIds = idsOf(landed.batch);
            flight = takeOff(round, QSet<qint64>(landedIds.cbegin(), landedIds.cend()));
        }
        // Its body leaves through this thread's event loop: written first,
        // the answer's commit would hold it back.
        if (flight)
            co_await HttpClient::bodiesHanded(kHandOverMs);

        if (answer.read && !writeBack(landed.batch, *answer.read)) {
            // The batch already on its way is still waited for and recorded.
            stopped = true;
            continue;
        }
        if (m_watch.written)
            m_watch.written(idsOf(landed.batch));
        if (answer.goOn)
            total += landed.batch.changed.size() + landed.batch.deleted.size();

        // Nothing else was waiting: what this answer left queued (a bill
        // moved to a fresh id, one edited on its way) goes out now.
        if (goOn && !flight && mayGoOn())
            flight = takeOff(round, {});
    }
    if (m_run == run)
        m_running = false;
    co_return total;
}

DataSyncPushImpl::Answer DataSyncPushImpl::readAnswer(const APIResult& result)
{
    if (!result.isSuccess())
        return {};
    if (!result.data.isValid())
        return {std::nullopt, true};
    auto read = result.data.value<SyncDataAllRead>();
    if (!read.all) {
        qDebug() << "push answer unreadable:" << read.error;
        return {};
    }
    const bool failed = read.all->bill && read.all->bill->hasFailed();
    return {std::move(read), !failed};
}

bool DataSyncPushImpl::writeBack(const SyncSet<Bill>& set, const SyncDataAllRead& read)
{
    const DbResult<QList<qint64>> saved = BillDao().saveSyncResultV1(read.all->bill, set.rows);
    if (!saved) {
        qDebug() << "push answer not recorded:" << saved.error();
        m_marksOnly = false;
        return false;
    }
    m_marked += saved.value();
    if (read.all->bill && !read.all->bill->conf_ids.value_or(QList<qint64>()).isEmpty())
        m_marksOnly = false;
    _noteRefused(set.changed, read.refused);
    return true;
}

void DataSyncPushImpl::_noteRefused(const QList<Bill>& sent, const QList<RefusedBill>& refused)
{
    QStringList named;
    for (const RefusedBill& refusal : refused) {
        const auto bill = std::find_if(sent.cbegin(), sent.cend(),
                                       [&refusal](const Bill& b) { return b.id == refusal.id; });
        if (bill == sent.cend())
            continue;
        const QVariantMap row = bill->toDbJson();
        const auto known = m_refused.constFind(refusal.id);
        if (known != m_refused.cend() && *known == row)
            continue;
        m_refused.insert(refusal.id, row);
        const QString key = QString::number(refusal.id);
        // The row now waits like an unreadable one, already reported.
        m_unreadable.insert(key);
        qWarning().noquote() << "push: bill" << key << "was refused by the server and stays waiting:"
                             << refusal.reason;
        SyncHooks::reportPushFailure(QStringLiteral("PushUnSyncBill:bill ") + key +
                                     QStringLiteral(": refused by the server: ") + refusal.reason);
        named << QStringLiteral("bill ") + key;
    }
    if (named.isEmpty())
        return;
    toast(S::sync_error_prefix() + S::sync_refused_prefix() +
          countedText(named.size(), S::sync_refused_one(), S::sync_refused_many()) + S::sync_refused_suffix() +
          named.join(QStringLiteral(", ")));
}

} // namespace zv
