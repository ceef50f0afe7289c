/*
 * Turns a bill's extension data from JSON into a BillExtra and back, and answers questions about
 * its refunds and reimbursements. Reading sends the fields through one JsonReader, which is told
 * of bad values along the way and gives the result at the end. The two id maps share one reader
 * and one writer. Refunds exist in an older single form and a map form, and the query methods look
 * at the older one first, so that sum, ids and count describe the same form.
 */
#include "model/bill_extra.h"

#include "core/decimal.h"
#include "model/json_read.h"
#include "model/json_utils.h"

#include <algorithm>

namespace zv {

namespace {

const QString kRfds = QStringLiteral("rfds");
const QString kBxs = QStringLiteral("bxs");

// Reads "rfds" or "bxs": an object of id texts to amounts. Null and empty
// values (an empty object, list or text) mean no map.
std::optional<BillIdAmounts> readIdAmounts(JsonReader& r, const QString& key)
{
    const QJsonValue v = r.value(key);
    if (v.isUndefined() || v.isNull())
        return std::nullopt;
    if ((v.isArray() && v.toArray().isEmpty()) || (v.isString() && v.toString().isEmpty()))
        return std::nullopt;
    if (!v.isObject()) {
        r.fail(key, QStringLiteral("must be an object of ids to amounts, found %1").arg(json::kindName(v)));
        return std::nullopt;
    }
    const QJsonObject o = v.toObject();
    if (o.isEmpty())
        return std::nullopt;
    BillIdAmounts out;
    // QJsonObject iterates its keys in text order, not numeric order, so "10" comes before "9" and
    // the list takes that order.
    for (auto it = o.constBegin(); it != o.constEnd(); ++it) {
        const qint64 id = json::parseAsInt(QJsonValue(it.key()), 0);
        if (!it.value().isDouble()) {
            r.fail(key, QStringLiteral("amount of %1 must be a number, found %2")
                            .arg(it.key(), json::kindName(it.value())));
            // One bad amount gives up the whole map; the entries already read are dropped with it.
            return std::nullopt;
        }
        // Different key texts can parse to the same id. The first one met keeps its amount, which
        // holds the rule that an id occurs once.
        const bool seen = std::any_of(out.cbegin(), out.cend(), [id](const auto& e) { return e.first == id; });
        if (!seen)
            out.append({id, it.value().toDouble()});
    }
    return out;
}

QJsonObject writeIdAmounts(const BillIdAmounts& map)
{
    QJsonObject o;
    for (const auto& [id, amount] : map)
        o.insert(QString::number(id), amount);
    return o;
}

QList<qint64> idsOf(const std::optional<BillIdAmounts>& map)
{
    QList<qint64> ids;
    if (map) {
        for (const auto& e : *map)
            ids << e.first;
    }
    return ids;
}

} // namespace

ReadResult<BillExtra> BillExtra::fromJson(const QJsonObject& json)
{
    JsonReader r(json, "BillExtra");
    BillExtra e;
    e.baoxiaoed = r.lenientInt32(QStringLiteral("baoxiaoed"), 0);
    e.baoxiaotime = r.lenientInt(QStringLiteral("baoxiaotime"), 0);
    e.baoxiaov = r.lenientDouble(QStringLiteral("baoxiaov"), -1);
    e.transfee = r.lenientDouble(QStringLiteral("transfee"), 0);
    // With "refundid" present but no "refundv", the amount stays null and hasOldRefund() counts it
    // as 0, so no older refund is seen.
    if (r.has(QStringLiteral("refundid"))) {
        e.refundid = r.lenientInt(QStringLiteral("refundid"), 0);
        e.refundv = r.numberOrNull(QStringLiteral("refundv"));
    } else {
        e.refundid = -1;
        e.refundv = 0;
    }
    e.rfds = readIdAmounts(r, kRfds);
    if (r.has(QStringLiteral("curr"))) {
        if (const auto c = r.objectOrNull(QStringLiteral("curr"))) {
            auto curr = CurrencyExtra::fromJson(*c);
            // Any failure inside "curr" has to be passed on before the next line moves the result
            // away.
            r.failWith(QStringLiteral("curr"), curr);
            e.curr = std::move(curr).optional();
        }
    }
    // Absent gives -1 and the fallback is 0; toJson() writes neither, since a link needs an id
    // above 0.
    e.refundsid = r.has(QStringLiteral("refundsid")) ? r.lenientInt(QStringLiteral("refundsid"), 0) : -1;
    e.flag = r.lenientInt32(QStringLiteral("flag"), 0);
    e.bxs = readIdAmounts(r, kBxs);
    e.bxsid = r.lenientInt(QStringLiteral("bxsid"), 0);
    return r.finish(std::move(e));
}

QJsonObject BillExtra::toJson() const
{
    QJsonObject o{
        {QStringLiteral("baoxiaoed"), baoxiaoed},
        {QStringLiteral("baoxiaotime"), baoxiaotime},
        {QStringLiteral("baoxiaov"), baoxiaov},
        {QStringLiteral("transfee"), transfee},
    };
    if (curr)
        o.insert(QStringLiteral("curr"), curr->toJson());
    if (rfds && !rfds->isEmpty())
        o.insert(kRfds, writeIdAmounts(*rfds));
    // An older refund is written only as a complete pair. The check requires an amount above 0, so
    // refundv holds a value when dereferenced; an id with a null or zero amount is left out.
    if (hasOldRefund()) {
        o.insert(QStringLiteral("refundid"), refundid);
        o.insert(QStringLiteral("refundv"), *refundv);
    }
    if (refundsid > 0)
        o.insert(QStringLiteral("refundsid"), refundsid);
    if (flag != 0)
        o.insert(QStringLiteral("flag"), flag);
    if (bxs && !bxs->isEmpty())
        o.insert(kBxs, writeIdAmounts(*bxs));
    if (bxsid > 0)
        o.insert(QStringLiteral("bxsid"), bxsid);
    return o;
}

qint64 BillExtra::parseAsInt(const QJsonValue& value, qint64 defaultValue)
{
    return json::parseAsInt(value, defaultValue);
}

ReadResult<double> BillExtra::parseAsDouble(const QJsonValue& value, double defValue)
{
    return json::parseAsDouble(value, defValue);
}

ReadResult<QStringList> BillExtra::parseJsonImages(const QJsonObject& record)
{
    return json::parseJsonImages(record);
}

double BillExtra::getTotalRefundMoney() const
{
    // The older form replaces the map and is not added to it: refundv 5 with a map holding 3 gives
    // 5, not 8.
    if (hasOldRefund())
        return *refundv;
    double total = 0;
    if (rfds) {
        for (const auto& e : *rfds)
            total = Decimal::add(total, e.second);
    }
    return total;
}

QList<qint64> BillExtra::getRefundBillIds() const
{
    if (hasOldRefund())
        return {refundid};
    return idsOf(rfds);
}

int BillExtra::getRefundCount() const
{
    if (hasOldRefund())
        return 1;
    return rfds ? static_cast<int>(rfds->size()) : 0;
}

QList<qint64> BillExtra::getBaoxiaoEDBillIds() const
{
    return idsOf(bxs);
}

} // namespace zv
