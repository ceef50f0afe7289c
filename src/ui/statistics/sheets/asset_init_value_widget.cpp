/*
 * Lays out one row for an account's initial amount: dot, title over date, and the amount at the
 * right. The amount comes from initValueOf, which the account's bill sheet also uses for its
 * totals, so row and totals share one reading of the value.
 */
#include "ui/statistics/sheets/asset_init_value_widget.h"

#include "core/date_utils.h"
#include "core/format_money.h"
#include "i18n/s.h"
#include "net/currency_helper.h"
#include "ui/bill/bill_item_type_dot.h"
#include "ui/kit/kit_styles.h"
#include "ui/theme/theme_helper.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace zv {

double AssetInitValueWidget::initValueOf(const Asset& asset)
{
    // Both the extra data and the amount in it may be absent; either case gives 0, so the row
    // cannot tell a missing amount from a stored zero.
    return asset.extra && asset.extra->initmoney ? *asset.extra->initmoney : 0;
}

AssetInitValueWidget::AssetInitValueWidget(const Asset& asset, QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("AssetInitValueWidget"));
    const ThemeData& t = ThemeHelper::currentTheme();
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(t.listRowPaddingH, 12, 16, 12);
    row->setSpacing(8);
    row->addWidget(new BillItemTypeDot(-1, this), 0, Qt::AlignVCenter);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto* title = new QLabel(S::asset_init_value(), this);
    applyTextStyle(title, t.bodyMedium);
    auto* date = new QLabel(time2ShortDate(asset.createtime), this);
    date->setObjectName(QStringLiteral("init_value_date"));
    applyTextStyle(date, t.bodySmall);
    texts->addWidget(title);
    texts->addWidget(date);
    // The stretch gives spare width to the texts and keeps the amount at the right edge.
    row->addLayout(texts, 1);
    MoneyFormatOptions options;
    options.currencySign = CurrencyHelper::getAssetSign(&asset);
    m_amount = new QLabel(formatMoney(initValueOf(asset), options), this);
    m_amount->setObjectName(QStringLiteral("init_value_amount"));
    applyTextStyle(m_amount, t.bodyLarge);
    row->addWidget(m_amount, 0, Qt::AlignVCenter);
}

} // namespace zv
