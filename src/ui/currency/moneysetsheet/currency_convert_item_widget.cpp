/*
 * Writes a currency's total and its conversion into the base currency as text, and shows both in
 * one row with a divider. The static functions do the formatting; the constructor calls them once,
 * so the labels keep the figures they were made with. The price map is read during construction
 * only and is not kept.
 */
#include "ui/currency/moneysetsheet/currency_convert_item_widget.h"

#include "core/decimal.h"
#include "core/format_money.h"
#include "net/currency_helper.h"
#include "ui/currency/currency_texts.h"
#include "ui/kit/kit_styles.h"
#include "ui/kit/plain_label.h"
#include "ui/theme/theme_helper.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace zv {

QString CurrencyConvertItemWidget::amountText(const QString& code, double amount)
{
    MoneyFormatOptions own;
    own.currencySign = CurrencyHelper::getCurrencySign(code);
    return formatMoney(amount, own);
}

QString CurrencyConvertItemWidget::formulaText(const QString& code, double amount,
                                               const CurrencyConvertor::PriceMap& prices)
{
    const double price = CurrencyConvertor::getCurrencyPrice(&prices, code);
    MoneyFormatOptions base;
    // Asked without a code, unlike in amountText(): this sign goes with the converted value, not
    // with the amount.
    base.currencySign = CurrencyHelper::getCurrencySign();
    // An amount of 100 at a price of 7.1 is followed by " * 7.1 ≈ " and the formatted value of
    // 710; a price of 7 is written "7.0". The product is taken from the price itself, not from its
    // displayed text.
    return amountText(code, amount) + QStringLiteral(" * ") + CurrencyTexts::shortestNumber(price) +
           QStringLiteral(" ≈ ") + formatMoney(Decimal::multiple(amount, price), base);
}

CurrencyConvertItemWidget::CurrencyConvertItemWidget(const QString& code, double amount,
                                                     const CurrencyConvertor::PriceMap& prices, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("currencyConvertItem_") + code);
    const ThemeData& theme = ThemeHelper::currentTheme();
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(16, 12, 16, 12);
    row->setSpacing(12);
    auto* symbol = new PlainLabel(code, this);
    applyTextStyle(symbol, buildMoneyBoldText(15));
    row->addWidget(symbol, 0, Qt::AlignVCenter);
    auto* right = new QVBoxLayout;
    right->setSpacing(4);
    m_amount = new PlainLabel(amountText(code, amount), this);
    m_amount->setObjectName(QStringLiteral("convertAmount"));
    m_amount->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    applyTextStyle(m_amount, buildMoneyBoldText(15));
    right->addWidget(m_amount);
    m_formula = new PlainLabel(formulaText(code, amount, prices), this);
    m_formula->setObjectName(QStringLiteral("convertFormula"));
    m_formula->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // An amount is never cut: a long formula wraps instead.
    m_formula->setWordWrap(true);
    applyTextStyle(m_formula, buildHintTextStyle(theme.hintColor));
    right->addWidget(m_formula);
    // The right column takes all the width the code leaves, which is the room the formula has
    // before it wraps.
    row->addLayout(right, 1);
}

void CurrencyConvertItemWidget::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    // Shifting only the left edge by 16 lines the divider up with the code, at the row's left
    // margin, and lets it run to the right edge.
    paintDivider(p, rect().adjusted(16, 0, 0, 0));
}

} // namespace zv
