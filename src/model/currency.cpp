/*
 * Maps currency catalogue records between JSON and the Currency fields, and prints the object
 * built by toJson as debug text. The three texts are read strictly, whereas the flag, kind and
 * price go through lenient readers with a default of 0.
 */
#include "model/currency.h"

#include "model/json_read.h"
#include "model/json_utils.h"

namespace zv {

ReadResult<Currency> Currency::fromJson(const QJsonObject& json)
{
    if (json.isEmpty())
        return ReadResult<Currency>::none();
    JsonReader r(json, "Currency");
    Currency c;
    c.symbol = r.text(QStringLiteral("symbol"));
    c.name = r.text(QStringLiteral("name"));
    c.sign = r.text(QStringLiteral("sign"));
    c.iscommon = r.lenientInt32(QStringLiteral("iscommon"), 0);
    c.type = r.lenientInt32(QStringLiteral("type"), 0);
    // A price left at 0 is treated by CurrencyConvertor as no price, since it accepts only values
    // above 0.
    c.baseprice = r.lenientDouble(QStringLiteral("baseprice"), 0);
    c.pricetime = r.integerOrNull(QStringLiteral("pricetime"));
    c.logo = r.textOrNull(QStringLiteral("logo"));
    return r.finish(std::move(c));
}

QJsonObject Currency::toJson() const
{
    return QJsonObject{
        {QStringLiteral("symbol"), symbol},
        {QStringLiteral("name"), name},
        {QStringLiteral("sign"), sign},
        {QStringLiteral("iscommon"), iscommon},
        {QStringLiteral("type"), type},
        {QStringLiteral("baseprice"), baseprice},
        {QStringLiteral("pricetime"), json::fromInteger(pricetime)},
        {QStringLiteral("logo"), json::fromText(logo)},
    };
}

QString Currency::toString() const
{
    return json::toText(toJson());
}

} // namespace zv
