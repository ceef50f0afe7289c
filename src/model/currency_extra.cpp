/*
 * Converts a bill's currency amounts to and from an object with six short keys, a code and a value
 * for each of source, target and base. There is no early exit to none, so even an empty object
 * goes through the reader. Debug text is the same object that toJson builds.
 */
#include "model/currency_extra.h"

#include "model/json_read.h"
#include "model/json_utils.h"

namespace zv {

ReadResult<CurrencyExtra> CurrencyExtra::fromJson(const QJsonObject& json)
{
    JsonReader r(json, "CurrencyExtra");
    CurrencyExtra c;
    c.srcSymbol = r.textOrNull(QStringLiteral("ss"));
    c.srcValue = r.lenientDouble(QStringLiteral("sv"));
    c.targetSymbol = r.textOrNull(QStringLiteral("ts"));
    c.targetValue = r.lenientDouble(QStringLiteral("tv"));
    c.baseSymbol = r.textOrNull(QStringLiteral("bs"));
    c.baseValue = r.lenientDouble(QStringLiteral("bv"));
    return r.finish(std::move(c));
}

QJsonObject CurrencyExtra::toJson() const
{
    return QJsonObject{
        {QStringLiteral("ss"), json::fromText(srcSymbol)},
        {QStringLiteral("sv"), srcValue},
        {QStringLiteral("ts"), json::fromText(targetSymbol)},
        {QStringLiteral("tv"), targetValue},
        {QStringLiteral("bs"), json::fromText(baseSymbol)},
        {QStringLiteral("bv"), baseValue},
    };
}

QString CurrencyExtra::toString() const
{
    return json::toText(toJson());
}

} // namespace zv
