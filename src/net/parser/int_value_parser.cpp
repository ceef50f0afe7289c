/*
 * Reads one integer, telling an absent member from an unusable one.
 */
#include "net/parser/int_value_parser.h"

#include "net/parser/json_number.h"

namespace zv {

QVariant IntValueParser::parseFromJson(const QJsonValue& payload) const
{
    const QJsonObject data = payload.toObject();
    // A member holding null still counts as contained, so only a truly absent "v" becomes 0.
    if (!data.contains(QStringLiteral("v")))
        return QVariant::fromValue(qint64(0));
    const std::optional<qint64> v = jsonWholeNumber(data.value(QStringLiteral("v")));
    return v ? QVariant::fromValue(*v) : QVariant();
}

} // namespace zv
