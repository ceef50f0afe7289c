/*
 * Unwraps the object under "v"; a payload that is no object reads as empty and gives none.
 */
#include "net/parser/json_value_parser.h"

namespace zv {

QVariant JsonValueParser::parseFromJson(const QJsonValue& payload) const
{
    const QJsonValue v = payload.toObject().value(QStringLiteral("v"));
    return v.isObject() ? QVariant(v.toObject()) : QVariant();
}

} // namespace zv
