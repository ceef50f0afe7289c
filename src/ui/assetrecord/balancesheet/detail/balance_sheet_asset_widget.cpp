/*
 * Builds one row of a month's sheet entirely in the constructor: name and status label on the
 * left, spinner or money on the right, an arrow at the end. The row keeps its own copy of the
 * wrapper, which the tap later reads to open the asset's history. No part is updated in place, so
 * a new value, spinner state or theme needs a new widget.
 */
#include "ui/assetrecord/balancesheet/detail/balance_sheet_asset_widget.h"

#include "core/format_money.h"
#include "net/currency_helper.h"
#include "ui/asset/asset_finished_label.h"
#include "ui/asset/asset_hidden_label.h"
#include "ui/assetrecord/assetline/list/asset_line_page.h"
#include "ui/kit/activity_indicator.h"
#include "ui/kit/display/arrow_indicator_right_widget.h"
#include "ui/kit/elided_label.h"
#include "ui/kit/kit_styles.h"
#include "ui/kit/option/tap_surface.h"
#include "ui/kit/plain_label.h"
#include "ui/theme/theme_helper.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace zv {

QString BalanceSheetAssetWidget::baseLine(const AssetSnapshot& snap)
{
    // An unset base value gives an empty string, which the constructor takes as the sign to leave
    // out the second money line.
    if (!snap.valueInBase)
        return {};
    MoneyFormatOptions options;
    options.currencySign = CurrencyHelper::getBaseCurrencySign();
    return QStringLiteral("\u2248") + formatMoney(*snap.valueInBase, options);
}

BalanceSheetAssetWidget::BalanceSheetAssetWidget(const BalanceSheetItemWrapper& row, bool refreshing,
                                                 QWidget* parent)
    : QWidget(parent), m_row(row)
{
    setObjectName(QStringLiteral("BalanceSheetAssetWidget"));
    const ThemeData& theme = ThemeHelper::currentTheme();
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(16, 0, 16, 0);
    m_surface = new TapSurface(this);
    m_surface->setObjectName(QStringLiteral("assetRow"));
    m_surface->setFill(theme.cardColor);
    // The last row rounds its bottom corners by 12 to end the card and draws no divider; the
    // others stay square and draw one.
    if (row.isLast)
        m_surface->setCorners(CornerRadii::bottom(12));
    else
        m_surface->setBottomLine(theme.dividerThickness);
    m_surface->setOnTap([this] { openHistory(); });
    outer->addWidget(m_surface);

    // Both the snapshot and its asset may be missing. Without an asset the name is empty and no
    // status label is added; without a snapshot no value is shown either.
    const AssetSnapshot* snap = row.snap.get();
    const Asset* asset = snap && snap->asset ? snap->asset.get() : nullptr;
    auto* line = new QHBoxLayout(m_surface);
    line->setContentsMargins(16, 12, 8, 12);
    line->setSpacing(8);
    auto* left = new QVBoxLayout;
    left->setSpacing(4);
    auto* name = new ElidedLabel(asset ? asset->name : QString(), m_surface);
    name->setObjectName(QStringLiteral("assetName"));
    applyTextStyle(name, theme.bodyLarge);
    left->addWidget(name);
    if (asset && asset->status == Asset::kStatusHidden)
        left->addWidget(new AssetHiddenLabel(std::nullopt, m_surface), 0, Qt::AlignLeft);
    else if (asset && asset->status == Asset::kStatusFinished)
        left->addWidget(new AssetFinishedLabel(std::nullopt, m_surface), 0, Qt::AlignLeft);
    // The stretch gives the spare width to the name column, which keeps the value and the arrow at
    // the right edge.
    line->addLayout(left, 1);

    // Refreshing wins over the snapshot: no value is made even if one is at hand, so m_value and
    // m_base stay null.
    if (refreshing) {
        m_spinner = new ActivityIndicator(16, QColor(), m_surface);
        m_spinner->setObjectName(QStringLiteral("rowSpinner"));
        line->addWidget(m_spinner, 0, Qt::AlignVCenter);
    } else if (snap) {
        auto* right = new QVBoxLayout;
        right->setSpacing(2);
        MoneyFormatOptions options;
        options.currencySign = CurrencyHelper::getAssetSign(asset);
        m_value = new PlainLabel(formatMoney(snap->getDisplayValue(), options), m_surface);
        m_value->setObjectName(QStringLiteral("assetValue"));
        m_value->setAlignment(Qt::AlignRight);
        applyTextStyle(m_value, theme.bodyLarge);
        right->addWidget(m_value, 0, Qt::AlignRight);
        const QString base = baseLine(*snap);
        if (!base.isEmpty()) {
            m_base = new PlainLabel(base, m_surface);
            m_base->setObjectName(QStringLiteral("assetBaseValue"));
            applyTextStyle(m_base, theme.bodySmall);
            right->addWidget(m_base, 0, Qt::AlignRight);
        }
        line->addLayout(right);
    }
    line->addWidget(new ArrowIndicatorRightWidget(), 0, Qt::AlignVCenter);
}

void BalanceSheetAssetWidget::openHistory()
{
    // A row without an asset still takes the tap but opens nothing. A spinning row opens its
    // history as usual.
    if (m_row.snap && m_row.snap->asset)
        AssetLinePage::start(this, *m_row.snap->asset);
}

} // namespace zv
