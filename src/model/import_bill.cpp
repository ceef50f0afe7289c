/*
 * Reads one imported bill field by field through a JsonReader, which gathers failures on the way;
 * `finish` then turns the reader's state and the filled bill into the result.
 */
#include "model/import_bill.h"

#include "model/json_read.h"
#include "model/json_utils.h"

namespace zv {

ReadResult<ImportBill> ImportBill::fromJson(const QJsonObject& json)
{
    JsonReader r(json, "ImportBill");
    ImportBill b;
    // A missing or null remark leaves the field at its default.
    const QJsonValue remark = r.value(QStringLiteral("remark"));
    if (remark.isString())
        b.remark = remark.toString();
    else if (!remark.isUndefined() && !remark.isNull())
        b.remark = json::toText(remark); // a number remark keeps its digits
    if (const auto e = r.nested(QStringLiteral("extra"))) {
        auto extra = BillExtra::fromJson(*e);
        // Has to come before the move below: it passes a failure of the nested record on to this
        // reader, under the key that held it.
        r.failWith(QStringLiteral("extra"), extra);
        b.extra = std::move(extra).optional();
    }
    b.id = r.integer(QStringLiteral("id"));
    b.type = r.int32(QStringLiteral("type"));
    b.userid = r.text(QStringLiteral("userid"));
    b.time = r.integer(QStringLiteral("time"));
    b.money = r.numberOr(QStringLiteral("money"), 0);
    // These lenient reads each name their own fallback: synced status, category -1 and times of 0.
    b.status = r.lenientInt32(QStringLiteral("status"), kStatusSynced);
    b.cateid = r.lenientInt(QStringLiteral("cateid"), -1);
    b.createtime = r.lenientInt(QStringLiteral("createtime"), 0);
    b.updatetime = r.lenientInt(QStringLiteral("updatetime"), 0);
    b.descinfo = r.textOrNull(QStringLiteral("descinfo"));
    b.fromact = r.textOrNull(QStringLiteral("fromact"));
    b.targetact = r.textOrNull(QStringLiteral("targetact"));
    b.catename = r.textOrNull(QStringLiteral("catename"));
    return r.finish(std::move(b));
}

} // namespace zv
