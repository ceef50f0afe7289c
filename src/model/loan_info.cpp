/*
 * Converts loan data between JSON and a record whose fields may each be empty. An absent key and a
 * null both read as an empty field, which is written as null, so a round trip turns absent keys
 * into nulls.
 */
#include "model/loan_info.h"

#include "model/json_read.h"
#include "model/json_utils.h"

namespace zv {

ReadResult<LoanInfo> LoanInfo::fromJson(const QJsonObject& json)
{
    if (json.isEmpty())
        return ReadResult<LoanInfo>::none();
    JsonReader r(json, "LoanInfo");
    LoanInfo l;
    l.accountId = r.integerOrNull(QStringLiteral("accountId"));
    l.startdate = r.textOrNull(QStringLiteral("startdate"));
    l.enddate = r.textOrNull(QStringLiteral("enddate"));
    l.remark = r.textOrNull(QStringLiteral("remark"));
    // Integers are accepted and become doubles, but an amount sent as text fails the read.
    l.money = r.numberOrNull(QStringLiteral("money"));
    l.totalpay = r.numberOrNull(QStringLiteral("totalpay"));
    return r.finish(std::move(l));
}

QJsonObject LoanInfo::toJson() const
{
    return QJsonObject{
        {QStringLiteral("accountId"), json::fromInteger(accountId)},
        {QStringLiteral("startdate"), json::fromText(startdate)},
        {QStringLiteral("enddate"), json::fromText(enddate)},
        {QStringLiteral("remark"), json::fromText(remark)},
        {QStringLiteral("money"), json::fromNumber(money)},
        {QStringLiteral("totalpay"), json::fromNumber(totalpay)},
    };
}

} // namespace zv
