#pragma once

#include "model/asset_currency_set.h"
#include "model/currency_convertor.h"

#include <QList>
#include <QWidget>

namespace zv {

class CurrencyConvertItemWidget;

/// The amounts of a currency set, one `CurrencyConvertItemWidget` per
/// currency in the set's order (its amount, the rate against the base
/// currency and the value in the base currency), under a title and a note
/// with the "Rate" action, which opens the currency page.
class CurrencySetDetailSheet final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CurrencySetDetailSheet)

public:
    CurrencySetDetailSheet(const QString& title, const QString& note, const AssetCurrencySet& set,
                           const CurrencyConvertor::PriceMap& prices, QWidget* parent = nullptr);

    /// One line per currency: "<amount>", "<rate>", "<value in base>".
    struct Line
    {
        QString code;
        QString amount;
        QString rate;
        QString inBase;
    };
    static QList<Line> linesOf(const AssetCurrencySet& set, const CurrencyConvertor::PriceMap& prices);
    const QList<CurrencyConvertItemWidget*>& rows() const { return m_rows; }

    /// What the "Rate" action does: closes the sheet and opens the currency page.
    void openRates();

private:
    QList<CurrencyConvertItemWidget*> m_rows;
};

} // namespace zv
