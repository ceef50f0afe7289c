/*
 * Hands a payload that is no object on as nullopt, leaving the model's reader to decide the result
 * for it.
 */
#include "net/parser/asset_delete_check_parser.h"

#include "model/asset_delete_check.h"

namespace zv {

QVariant AssetDeleteCheckParser::parseFromJson(const QJsonValue& payload) const
{
    const auto read =
        AssetDeleteCheck::fromJson(payload.isObject() ? std::optional(payload.toObject()) : std::nullopt);
    if (!read.hasValue())
        return QVariant();
    return QVariant::fromValue(*read);
}

} // namespace zv
