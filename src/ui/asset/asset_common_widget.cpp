/*
 * Builds the plain asset row: icon, name with optional labels below, and the formatted balance at
 * the end. Everything is worked out once in the constructor from the base's copy of the asset. The
 * parts then go to setUpFrame, which places them in the row.
 */
#include "ui/asset/asset_common_widget.h"

#include "net/currency_helper.h"
#include "ui/asset/asset_hidden_label.h"
#include "ui/asset/asset_icon_widget.h"
#include "ui/asset/asset_not_in_count_label.h"
#include "ui/kit/elided_label.h"
#include "ui/kit/kit_styles.h"
#include "ui/kit/plain_label.h"
#include "ui/theme/theme_helper.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace zv {

AssetCommonWidget::AssetCommonWidget(const Asset& asset, Options options, QWidget* parent)
    : AbsAssetWidget(asset, std::move(options), parent)
{
    setObjectName(QStringLiteral("AssetCommonWidget"));
    const ThemeData& theme = ThemeHelper::currentTheme();
    auto* icon = AssetIconWidget::forAsset(m_asset, this);

    auto* middle = new QWidget(this);
    auto* column = new QVBoxLayout(middle);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    auto* name = new ElidedLabel(m_asset.name, middle);
    applyTextStyle(name, theme.bodyMedium);
    m_name = name;
    column->addWidget(name);

    const bool counted = m_asset.incount == 1;
    // For an asset both uncounted and hidden, this label comes first with zero margins and the
    // hidden one gets nullopt; for a counted hidden asset the hidden label gets the zero margins.
    if (!counted)
        m_labels << new AssetNotInCountLabel(QMargins(), middle);
    if (m_options.showHideLabel && m_asset.status != Asset::kStatusNormal) {
        // Flush with the start when it is the first label.
        m_labels << new AssetHiddenLabel(counted ? std::optional<QMargins>(QMargins()) : std::nullopt, middle);
    }
    // Without labels no second line is added, so the name stands alone in the column.
    if (!m_labels.isEmpty()) {
        auto* line = new QHBoxLayout;
        line->setSpacing(0);
        for (QWidget* label : std::as_const(m_labels))
            line->addWidget(label);
        // The stretch takes the spare width and keeps the labels at the start.
        line->addStretch(1);
        column->addLayout(line);
    }

    m_money = new PlainLabel(CurrencyHelper::getAssetMoneyFormat(m_asset), this);
    m_money->setObjectName(QStringLiteral("AssetMoney"));
    applyTextStyle(m_money, theme.bodyMedium);
    setUpFrame(icon, middle, m_money);
}

} // namespace zv
