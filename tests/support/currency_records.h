#pragma once

#include "model/currency.h"

#include <QList>
#include <QStringList>

namespace zv::test {

/// A stored currency of type 1 (the type the currency lists read) with its
/// price against the common reference; the name is the code unless given.
inline Currency currencyRecord(const QString& symbol, double price, int iscommon = 0,
                               const QString& name = QString(), const QString& sign = QString())
{
    Currency c;
    c.symbol = symbol;
    c.name = name.isEmpty() ? symbol : name;
    c.sign = sign.isEmpty() ? symbol : sign;
    c.type = 1;
    c.iscommon = iscommon;
    c.baseprice = price;
    c.pricetime = 1700000000;
    return c;
}

/// The codes of a list, in its order.
inline QStringList currencySymbols(const QList<Currency>& list)
{
    QStringList out;
    for (const Currency& c : list)
        out << c.symbol;
    return out;
}

} // namespace zv::test
