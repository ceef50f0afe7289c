/*
 * Answers three reimbursement actions on top of the bill store: recording reimbursed amounts
 * against source bills, taking those records back, and marking a user as upgraded. Each handler
 * first passes a common gate that counts the call and may refuse it. Recording links a source bill
 * and its new record in both directions, and cancelling follows both links to find what to delete.
 * Account balances are not computed here; they follow from the bills put into and deleted from the
 * bill store. The upgrade marks live in memory and, when the router has a store, in rows that are
 * read back at construction.
 */
#include "server/baoxiao_service.h"

#include "server/amount_limits.h"

#include "server/asset_list_service.h"
#include "server/bill_sync_server.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace zv::server {

namespace {

const QString kCtrl = QStringLiteral("baoxiao");
const QString kKind = QStringLiteral("baoxiao");

// Ids may arrive as numbers or as text. Text that is no number gives 0, and a value of another
// type gives -1.
qint64 idOf(const QJsonValue& value)
{
    return value.isString() ? value.toString().toLongLong() : value.toInteger(-1);
}

} // namespace

// The handlers and the removal callback capture `this`, and the bill store and asset lists are
// held from outside, so the service must live as long as the router may call it, and they as long
// as the service.
BaoxiaoService::BaoxiaoService(RequestRouter& server, BillSyncServer& bills, AssetListService* assets)
    : m_server(server), m_bills(bills), m_assets(assets)
{
    if (ServerStore* store = m_server.store()) {
        // A kept start value can only raise `m_nextId`; `std::max` ignores one that is lower.
        m_nextId = std::max(m_nextId, qint64(store->get(kKind, QString(), QStringLiteral("next"))
                                                 .value(QStringLiteral("id"))
                                                 .toInteger(kFirstRecordId)));
        // The same kind also holds the "next" row, so the key decides which rows are marks; their
        // owner is the user.
        for (const ServerStore::Row& row : store->rows(kKind)) {
            if (row.key == QLatin1String("upgraded"))
                m_upgraded.insert(row.owner);
        }
    }
    // Both the set and the rows are cleared, so a mark does not come back at the next start.
    server.access().onUserRemoved([this](const QString& userId) {
        m_upgraded.remove(userId);
        if (ServerStore* store = m_server.store())
            store->removeOwned(kKind, userId);
    });
    server.setHandler(kCtrl, QStringLiteral("baoxiao"), [this](const ServerRequest& r) { return baoxiao(r); });
    server.setHandler(kCtrl, QStringLiteral("cancelbaoxiao"), [this](const ServerRequest& r) { return cancel(r); });
    server.setHandler(kCtrl, QStringLiteral("upgradev2"), [this](const ServerRequest& r) { return upgrade(r); });
}

// Gives the reply to send back, or nothing when the handler may go on. The call is counted first,
// so refused calls count too, and a code set for the action wins over the check for a user.
std::optional<ServerReply> BaoxiaoService::refused(const QString& action, const ServerRequest& r)
{
    m_calls[action] += 1;
    if (const int code = m_fail.value(action); code != 0)
        return ServerReply::error(code, QStringLiteral("refused"));
    if (r.field(QStringLiteral("uid")).isEmpty())
        return ServerReply::error(1001, QStringLiteral("no user"));
    return std::nullopt;
}

qint64 BaoxiaoService::nextRecordId()
{
    return m_server.ids().next(QStringLiteral("baoxiao"), m_nextId);
}

