/*
 * Builds the totals card once from an AssetStat: the net amount on top, two tappable halves below.
 * The labels are filled in the constructor and not updated afterwards, so new figures need a new
 * widget. The tap handlers read the same statistics again through the stored reference, which
 * therefore has to outlive the widget.
 */
#include "ui/asset/list/asset_top_header_widget.h"

#include "core/format_money.h"
#include "i18n/s.h"
#include "model/asset_stat.h"
#include "net/catcher/start_task.h"
#include "net/currency_helper.h"
#include "ui/asset/list/currency_set_detail_sheet.h"
#include "ui/kit/display/header_item_widget.h"
#include "ui/kit/kit_styles.h"
#include "ui/kit/option/tap_surface.h"
#include "ui/kit/plain_label.h"
#include "ui/kit/show_dialog_react.h"
#include "ui/kit/show_sheet.h"
#include "ui/theme/theme_helper.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace zv {

namespace {

// Adds only the sign and does not convert, so the value must already be in the base currency.
QString baseMoney(double value)
{
    MoneyFormatOptions options;
    options.currencySign = CurrencyHelper::getBaseCurrencySign();
    return formatMoney(value, options);
}

// The layout gives the item to the surface as its child, which is why the constructor can create
// the items without a parent. The transparent fill lets the card show through.
TapSurface* half(HeaderItemWidget* item, std::function<void()> onTap, QWidget* parent)
{
    auto* surface = new TapSurface(parent);
    surface->setFill(QColor(Qt::transparent));
    surface->setCorners(buildOptionBg());
    auto* layout = new QVBoxLayout(surface);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(item);
    surface->setOnTap(std::move(onTap));
    return surface;
}

} // namespace

AssetTopHeaderWidget::AssetTopHeaderWidget(const AssetStat& stat, QWidget* parent)
    : QWidget(parent), m_stat(stat)
{
    setObjectName(QStringLiteral("AssetTopHeaderWidget"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 12, 0, 0);
    auto* card = new TapSurface(this);
    card->setCorners(buildOptionBg());
    outer->addWidget(card);

    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(16, 24, 16, 24);
    column->setSpacing(24);

    auto* net = new QVBoxLayout;
    net->setSpacing(4);
    auto* caption = new PlainLabel(S::net_assets(), card);
    caption->setAlignment(Qt::AlignHCenter);
    applyTextStyle(caption, buildHintTextStyle());
    net->addWidget(caption);
    m_net = new PlainLabel(baseMoney(stat.getLeft()), card);
    m_net->setObjectName(QStringLiteral("netAssets"));
    m_net->setAlignment(Qt::AlignHCenter);
    applyTextStyle(m_net, buildMoneyBoldText(22));
    net->addWidget(m_net);
    column->addLayout(net);

    const bool converting = stat.needConvertCurrency();
    const QString totalText = converting ? S::currency_converting() : baseMoney(stat.getTotalMoney());
    const QString debtText = converting ? S::currency_converting() : baseMoney(stat.getTotalLiability());
    m_total = new HeaderItemWidget(S::asset_total_amount(), totalText);
    m_debt = new HeaderItemWidget(S::asset_total_debt(), debtText);
    m_total->setObjectName(QStringLiteral("totalAssets"));
    m_debt->setObjectName(QStringLiteral("totalDebt"));
    auto* halves = new QHBoxLayout;
    halves->setSpacing(8);
    halves->addWidget(half(m_total, [this] { onClickTotal(); }, card), 1);
    halves->addWidget(half(m_debt, [this] { onClickDebt(); }, card), 1);
    column->addLayout(halves);
}

void AssetTopHeaderWidget::onClickTotal()
{
    // Also guards the dereference of moneySet() below; with a single currency there is no
    // conversion to show.
    if (!m_stat.hasMultipleCurrency() || !m_stat.moneySet())
        return;
    // Copied into the sheet's builder, so the sheet does not depend on statistics that a refresh
    // may refill. A missing price map becomes an empty one.
    const AssetCurrencySet set = *m_stat.moneySet();
    const CurrencyConvertor::PriceMap prices = m_stat.priceMap().value_or(CurrencyConvertor::PriceMap());
    openSheet(this, [set, prices](QWidget*) {
        return new CurrencySetDetailSheet(S::currency_convert_detail_title(), S::currency_update_tips(), set,
                                          prices);
    });
}

QString AssetTopHeaderWidget::debtMessage(const AssetStat& stat)
{
    // Two lines, the open debts and then the credit cards. Both amounts keep the sign the
    // statistics give them, unlike DebtLoanEntryWidget, which drops it.
    return S::title_total_debt() + QStringLiteral(": ") + baseMoney(stat.debtLeft()) + QLatin1Char('\n') +
           S::credit_card_title() + QStringLiteral(": ") + baseMoney(stat.getTotalCredit());
}

void AssetTopHeaderWidget::onClickDebt()
{
    // The half shows the converting text at this point, so there is no total to explain yet.
    if (m_stat.needConvertCurrency())
        return;
    DialogReactOptions options;
    options.withCancel = false;
    options.confirmText = S::common_close();
    openDialogReact(this, S::asset_total_debt(), debtMessage(m_stat), options);
}

} // namespace zv
