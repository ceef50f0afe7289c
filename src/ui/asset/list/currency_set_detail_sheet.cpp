/*
 * Shows a currency set as one row per currency under a title with a rate action, and offers the
 * same figures as text through linesOf. The rows are made once from the set and prices given to
 * the constructor.
 */
#include "ui/asset/list/currency_set_detail_sheet.h"

#include "core/decimal.h"
#include "core/format_money.h"
#include "i18n/s.h"
#include "net/currency_helper.h"
#include "ui/currency/currency_manage_page.h"
#include "ui/currency/currency_texts.h"
#include "ui/currency/moneysetsheet/currency_convert_item_widget.h"
#include "ui/kit/sheet/sheet_title_widget.h"
#include "ui/kit/show_sheet.h"

#include <QPointer>
#include <QVBoxLayout>

namespace zv {

// The base value is the amount times the rate: 100 at a rate of 7.1 gives 710, shown with the base
// sign.
QList<CurrencySetDetailSheet::Line> CurrencySetDetailSheet::linesOf(const AssetCurrencySet& set,
                                                                     const CurrencyConvertor::PriceMap& prices)
{
    QList<Line> out;
    for (const auto& [code, amount] : set.moneyMap()) {
        const double rate = CurrencyConvertor::getCurrencyPrice(&prices, code);
        MoneyFormatOptions base;
        base.currencySign = CurrencyHelper::getCurrencySign();
        out.append({code, CurrencyConvertItemWidget::amountText(code, amount), CurrencyTexts::shortestNumber(rate),
                    formatMoney(Decimal::multiple(amount, rate), base)});
    }
    return out;
}

CurrencySetDetailSheet::CurrencySetDetailSheet(const QString& title, const QString& note,
                                               const AssetCurrencySet& set,
                                               const CurrencyConvertor::PriceMap& prices, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("CurrencySetDetailSheet"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 16);
    column->setSpacing(0);
    ActionItem rate;
    rate.text = S::currency_price();
    QPointer<CurrencySetDetailSheet> self(this);
    // Holds a guarded pointer, so a tap handled after the sheet is gone does nothing.
    rate.onTap = [self] {
        if (self)
            self->openRates();
    };
    column->addWidget(new SheetTitleWidget(title, note, {rate}, this));
    for (const auto& [code, amount] : set.moneyMap()) {
        auto* row = new CurrencyConvertItemWidget(code, amount, prices, this);
        m_rows.append(row);
        column->addWidget(row);
    }
}

void CurrencySetDetailSheet::openRates()
{
    // Taken before closing, since the sheet may not be usable afterwards, and guarded in case the
    // window goes with it.
    QPointer<QWidget> window(this->window());
    closeSheet(this);
    if (window)
        CurrencyManagePage::show(window);
}

} // namespace zv