// "v" is an object keyed by source bill id, such as {"41": {"money": 12.5}}, and one call may
// cover several bills. An empty object or a "bxtime" that is not a whole number is refused with
// 1001.
ServerReply BaoxiaoService::baoxiao(const ServerRequest& r)
{
    if (auto refusal = refused(QStringLiteral("baoxiao"), r))
        return *refusal;
    const QString uid = r.field(QStringLiteral("uid"));
    const QJsonDocument doc = QJsonDocument::fromJson(r.field(QStringLiteral("v")).toUtf8());
    bool timeOk = false;
    const qint64 time = r.field(QStringLiteral("bxtime")).toLongLong(&timeOk);
    if (!doc.isObject() || doc.object().isEmpty() || !timeOk)
        return ServerReply::error(1001, QStringLiteral("bad reimbursement"));
    const QJsonObject parts = doc.object();

    // A missing "did" gives -1 and an unreadable one 0; both mean that no account receives the
    // money. A positive id must be found, so it is refused when there are no asset lists.
    const qint64 accountId = r.hasField(QStringLiteral("did")) ? r.field(QStringLiteral("did")).toLongLong() : -1;
    std::optional<QJsonObject> account;
    if (accountId > 0) {
        account = m_assets ? m_assets->asset(uid, accountId) : std::nullopt;
        if (!account)
            return ServerReply::error(1002, QStringLiteral("no such account"));
    }
    // Every member is checked before anything is written.
    const QMap<qint64, QJsonObject> owned = m_bills.bills(uid);
    for (auto it = parts.begin(); it != parts.end(); ++it) {
        const qint64 id = it.key().toLongLong();
        // A key that is no number reads as id 0. Only bills of type 5 can be reimbursed; another
        // type is answered like a bill the user does not have.
        if (!owned.contains(id) || owned.value(id).value(QStringLiteral("type")).toInt() != 5)
            return ServerReply::error(1002, QStringLiteral("no such bill"));
        const QJsonObject part = it.value().toObject();
        if (part.contains(QStringLiteral("money"))) {
            if (!part.value(QStringLiteral("money")).isDouble() || part.value(QStringLiteral("money")).toDouble() < 0)
                return ServerReply::error(1001, QStringLiteral("bad part"));
            if (!AmountLimits::fits(part.value(QStringLiteral("money")).toDouble()))
                return AmountLimits::refusal(QStringLiteral("the reimbursed amount"));
        } else if (part.value(QStringLiteral("curr")).isObject()) {
            const QJsonObject curr = part.value(QStringLiteral("curr")).toObject();
            // The default of -1 makes a missing or non-numeric figure fail the same test as a
            // negative one.
            for (const char* key : {"sv", "tv", "bv"}) {
                if (curr.value(QLatin1String(key)).toDouble(-1) < 0)
                    return ServerReply::error(1001, QStringLiteral("bad part"));
                if (!AmountLimits::fits(curr.value(QLatin1String(key)).toDouble()))
                    return AmountLimits::refusal(QStringLiteral("the reimbursed amount"));
            }
        } else {
            return ServerReply::error(1001, QStringLiteral("bad part"));
        }
    }
    // Noted only after the checks, so a refused split does not appear here.
    m_splits.append(parts);

    QJsonArray sources;
    QJsonArray records;
    for (auto it = parts.begin(); it != parts.end(); ++it) {
        const qint64 sourceId = it.key().toLongLong();
        QJsonObject source = owned.value(sourceId);
        const QJsonObject part = it.value().toObject();
        const QJsonObject curr = part.value(QStringLiteral("curr")).toObject();
        const double money = curr.isEmpty() ? part.value(QStringLiteral("money")).toDouble()
                                            : curr.value(QStringLiteral("sv")).toDouble();
        const qint64 recordId = nextRecordId();
        // One half of the link: the record names its source in "bxsid". `cancel` searches for this
        // key and for type 21, so these must stay the same in both places.
        QJsonObject extra{{QStringLiteral("bxsid"), sourceId}};
        if (!curr.isEmpty())
            extra.insert(QStringLiteral("curr"), curr);
        QJsonObject record{{QStringLiteral("id"), recordId},
                           {QStringLiteral("userid"), uid},
                           {QStringLiteral("bookid"), source.value(QStringLiteral("bookid"))},
                           {QStringLiteral("type"), 21},
                           {QStringLiteral("status"), 1},
                           {QStringLiteral("money"), money},
                           {QStringLiteral("time"), time},
                           {QStringLiteral("createtime"), time},
                           {QStringLiteral("updatetime"), time},
                           {QStringLiteral("assetid"), account ? accountId : qint64(-1)},
                           {QStringLiteral("cateid"), source.value(QStringLiteral("cateid"))},
                           {QStringLiteral("extra"), extra}};
        QJsonObject sourceExtra = source.value(QStringLiteral("extra")).toObject();
        // The other half: the source maps record ids to amounts. Reimbursing bill 41 with 12.5 as
        // record 9001 adds "9001": 12.5. Starting from the existing map keeps the entries of
        // earlier partial reimbursements.
        QJsonObject bxs = sourceExtra.value(QStringLiteral("bxs")).toObject();
        bxs.insert(QString::number(recordId), money);
        sourceExtra.insert(QStringLiteral("bxs"), bxs);
        source.insert(QStringLiteral("extra"), sourceExtra);
        m_bills.putBill(uid, source);
        m_bills.putBill(uid, record);
        // These two lines touch only the copies that go into the answer; the bills are already
        // stored.
        source.insert(QStringLiteral("status"), 1);
        record.insert(QStringLiteral("status"), 1);
        sources.append(source);
        records.append(record);
    }
    QJsonObject data;
    // The answer lists the sources first, then their records in the same order.
    QJsonArray bills = sources;
    for (const QJsonValue& record : records)
        bills.append(record);
    data.insert(QStringLiteral("bills"), bills);
    // The records have moved the account (the bill store's balance ledger).
    if (account)
        data.insert(QStringLiteral("asset"), m_assets->asset(uid, accountId).value_or(*account));
    return ServerReply::ok(data);
}

