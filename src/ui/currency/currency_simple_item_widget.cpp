/*
 * Builds one tappable currency row in its constructor: logo, name over code, then the optional
 * price column and trailing control. The options decide once what is made, and the class has no
 * way to update it afterwards, so a changed price needs a new row. The price and unit labels exist
 * together or not at all.
 */
#include "ui/currency/currency_simple_item_widget.h"

#include "model/home/home_state.h"
#include "ui/currency/currency_logo_widget.h"
#include "ui/currency/currency_texts.h"
#include "ui/kit/kit_styles.h"
#include "ui/kit/plain_label.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace zv {

CurrencySimpleItemWidget::CurrencySimpleItemWidget(const Currency& currency, std::function<void()> onTap,
                                                   Options options, QWidget* parent)
    : TapSurface(parent), m_currency(currency)
{
    setObjectName(QStringLiteral("currencyRow_") + currency.symbol);
    setFill(Qt::transparent);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(16, 10, 16, 10);
    row->setSpacing(12);
    // The fallback is measured from the parent argument, so a caller that makes the row without a
    // parent should pass a width of its own.
    const int logoWidth = options.logoWidth > 0 ? options.logoWidth : CurrencyLogoWidget::widthFor(parent);
    row->addWidget(new CurrencyLogoWidget(currency.logo.value_or(QString()), currency.symbol, logoWidth, this));

    auto* names = new QVBoxLayout;
    names->setSpacing(2);
    auto* name = new PlainLabel(currency.name, this);
    name->setObjectName(QStringLiteral("currencyName"));
    name->setWordWrap(true);
    names->addWidget(name);
    auto* code = new PlainLabel(CurrencyTexts::codeWithSign(currency.symbol, currency.sign), this);
    code->setObjectName(QStringLiteral("currencyCode"));
    applyThemedTextStyle(code, [](const ThemeData& now) { return buildHintTextStyle(now.hintColor); });
    names->addWidget(code);
    // A name of two lines pushes only its code down: the price stays beside
    // its first line and the unit under the price.
    names->addStretch(1);
    row->addLayout(names, 1);

    if (options.price) {
        // Read once, while the row is built: a later change of the user's base currency does not
        // reach this unit line.
        const QString base = options.base.isEmpty() ? HomeState::instance().baseCurrency() : options.base;
        auto* prices = new QVBoxLayout;
        prices->setSpacing(2);
        // A price of 7.1 reads "≈7.100000"; for USD against CNY the line below it reads "1.0
        // USD/CNY".
        m_price = new PlainLabel(QStringLiteral("≈") + CurrencyTexts::price6(*options.price), this);
        m_price->setObjectName(QStringLiteral("currencyPrice"));
        m_price->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        applyTextStyle(m_price, buildMoneyBoldText(15));
        prices->addWidget(m_price);
        m_unit = new PlainLabel(CurrencyTexts::unitLine(currency.symbol, base), this);
        m_unit->setObjectName(QStringLiteral("currencyUnit"));
        m_unit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        applyThemedTextStyle(m_unit, [](const ThemeData& now) { return buildHintTextStyle(now.hintColor); });
        prices->addWidget(m_unit);
        prices->addStretch(1);
        row->addLayout(prices);
    }
    if (options.trailing) {
        // Takes the caller's widget into this row's ownership, so it is destroyed with the row.
        options.trailing->setParent(this);
        row->addWidget(options.trailing, 0, Qt::AlignVCenter);
    }
    setOnTap(std::move(onTap));
}

} // namespace zv
