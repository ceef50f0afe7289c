/*
 * Reads two counts from the data object, each falling back to 0 on its own.
 */
#include "net/parser/delete_category_check_result_parser.h"

#include "net/parser/json_number.h"

namespace zv {

QVariant DeleteCategoryCheckResultParser::parseFromJson(const QJsonValue& payload) const
{
    if (!payload.isObject())
        return QVariant();
    const QJsonObject data = payload.toObject();
    DeleteCategoryCheckResult result;
    // The fallback covers whatever jsonWholeNumber gives none for, not just an absent count.
    result.count = int(jsonWholeNumber(data.value(QStringLiteral("count"))).value_or(0));
    result.other = int(jsonWholeNumber(data.value(QStringLiteral("other"))).value_or(0));
    return QVariant::fromValue(result);
}

} // namespace zv