// "v" is an array of source bill ids, as numbers or text. The whole list is checked before the
// first deletion, so one wrong id leaves the other bills untouched.
ServerReply BaoxiaoService::cancel(const ServerRequest& r)
{
    if (auto refusal = refused(QStringLiteral("cancelbaoxiao"), r))
        return *refusal;
    const QString uid = r.field(QStringLiteral("uid"));
    const QJsonDocument doc = QJsonDocument::fromJson(r.field(QStringLiteral("v")).toUtf8());
    if (!doc.isArray() || doc.array().isEmpty())
        return ServerReply::error(1001, QStringLiteral("bad bill list"));
    const QMap<qint64, QJsonObject> owned = m_bills.bills(uid);
    QList<qint64> ids;
    for (const QJsonValue& value : doc.array()) {
        const qint64 id = idOf(value);
        if (!owned.contains(id) || owned.value(id).value(QStringLiteral("type")).toInt() != 5)
            return ServerReply::error(1002, QStringLiteral("no such bill"));
        ids.append(id);
    }
    QJsonArray answered;
    for (const qint64 id : ids) {
        QJsonObject source = owned.value(id);
        // Records are gathered from the source's "bxs" keys and from a scan for records naming it
        // in "bxsid", so one linked on a single side is still found. The set keeps a record found
        // both ways from being deleted twice.
        QSet<qint64> records;
        QJsonObject extra = source.value(QStringLiteral("extra")).toObject();
        const QJsonObject bxs = extra.value(QStringLiteral("bxs")).toObject();
        for (auto it = bxs.begin(); it != bxs.end(); ++it)
            records.insert(it.key().toLongLong());
        for (auto it = owned.begin(); it != owned.end(); ++it) {
            const QJsonObject e = it.value().value(QStringLiteral("extra")).toObject();
            if (it.value().value(QStringLiteral("type")).toInt() == 21 && idOf(e.value(QStringLiteral("bxsid"))) == id)
                records.insert(it.key());
        }
        for (const qint64 recordId : records) {
            // The source may still list a record that has since been deleted.
            if (!owned.contains(recordId))
                continue;
            m_bills.deleteBill(uid, recordId);
        }
        // The source is written back from the snapshot with only "bxs" taken out of its extra
        // data, after its records are gone. A bill without records takes the same path and is
        // answered as well.
        extra.remove(QStringLiteral("bxs"));
        source.insert(QStringLiteral("extra"), extra);
        m_bills.putBill(uid, source);
        answered.append(id);
    }
    return ServerReply::ok(QJsonObject{{QStringLiteral("list"), answered}});
}

ServerReply BaoxiaoService::upgrade(const ServerRequest& r)
{
    if (auto refusal = refused(QStringLiteral("upgradev2"), r))
        return *refusal;
    const QString uid = r.field(QStringLiteral("uid"));
    // Only an answer of 1 marks the user, and a repeated call writes nothing new. The reply
    // carries `upgradeAnswer` either way.
    if (upgradeAnswer == 1 && !m_upgraded.contains(uid)) {
        m_upgraded.insert(uid);
        if (ServerStore* store = m_server.store())
            store->put(kKind, uid, QStringLiteral("upgraded"), QJsonObject{{QStringLiteral("v"), 1}});
    }
    return ServerReply::ok(QJsonObject{{QStringLiteral("v"), upgradeAnswer}});
}

} // namespace zv::server
