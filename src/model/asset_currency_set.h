#pragma once

#include "model/currency_convertor.h"

#include <QList>
#include <QPair>
#include <QString>

namespace zv {

/// Amounts summed per currency code, in the order the codes first came.
/// A code's first amount is kept as given; later ones are added with
/// `Decimal::add`, so a sum of several amounts is rounded to cents.
class AssetCurrencySet final
{
public:
    using Entries = QList<QPair<QString, double>>;

    void record(const QString& code, double amount);

    /// Code and sum, in first-come order.
    const Entries& moneyMap() const { return m_entries; }
    bool isEmpty() const { return m_entries.isEmpty(); }
    bool contains(const QString& code) const;
    /// The sum of a code; 0 when it has none.
    double value(const QString& code) const;

    /// The sums converted to the base currency and added: 0 without prices
    /// or with an empty price map.
    double getMoneyInBase(const CurrencyConvertor::PriceMap* prices) const;

    bool operator==(const AssetCurrencySet& other) const { return m_entries == other.m_entries; }

private:
    Entries m_entries;
};

} // namespace zv
