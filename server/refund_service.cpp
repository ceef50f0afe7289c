/*
 * Answers "bill/refund2" by building a refund bill and noting its amount in the source bill it
 * belongs to. Bills come from findBill when that is set, otherwise from the maps held here, which
 * putSource fills. The handler checks the input, finds the source, creates or edits the refund,
 * then hands both bills to onBill and to the reply. It captures this object, which must therefore
 * live as long as the router can call it.
 */
#include "server/refund_service.h"

#include "server/amount_limits.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace zv::server {

namespace {

// Takes ids sent as number or text: "42" gives 42, unreadable text 0, and a missing or null value
// -1. Valid ids are above 0.
qint64 idOf(const QJsonValue& value)
{
    return value.isString() ? value.toString().toLongLong() : value.toInteger(-1);
}

} // namespace

RefundService::RefundService(RequestRouter& server)
{
    server.setHandler(QStringLiteral("bill"), QStringLiteral("refund2"), [this](const ServerRequest& r) {
        const QString uid = r.field(QStringLiteral("uid"));
        const QJsonDocument doc = QJsonDocument::fromJson(r.field(QStringLiteral("v")).toUtf8());
        const QJsonObject v = doc.object();
        // Noted before the checks, so calls() also holds refused requests; a "v" that is no object
        // is noted as an empty one.
        m_calls.append(v);
        if (m_failCode != 0)
            return ServerReply::error(m_failCode, QStringLiteral("refused"));
        if (!doc.isObject() || v.value(QStringLiteral("money")).toDouble() <= 0)
            return ServerReply::error(1001, QStringLiteral("bad refund"));
        if (!AmountLimits::fits(v.value(QStringLiteral("money")).toDouble()))
            return AmountLimits::refusal(QStringLiteral("the refund"));
        const qint64 sourceId = r.field(QStringLiteral("did")).toLongLong();
        const std::optional<QJsonObject> found =
            findBill ? findBill(uid, sourceId)
            : m_sources.value(uid).contains(sourceId)
                ? std::optional<QJsonObject>(m_sources.value(uid).value(sourceId))
                : std::nullopt;
        if (!found)
            return ServerReply::error(1002, QStringLiteral("no such bill"));
        QJsonObject source = *found;

        // Without a usable "billid" this is 0 or below, which means a new refund.
        const qint64 editedId = v.contains(QStringLiteral("billid")) ? idOf(v.value(QStringLiteral("billid"))) : -1;
        QJsonObject refund;
        if (editedId > 0) {
            // Only a refund of this source, held by the same user, is changed.
            const std::optional<QJsonObject> edited =
                findBill ? findBill(uid, editedId) : std::optional<QJsonObject>(m_refunds.value(editedId));
            const QJsonObject held = edited.value_or(QJsonObject());
            // An unknown id yields an empty object and is refused here too.
            if (held.isEmpty() ||
                idOf(held.value(QStringLiteral("extra")).toObject().value(QStringLiteral("refundsid"))) !=
                    sourceId)
                return ServerReply::error(1002, QStringLiteral("no such refund"));
            // Starting from the held bill keeps the fields that are not set below.
            refund = held;
        }
        const qint64 refundId = editedId > 0 ? editedId : newBillId ? newBillId() : m_nextId++;
        refund.insert(QStringLiteral("id"), refundId);
        refund.insert(QStringLiteral("userid"), uid);
        refund.insert(QStringLiteral("bookid"), source.value(QStringLiteral("bookid")));
        refund.insert(QStringLiteral("type"), 20);
        refund.insert(QStringLiteral("status"), 1);
        refund.insert(QStringLiteral("money"), v.value(QStringLiteral("money")));
        refund.insert(QStringLiteral("time"), v.value(QStringLiteral("time")));
        refund.insert(QStringLiteral("assetid"),
                      v.contains(QStringLiteral("assetid")) ? idOf(v.value(QStringLiteral("assetid"))) : -1);
        refund.insert(QStringLiteral("remark"), v.value(QStringLiteral("remark")));
        refund.insert(QStringLiteral("images"), v.value(QStringLiteral("images")));
        // Built anew, so an edit without "currency" drops an earlier "curr".
        QJsonObject refundExtra{{QStringLiteral("refundsid"), sourceId}};
        if (v.contains(QStringLiteral("currency")))
            refundExtra.insert(QStringLiteral("curr"), v.value(QStringLiteral("currency")));
        refund.insert(QStringLiteral("extra"), refundExtra);
        m_refunds.insert(refundId, refund);

        QJsonObject extra = source.value(QStringLiteral("extra")).toObject();
        QJsonObject rfds = extra.value(QStringLiteral("rfds")).toObject();
        // Keyed by refund id, so an edit replaces its entry: refund 7000000 changed from 30 to 20
        // leaves one entry of 20.
        rfds.insert(QString::number(refundId), v.value(QStringLiteral("money")));
        extra.insert(QStringLiteral("rfds"), rfds);
        source.insert(QStringLiteral("extra"), extra);
        // With findBill set, the changed source leaves through onBill and the reply instead.
        if (!findBill)
            m_sources[uid].insert(sourceId, source);
        if (onBill) {
            onBill(uid, source);
            onBill(uid, refund);
        }
        return ServerReply::ok(QJsonObject{{QStringLiteral("list"), QJsonArray{source, refund}}});
    });
}

void RefundService::putSource(const QString& userId, const QJsonObject& bill)
{
    m_sources[userId].insert(idOf(bill.value(QStringLiteral("id"))), bill);
}

QJsonObject RefundService::source(const QString& userId, qint64 id) const
{
    return m_sources.value(userId).value(id);
}

} // namespace zv::server
