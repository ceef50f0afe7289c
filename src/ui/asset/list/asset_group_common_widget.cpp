/*
 * Shows one asset type's name, converted total and collapse arrow in a tappable row. Everything is
 * set in the constructor from the stat and header passed in, and neither is kept, so a changed
 * total or collapsed state takes a new widget.
 */
#include "ui/asset/list/asset_group_common_widget.h"

#include "core/format_money.h"
#include "model/asset_stat.h"
#include "model/asset_type.h"
#include "net/currency_helper.h"
#include "ui/kit/display/arrow_indicator_right_widget.h"
#include "ui/kit/kit_styles.h"
#include "ui/kit/plain_label.h"

#include <QHBoxLayout>

namespace zv {

QString AssetGroupCommonWidget::totalText(const AssetStat& stat, const AssetItem& header)
{
    if (stat.needConvertCurrency())
        return QString();
    // A missing price map is passed on as a null pointer. A header without a currency set counts
    // as 0 and is shown as a formatted zero, unlike the blank above, which means that the total
    // cannot be worked out yet.
    const CurrencyConvertor::PriceMap* prices = stat.priceMap() ? &*stat.priceMap() : nullptr;
    const double total = header.currencySet ? header.currencySet->getMoneyInBase(prices) : 0;
    MoneyFormatOptions options;
    options.currencySign = CurrencyHelper::getCommonCurrencySign();
    return formatMoney(total, options);
}

AssetGroupCommonWidget::AssetGroupCommonWidget(const AssetStat& stat, const AssetItem& header, bool collapsed,
                                               std::function<void()> onTap, QWidget* parent)
    : TapSurface(parent)
{
    setObjectName(QStringLiteral("AssetGroupCommonWidget"));
    setCorners(collapsed ? buildOptionBg() : buildOptionBgTop());
    setOnTap(std::move(onTap));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(16, 12, 8, 12);
    row->setSpacing(8);
    m_name = new PlainLabel(AssetType::getTypeName(header.type), this);
    m_name->setObjectName(QStringLiteral("groupName"));
    applyTextStyle(m_name, buildMoneyBoldText(15));
    row->addWidget(m_name, 1);
    m_total = new PlainLabel(totalText(stat, header), this);
    m_total->setObjectName(QStringLiteral("groupTotal"));
    applyTextStyle(m_total, buildMoneyBoldText(15));
    row->addWidget(m_total);
    m_arrow = new ArrowIndicatorRightWidget(ArrowIndicatorRightWidget::kDefaultSize, std::nullopt, collapsed, this);
    row->addWidget(m_arrow, 0, Qt::AlignVCenter);
}

} // namespace zv
