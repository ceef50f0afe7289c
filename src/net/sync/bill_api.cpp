/*
 * Builds the push and refund requests for bills and turns their answers into typed values. Each
 * call fills a CommonRequest, attaches the parser for its answer and awaits the post, so the
 * caller finds the parsed value in the APIResult. An unreadable push answer still becomes a
 * SyncDataAllRead, one with an error text and no `all`.
 */
#include "net/sync/bill_api.h"

#include "model/json_read.h"
#include "net/common_request.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace zv {

QVariant SyncResultParser::parseFromJson(const QJsonValue& payload) const
{
    // No object at all gives an invalid QVariant, which is not the same as an unreadable answer:
    // DataSyncPushImpl::readAnswer goes on after invalid data but stops at a read without `all`.
    if (!payload.isObject())
        return QVariant();
    QJsonObject obj = payload.toObject();
    const QJsonValue inner = obj.value(QStringLiteral("sync_result"));
    if (obj.contains(QStringLiteral("sync_result"))) {
        if (!inner.isObject())
            return QVariant::fromValue(
                SyncDataAllRead{std::nullopt, QStringLiteral("\"sync_result\" is not an object"), {}});
        obj = inner.toObject();
    }
    ReadResult<SyncDataAll> all = SyncDataAll::fromJson(obj);
    SyncDataAllRead read;
    if (all.ok())
        read.all = std::move(all).optional();
    else
        read.error = all.error();
    const QJsonValue billPart = obj.value(QStringLiteral("bill"));
    const QJsonObject set = billPart.isObject() ? billPart.toObject() : obj;
    // A missing "refused" member yields an empty array, so the loop simply does not run.
    for (const QJsonValue& entry : set.value(QStringLiteral("refused")).toArray()) {
        const QJsonObject refusal = entry.toObject();
        const std::optional<qint64> id = json::exactInteger(refusal.value(QStringLiteral("id")));
        if (id)
            read.refused << RefusedBill{*id, refusal.value(QStringLiteral("reason")).toString()};
    }
    return QVariant::fromValue(read);
}

std::optional<Bill> BillListParser::parseItem(const QJsonValue& element) const
{
    if (!element.isObject())
        return std::nullopt;
    return Bill::fromJson(element.toObject()).optional();
}

QString BillAPI::buildSyncValue(const QList<Bill>& changed, const QList<Bill>& deleted)
{
    QJsonObject bills;
    if (!changed.isEmpty()) {
        QJsonArray list;
        for (const Bill& b : changed)
            list.append(b.toJson());
        // The array goes in as text, so its quotes are escaped again when the outer object is
        // serialised; "dellist" below stays a real array.
        bills.insert(QStringLiteral("changelist"), QString::fromUtf8(QJsonDocument(list).toJson(QJsonDocument::Compact)));
    }
    if (!deleted.isEmpty()) {
        QJsonArray ids;
        for (const Bill& b : deleted)
            ids.append(QJsonValue(b.id));
        bills.insert(QStringLiteral("dellist"), ids);
    }
    const QJsonObject v{{QStringLiteral("bills"), bills}};
    return QString::fromUtf8(QJsonDocument(v).toJson(QJsonDocument::Compact));
}

QCoro::Task<APIResult> BillAPI::syncAll(QString userId, QList<Bill> changed, QList<Bill> deleted) const
{
    CommonRequest request;
    request.path(QStringLiteral("bill"), QStringLiteral("syncall")).userId(userId).value(buildSyncValue(changed, deleted));
    request.parser = std::make_shared<SyncResultParser>();
    // Awaiting here keeps `request` alive in the coroutine frame until the post has finished;
    // handing back the inner task would destroy it earlier.
    co_return co_await request.post();
}

QCoro::Task<APIResult> BillAPI::refund(QString userId, qint64 billId, QJsonObject refund) const
{
    CommonRequest request;
    request.path(QStringLiteral("bill"), QStringLiteral("refund2"))
        .userId(userId)
        .dataId(billId)
        .value(QString::fromUtf8(QJsonDocument(refund).toJson(QJsonDocument::Compact)));
    request.parser = std::make_shared<BillListParser>();
    co_return co_await request.post();
}

} // namespace zv
