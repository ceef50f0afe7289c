/*
 * Answers three asset actions from per-user lists of JSON objects kept in memory. `submit` appends
 * to or replaces in `m_assets`, while listing and finishing read through `heldBy`, which prefers
 * the `assetsFor` callback over that list. Each handler records the call first, then applies a
 * forced failure code, and only then refuses bad fields, so the call logs also hold refused
 * requests. What `finish` changes is written to `m_assets` only when `assetsFor` is unset;
 * `onChanged` hears of it in both cases.
 */
#include "server/debt_loan_service.h"

#include <QDate>
#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>

#include <cmath>

namespace zv::server {

namespace {

// Yields nothing for text that does not parse and also for valid JSON that is not an object, so an
// array such as [1] or an empty text counts as no asset.
std::optional<QJsonObject> objectOf(const QString& text)
{
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(text.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject())
        return std::nullopt;
    return doc.object();
}

// Accepts an id as a JSON number or as a string: 7000 and "7000" both give 7000. A missing key or
// text that is no number gives 0, which `submit` treats as a new asset.
qint64 idOf(const QJsonObject& json, const QString& key)
{
    const QJsonValue v = json.value(key);
    if (v.isString())
        return v.toString().toLongLong();
    return v.toVariant().toLongLong();
}

} // namespace

DebtLoanService::DebtLoanService(RequestRouter& server)
{
    server.setHandler(QStringLiteral("asset"), QStringLiteral("submit"),
                      [this](const ServerRequest& r) { return submit(r); });
    server.setHandler(QStringLiteral("asset"), QStringLiteral("listloan"),
                      [this](const ServerRequest& r) { return listLoan(r); });
    server.setHandler(QStringLiteral("asset"), QStringLiteral("finish"),
                      [this](const ServerRequest& r) { return finish(r); });
}

void DebtLoanService::addAssets(const QString& userId, const QList<QJsonObject>& assets)
{
    m_assets[userId] << assets;
}

QList<QJsonObject> DebtLoanService::heldBy(const QString& userId) const
{
    return assetsFor ? assetsFor(userId) : m_assets.value(userId);
}

ServerReply DebtLoanService::submit(const ServerRequest& r)
{
    const QString uid = r.field(QStringLiteral("uid"));
    const std::optional<QJsonObject> asset = objectOf(r.field(QStringLiteral("v")));
    Submit call;
    call.uid = uid;
    call.asset = asset.value_or(QJsonObject());
    call.hasExtra = r.hasField(QStringLiteral("extra"));
    call.extra = objectOf(r.field(QStringLiteral("extra"))).value_or(QJsonObject());
    m_submits << call;
    if (m_failCode != 0)
        return ServerReply::error(m_failCode, QStringLiteral("submit refused")).after(m_submitDelay);
    if (!r.hasField(QStringLiteral("uid")) || uid.isEmpty() || !asset)
        return ServerReply::error(1001, QStringLiteral("bad request"));

    QJsonObject stored = *asset;
    QList<QJsonObject>& list = m_assets[uid];
    const qint64 id = idOf(stored, QStringLiteral("id"));
    // A positive id replaces the whole stored object without merging, so fields the caller leaves
    // out are not carried over. An id of -1, 0 or none falls through to creation.
    if (id > 0) {
        for (QJsonObject& old : list) {
            if (idOf(old, QStringLiteral("id")) == id) {
                old = stored;
                return ServerReply::ok(QJsonObject{{QStringLiteral("asset"), stored}}).after(m_submitDelay);
            }
        }
        return ServerReply::error(1002, QStringLiteral("no such asset")).after(m_submitDelay);
    }

    // The first new asset gets 7000, the next 7001. Id, user and creation time overwrite whatever
    // the caller sent, whereas the icon is filled in only when none was given as a string.
    const qint64 newId = m_nextAssetId++;
    stored.insert(QStringLiteral("id"), newId);
    stored.insert(QStringLiteral("userid"), uid);
    stored.insert(QStringLiteral("createtime"), kCreateTime);
    if (!stored.value(QStringLiteral("icon")).isString())
        stored.insert(QStringLiteral("icon"), QStringLiteral("debt_icon.png"));
    list << stored;
    QJsonObject data{{QStringLiteral("asset"), stored}};
    // The bill is built from `stored`, not from the posted asset, because its "assetid" needs the
    // id just assigned. The bill counter moves only when a bill is made.
    if (m_makesBills)
        data.insert(QStringLiteral("bill"),
                    openingBill(uid, stored, call.extra, m_nextBillId++, kCreateTime, m_billType));
    return ServerReply::ok(data).after(m_submitDelay);
}

QJsonObject DebtLoanService::openingBill(const QString& userId, const QJsonObject& asset,
                                         const QJsonObject& extra, qint64 billId, qint64 time, int type)
{
    // With `type` 0, sub-type 51 and money -500 give a bill of type 6 over 500 with the account
    // under "targetid"; another sub-type gives type 7 with the account under "fromid".
    if (type == 0)
        type = asset.value(QStringLiteral("stype")).toInt() == 51 ? 6 : 7;
    // Without the key the account is -1; `idOf` alone would give 0.
    const qint64 accountId =
        extra.contains(QStringLiteral("accountId")) ? idOf(extra, QStringLiteral("accountId")) : -1;
    QJsonObject bill{
        {QStringLiteral("id"), billId},
        {QStringLiteral("userid"), userId},
        {QStringLiteral("type"), type},
        {QStringLiteral("status"), 1},
        {QStringLiteral("time"), time},
        {QStringLiteral("money"), std::fabs(asset.value(QStringLiteral("money")).toDouble())},
        {QStringLiteral("assetid"), idOf(asset, QStringLiteral("id"))},
        {QStringLiteral("bookid"), extra.value(QStringLiteral("bookid")).toVariant().toLongLong()}};
    bill.insert(type == 6 ? QStringLiteral("targetid") : QStringLiteral("fromid"), accountId);
    return bill;
}

ServerReply DebtLoanService::listLoan(const ServerRequest& r)
{
    bool typeOk = false;
    bool statusOk = false;
    const int stype = r.field(QStringLiteral("t")).toInt(&typeOk);
    const int status = r.field(QStringLiteral("status")).toInt(&statusOk);
    const QString uid = r.field(QStringLiteral("uid"));
    m_listCalls << ListCall{uid, typeOk ? stype : -1, statusOk ? status : -1};
    // Each call uses up one queued delay, even a call that is refused next; once the queue is
    // empty the delay is 0.
    const int delay = m_listDelays.isEmpty() ? 0 : m_listDelays.takeFirst();
    if (m_failCode != 0)
        return ServerReply::error(m_failCode, QStringLiteral("list refused")).after(delay);
    if (!r.hasField(QStringLiteral("uid")) || !typeOk || !statusOk)
        return ServerReply::error(1001, QStringLiteral("bad request"));
    QJsonArray items;
    for (const QJsonObject& asset : heldBy(uid)) {
        if (asset.value(QStringLiteral("type")).toInt() == 5 &&
            asset.value(QStringLiteral("stype")).toInt() == stype &&
            asset.value(QStringLiteral("status")).toInt() == status)
            items.append(asset);
    }
    return ServerReply::ok(QJsonObject{{QStringLiteral("list"), items}}).after(delay);
}

ServerReply DebtLoanService::finish(const ServerRequest& r)
{
    FinishCall call;
    call.uid = r.field(QStringLiteral("uid"));
    call.assetId = r.field(QStringLiteral("did"));
    call.hasDate = r.hasField(QStringLiteral("v"));
    call.date = r.field(QStringLiteral("v"));
    m_finishCalls << call;
    if (m_finishFailCode != 0)
        return ServerReply::error(m_finishFailCode, QStringLiteral("finish refused")).after(m_finishDelay);
    bool idOk = false;
    const qint64 id = call.assetId.toLongLong(&idOk);
    if (call.uid.isEmpty() || !idOk)
        return ServerReply::error(1001, QStringLiteral("bad request"));
    QDate date;
    if (call.hasDate) {
        date = QDate::fromString(call.date, QStringLiteral("yyyy-MM-dd"));
        // The text must name a real calendar day and have exactly ten characters, so 2024-02-30 is
        // refused.
        if (!date.isValid() || call.date.size() != 10)
            return ServerReply::error(1001, QStringLiteral("bad date"));
    }
    // `held` is a copy, so a change has to be written back by index; the positions agree because
    // without `assetsFor` the copy comes from the same list in `m_assets`.
    QList<QJsonObject> held = heldBy(call.uid);
    for (qsizetype i = 0; i < held.size(); ++i) {
        QJsonObject asset = held.at(i);
        if (idOf(asset, QStringLiteral("id")) != id || asset.value(QStringLiteral("type")).toInt() != 5)
            continue;
        if (call.hasDate) {
            QJsonObject extra = asset.value(QStringLiteral("extra")).toObject();
            // The day starts in local time: 2024-01-05 gives 1704412800 on a machine set to UTC.
            // "extra" is taken out, extended and put back, so its other keys survive.
            extra.insert(QStringLiteral("ftime"), date.startOfDay().toSecsSinceEpoch());
            asset.insert(QStringLiteral("extra"), extra);
        }
        asset.insert(QStringLiteral("status"), call.hasDate ? 1 : 0);
        if (!assetsFor)
            m_assets[call.uid][i] = asset;
        if (onChanged)
            onChanged(call.uid, asset);
        return ServerReply::okWithoutData().after(m_finishDelay);
    }
    return ServerReply::error(1002, QStringLiteral("no such asset")).after(m_finishDelay);
}

} // namespace zv::server
