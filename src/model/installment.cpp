/*
 * Creates installment plans and converts them between the record, its JSON form and its table row.
 * Both written forms come from `writeJson`, which differs between them only in how it renders the
 * nested `data`. `fromJson` accepts either form, so a key changed on one side has to change on the
 * other.
 */
#include "model/installment.h"

#include "core/decimal.h"
#include "model/json_read.h"
#include "model/json_utils.h"

namespace zv {

Installment Installment::newInstance()
{
    Installment plan;
    // `data` is empty in a default plan, so it must be given a value before its fields are set
    // through `->`.
    plan.data = InstallmentData();
    plan.data->feetype = QStringLiteral("ave");
    plan.data->lefttype = QStringLiteral("first");
    return plan;
}

ReadResult<Installment> Installment::fromJson(const QJsonObject& json)
{
    // An empty object counts as no plan, not as a failure; without this check the required
    // "status" would make it fail.
    if (json.isEmpty())
        return ReadResult<Installment>::none();
    JsonReader r(json, "Installment");
    Installment p;
    p.dataId = r.integerOrNull(QStringLiteral("id"));
    p.name = r.textOrNull(QStringLiteral("name"));
    p.userid = r.textOrNull(QStringLiteral("userid"));
    p.assetid = r.integerOrNull(QStringLiteral("assetid"));
    p.type = r.int32OrNull(QStringLiteral("type"));
    p.startInSec = r.integerOrNull(QStringLiteral("starttime"));
    p.createInSec = r.integerOrNull(QStringLiteral("createtime"));
    p.updateInSec = r.integerOrNull(QStringLiteral("updatetime"));
    p.totalCount = r.int32OrNull(QStringLiteral("totalcount"));
    p.count = r.int32OrNull(QStringLiteral("count"));
    p.totalMoney = r.lenientDouble(QStringLiteral("totalmoney"));
    p.totalFee = r.lenientDouble(QStringLiteral("totalfee"));
    p.money = r.lenientDouble(QStringLiteral("money"));
    p.fee = r.lenientDouble(QStringLiteral("fee"));
    p.status = r.int32(QStringLiteral("status"));
    p.packId = r.integerOrNull(QStringLiteral("packid"));
    // An absent key replaces the member default of 1 with null, and `isCountedAgainstCard` is then
    // false, since an empty optional never equals 1.
    p.inCount = r.int32OrNull(QStringLiteral("incount"));
    if (const auto nested = r.nested(QStringLiteral("data"))) {
        auto d = InstallmentData::fromJson(*nested);
        // Runs before the move below, while `d` still holds its failure.
        r.failWith(QStringLiteral("data"), d);
        p.data = std::move(d).optional();
    }
    return r.finish(std::move(p));
}

// `asText` selects the form of `data`: JSON text for the table row, a nested object for the
// server.
QJsonObject Installment::writeJson(bool asText) const
{
    return QJsonObject{
        {QStringLiteral("id"), json::fromInteger(dataId)},
        {QStringLiteral("name"), json::fromText(name)},
        {QStringLiteral("userid"), json::fromText(userid)},
        {QStringLiteral("assetid"), json::fromInteger(assetid)},
        {QStringLiteral("type"), json::fromInteger(type)},
        {QStringLiteral("starttime"), json::fromInteger(startInSec)},
        {QStringLiteral("updatetime"), json::fromInteger(updateInSec)},
        {QStringLiteral("createtime"), json::fromInteger(createInSec)},
        {QStringLiteral("totalcount"), json::fromInteger(totalCount)},
        {QStringLiteral("count"), json::fromInteger(count)},
        {QStringLiteral("totalmoney"), totalMoney},
        {QStringLiteral("totalfee"), totalFee},
        {QStringLiteral("money"), money},
        {QStringLiteral("fee"), fee},
        {QStringLiteral("status"), status},
        {QStringLiteral("packid"), json::fromInteger(packId)},
        {QStringLiteral("incount"), json::fromInteger(inCount)},
        {QStringLiteral("data"), convert_to_json(data, asText)},
    };
}

QJsonObject Installment::toJson() const
{
    return writeJson(false);
}

QVariantMap Installment::toDbJson() const
{
    return json::jsonToRow(writeJson(true));
}

double Installment::getMoneyWithFee() const
{
    // Plain addition of doubles can leave a tail, as 0.1 + 0.2 gives 0.30000000000000004; the
    // decimal helper gives 0.3.
    return Decimal::add(money, fee);
}

} // namespace zv
