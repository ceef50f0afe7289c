/*
 * Takes a new or changed account from "asset/submit", stores it per user and answers with it as
 * stored. handle() runs in a fixed order: check the request, settle the id and creation time, make
 * a bill if one is due, and only then store the account and tell onStored. Accounts live in memory
 * and are mirrored in the store when there is one, while ids come from the server's shared
 * sequences. The hooks let other code hear of bills and accounts or supply an opening bill.
 */
#include "server/asset_submit_service.h"

#include "core/clock.h"
#include "server/amount_limits.h"

#include <QJsonDocument>
#include <QJsonValue>
#include <cmath>
#include <functional>

#include <algorithm>

namespace zv::server {

namespace {

qint64 idOf(const QJsonObject& asset)
{
    // Reads an id sent as a number or as text. A missing one gives 0, which handle() takes to mean
    // a new account.
    return asset.value(QStringLiteral("id")).toVariant().toLongLong();
}

const QString kAssetKind = QStringLiteral("asset");
const QString kCounterKind = QStringLiteral("counter");
const QString kCounterKey = QStringLiteral("assetsubmit");
const QString kAssetSequence = QStringLiteral("asset");
const QString kBillSequence = QStringLiteral("asset_bill");

} // namespace

AssetSubmitService::AssetSubmitService(RequestRouter& server) : m_store(server.store()), m_ids(server.ids())
{
    if (m_store) {
        for (const ServerStore::Row& row : m_store->rows(kAssetKind))
            m_assets[row.owner].insert(row.key.toLongLong(), row.body);
        // The counters of the service's first form: the sequences go on from them.
        const QJsonObject counters = m_store->get(kCounterKind, QString(), kCounterKey);
        // The old counter held the next number to give out, so the last one used is one less: a
        // counter of 120 reports 119 as passed.
        if (counters.contains(QStringLiteral("asset")))
            m_ids.passed(kAssetSequence, counters.value(QStringLiteral("asset")).toInteger() - 1);
        if (counters.contains(QStringLiteral("bill")))
            m_ids.passed(kBillSequence, counters.value(QStringLiteral("bill")).toInteger() - 1);
    }
    server.access().onUserRemoved([this](const QString& userId) {
        for (qint64 id : m_assets.take(userId).keys()) {
            if (m_store)
                m_store->remove(kAssetKind, userId, QString::number(id));
        }
    });
    server.setHandler(QStringLiteral("asset"), QStringLiteral("submit"),
                      [this](const ServerRequest& r) { return handle(r); });
}

void AssetSubmitService::setAsset(const QString& userId, const QJsonObject& asset)
{
    // The asset replaces the held one whole, with no merging of fields. No hook is called from
    // here; handle() calls onStored itself.
    m_assets[userId].insert(idOf(asset), asset);
    if (m_store)
        m_store->put(kAssetKind, userId, QString::number(idOf(asset)), asset);
}

void AssetSubmitService::forget(const QString& userId, qint64 id)
{
    m_assets[userId].remove(id);
    if (m_store)
        m_store->remove(kAssetKind, userId, QString::number(id));
}

QList<QJsonObject> AssetSubmitService::assetsOf(const QString& userId) const
{
    const QHash<qint64, QJsonObject> held = m_assets.value(userId);
    QList<qint64> ids = held.keys();
    // A hash has no fixed order, so the ids are sorted to give the same list each time, lowest id
    // first.
    std::sort(ids.begin(), ids.end());
    QList<QJsonObject> out;
    out.reserve(ids.size());
    for (qint64 id : ids)
        out << held.value(id);
    return out;
}

std::optional<QJsonObject> AssetSubmitService::asset(const QString& userId, qint64 id) const
{
    const auto user = m_assets.constFind(userId);
    if (user == m_assets.constEnd() || !user->contains(id))
        return std::nullopt;
    return user->value(id);
}

ServerReply AssetSubmitService::handle(const ServerRequest& r)
{
    m_calls << r;
    if (m_failCode != 0)
        return ServerReply::error(m_failCode, QStringLiteral("failed")).after(m_delay);
    const QString uid = r.field(QStringLiteral("uid"));
    const QJsonDocument doc = QJsonDocument::fromJson(r.field(QStringLiteral("v")).toUtf8());
    if (uid.isEmpty() || !doc.isObject())
        return ServerReply::error(1001, QStringLiteral("bad request"));
    QJsonObject asset = doc.object();
    // Checked before an id is drawn, so a refused balance uses up no number of the sequence.
    if (!AmountLimits::fits(asset.value(QStringLiteral("money")).toDouble()))
        return AmountLimits::refusal(QStringLiteral("the balance")).after(m_delay);
    qint64 id = idOf(asset);
    // Noted now because id is overwritten below for a new account, and the opening bill still
    // depends on the difference.
    const bool isNew = id < 1;
    // Stays 0 for a new account, so its whole balance counts as the change when a bill is made
    // from the difference.
    double oldMoney = 0;
    qint64 createTime = asset.value(QStringLiteral("createtime")).toVariant().toLongLong();
    if (id >= 1) {
        const std::optional<QJsonObject> stored = this->asset(uid, id);
        if (!stored)
            return ServerReply::error(1002, QStringLiteral("no such asset")).after(m_delay);
        oldMoney = stored->value(QStringLiteral("money")).toDouble();
        // An edit sent without a creation time keeps the stored one; the current time is the last
        // resort.
        if (createTime <= 0)
            createTime = stored->value(QStringLiteral("createtime")).toVariant().toLongLong();
    } else {
        id = m_ids.next(kAssetSequence, kFirstAssetId);
        asset.insert(QStringLiteral("id"), id);
        // The debt form sends none, and the app keeps no account without one.
        if (!asset.value(QStringLiteral("icon")).isString())
            asset.insert(QStringLiteral("icon"), QString());
    }
    // The app sends 0 for a new account: it was made now, not at the epoch.
    if (createTime <= 0)
        createTime = now ? now() : Clock::instance().nowSec();
    asset.insert(QStringLiteral("createtime"), createTime);
    // The owner is set from the checked "uid", over any "userid" inside the sent account.
    asset.insert(QStringLiteral("userid"), uid);

    // The bills made here are told first and the account stored after them:
    // its balance as sent already holds their effect on it.
    QJsonObject data;
    if (r.hasField(QStringLiteral("diffparams"))) {
        const QJsonObject params =
            QJsonDocument::fromJson(r.field(QStringLiteral("diffparams")).toUtf8()).object();
        // Rounded to hundredths so that binary error does not reach the bill: 10.4 against 10.1 is
        // 30 hundredths and gives 0.3.
        const double diff =
            std::round((asset.value(QStringLiteral("money")).toDouble() - oldMoney) * 100) / 100;
        // The bill's amount has no sign; the direction is in "type". Going from 100 to 80 gives a
        // difference of -20, so type 0 and money 20. An unchanged balance still makes a bill, of
        // type 0 and amount 0.
        QJsonObject bill{{QStringLiteral("id"), m_ids.next(kBillSequence, kFirstBillId)},
                         {QStringLiteral("userid"), uid},
                         {QStringLiteral("bookid"), -1},
                         {QStringLiteral("type"), diff > 0 ? 1 : 0},
                         {QStringLiteral("money"), std::abs(diff)},
                         {QStringLiteral("status"), 1},
                         {QStringLiteral("time"), now ? now() : 1700000000},
                         {QStringLiteral("assetid"), id},
                         {QStringLiteral("cateid"), params.value(QStringLiteral("cateid"))}};
        if (params.contains(QStringLiteral("remark")))
            bill.insert(QStringLiteral("remark"), params.value(QStringLiteral("remark")));
        if (params.value(QStringLiteral("billflag")).toInt() != 0)
            bill.insert(QStringLiteral("extra"),
                        QJsonObject{{QStringLiteral("flag"), params.value(QStringLiteral("billflag"))}});
        m_bills << bill;
        // The account is not stored yet at this point, so a listener calling asset() gets the
        // earlier version, or none when the account is new.
        if (onBill)
            onBill(uid, bill);
        data.insert(QStringLiteral("bill"), bill);
    }
    // Made only when no difference bill was asked for, so an answer carries at most one "bill".
    // The callback may return none, and then the account is stored without a bill.
    if (isNew && openingBill && r.hasField(QStringLiteral("extra")) &&
        !r.hasField(QStringLiteral("diffparams"))) {
        const QJsonObject extra = QJsonDocument::fromJson(r.field(QStringLiteral("extra")).toUtf8()).object();
        if (const std::optional<QJsonObject> bill = openingBill(uid, asset, extra)) {
            m_bills << *bill;
            if (onBill)
                onBill(uid, *bill);
            data.insert(QStringLiteral("bill"), *bill);
        }
    }
    // Stored before onStored is called, so a listener reading the account back finds this version.
    setAsset(uid, asset);
    if (onStored)
        onStored(uid, asset);
    // Runs after storing, so a change it makes to the asset shows in the answer and not in what is
    // kept.
    if (tamperAsset)
        tamperAsset(asset);
    data.insert(QStringLiteral("asset"), asset);
    return ServerReply::ok(data).after(m_delay);
}

} // namespace zv::server
