/*
 * Builds one cell from top to bottom in its constructor: icon, name and, for a real account, the
 * balance. The optional asset decides all three; without it the cell takes a local picture and a
 * fixed caption. The label pointers are kept for the accessors, while Qt's parent ownership
 * deletes the widgets.
 */
#include "ui/asset/asset_grid_item_widget.h"

#include "i18n/s.h"
#include "net/currency_helper.h"
#include "ui/asset/asset_icon_widget.h"
#include "ui/asset/asset_name_fitter.h"
#include "ui/kit/amount_label.h"
#include "ui/kit/elided_label.h"
#include "ui/kit/kit_styles.h"
#include "ui/theme/theme_helper.h"

#include <QVBoxLayout>

namespace zv {

AssetGridItemWidget::AssetGridItemWidget(const std::optional<Asset>& asset, std::function<void()> onTap,
                                         QWidget* parent)
    : TapSurface(parent)
{
    setObjectName(QStringLiteral("AssetGridItemWidget"));
    setOnTap(std::move(onTap));
    const ThemeData& theme = ThemeHelper::currentTheme();
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(4, 4, 4, 4);
    column->setSpacing(0);
    // Shares the spare height with the equal stretch at the end, which keeps the content
    // vertically centred.
    column->addStretch(1);
    auto* icon = asset ? new AssetIconWidget(asset->icon.value_or(QString()), QString(), this)
                       : new AssetIconWidget(QString(), QString::fromLatin1(kNoneIcon), this);
    column->addWidget(icon, 0, Qt::AlignHCenter);
    column->addSpacing(4);

    auto* name = new ElidedLabel(asset ? asset->name : S::choose_asset_none(), this);
    name->setAlignment(Qt::AlignHCenter);
    TextStyle nameStyle = theme.bodyMedium;
    nameStyle.size = 12;
    applyTextStyle(name, nameStyle);
    // The fitter remembers the font the label has at this moment, so the style must be applied
    // first.
    new AssetNameFitter(name);
    m_name = name;
    column->addWidget(name);
    if (asset) {
        auto* money = new AmountLabel(CurrencyHelper::getAssetMoneyFormat(*asset), this);
        money->setAlignment(Qt::AlignHCenter);
        applyTextStyle(money, buildHintTextStyle());
        m_money = money;
        column->addWidget(money);
    }
    column->addStretch(1);
}

} // namespace zv
