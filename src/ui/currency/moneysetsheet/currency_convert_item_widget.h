#pragma once

#include "model/currency_convertor.h"

#include <QWidget>

class QLabel;

namespace zv {

/// One currency of an asset list's totals: the code in bold, and on the
/// right the amount with the currency's sign over
/// "<amount> * <price> ≈ <value in the base currency>".
class CurrencyConvertItemWidget final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CurrencyConvertItemWidget)

public:
    CurrencyConvertItemWidget(const QString& code, double amount, const CurrencyConvertor::PriceMap& prices,
                              QWidget* parent = nullptr);

    /// The amount with the currency's sign.
    static QString amountText(const QString& code, double amount);
    /// "<amount> * <price> ≈ <value in base>"; the price in its shortest
    /// form (".0" on whole numbers), the value rounded to cents.
    static QString formulaText(const QString& code, double amount, const CurrencyConvertor::PriceMap& prices);

    QLabel* amountLabel() const { return m_amount; }
    QLabel* formulaLabel() const { return m_formula; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QLabel* m_amount = nullptr;
    QLabel* m_formula = nullptr;
};

} // namespace zv
