/*
 * Unwraps the text under "v"; an empty text is still a value, distinct from none.
 */
#include "net/parser/string_value_parser.h"

namespace zv {

QVariant StringValueParser::parseFromJson(const QJsonValue& payload) const
{
    const QJsonValue v = payload.toObject().value(QStringLiteral("v"));
    return v.isString() ? QVariant(v.toString()) : QVariant();
}

} // namespace zv
