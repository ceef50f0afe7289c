/*
 * Reads the account and the bills independently, so a reply lacking one still yields the other.
 */
#include "net/parser/baoxiao_result_parser.h"

#include "net/parser/record_parser.h"

namespace zv {

QVariant BaoxiaoResultParser::parseFromJson(const QJsonValue& payload) const
{
    if (!payload.isObject())
        return QVariant();
    const QJsonObject data = payload.toObject();
    BaoxiaoResult result;
    result.asset = RecordParser<Asset>::read(data.value(QStringLiteral("asset")));
    // parseList gives none when "bills" is no array; that becomes an empty list here.
    result.bills = parseList<Bill>(data.value(QStringLiteral("bills")), [](const QJsonObject& o) {
                       return RecordParser<Bill>::read(o);
                   }).value_or(QList<Bill>());
    return QVariant::fromValue(result);
}

} // namespace zv
