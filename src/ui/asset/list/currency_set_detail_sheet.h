#pragma once

#include "model/asset_currency_set.h"
#include "model/currency_convertor.h"

#include <QList>
#include <QWidget>

class QLabel;

namespace zv {

/// The amounts of a currency set, one line per currency: the amount with
/// its sign, the rate against the base currency and the value in the base
/// currency, under a title and a note.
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
    const QList<QLabel*>& rowLabels() const { return m_rows; }

private:
    QList<QLabel*> m_rows;
};

} // namespace zv
