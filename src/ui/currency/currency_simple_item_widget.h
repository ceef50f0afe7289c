#pragma once

#include "model/currency.h"
#include "ui/kit/option/tap_surface.h"

#include <functional>
#include <optional>

class QLabel;

namespace zv {

/// What a currency row shows besides the currency.
struct CurrencyItemOptions
{
    std::optional<double> price{};
    /// The base currency of the unit line; the user's when empty.
    QString base{};
    /// 42 on phones, 64 elsewhere; from the row's window when 0.
    int logoWidth = 0;
    QWidget* trailing = nullptr;
};

/// A currency row: the logo, the name over code(sign) and, when a price is
/// given, "≈" with the price in six decimals over "1.0 CODE/BASE". A tap
/// calls `onTap`. The manage page's row adds a trailing control.
class CurrencySimpleItemWidget : public TapSurface
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CurrencySimpleItemWidget)

public:
    using Options = CurrencyItemOptions;

    CurrencySimpleItemWidget(const Currency& currency, std::function<void()> onTap, Options options = {},
                             QWidget* parent = nullptr);

    const Currency& currency() const { return m_currency; }
    /// The price text; none without a price.
    QLabel* priceLabel() const { return m_price; }
    QLabel* unitLabel() const { return m_unit; }

private:
    Currency m_currency;
    QLabel* m_price = nullptr;
    QLabel* m_unit = nullptr;
};

} // namespace zv
