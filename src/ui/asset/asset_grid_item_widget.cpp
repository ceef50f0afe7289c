#include "ui/asset/asset_grid_item_widget.h"

#include "i18n/s.h"
#include "net/currency_helper.h"
#include "ui/asset/asset_icon_widget.h"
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
    column->addStretch(1);
    auto* icon = asset ? AssetIconWidget::forAsset(*asset, this)
                       : new AssetIconWidget(QString(), QString::fromLatin1(kNoneIcon), this);
    column->addWidget(icon, 0, Qt::AlignHCenter);
    column->addSpacing(4);

    auto* name = new ElidedLabel(asset ? asset->name : S::choose_asset_none(), this);
    name->setAlignment(Qt::AlignHCenter);
    TextStyle nameStyle = theme.bodyMedium;
    nameStyle.size = 12;
    applyTextStyle(name, nameStyle);
    name->setShrinkToFit(true);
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

void AssetGridItemWidget::resizeEvent(QResizeEvent* event)
{
    TapSurface::resizeEvent(event);
    // Two lines of the name only where the cell holds them with the icon
    // and the balance.
    const QMargins margins = layout()->contentsMargins();
    const int lineHeight = QFontMetrics(m_name->font()).lineSpacing();
    const int money = m_money ? m_money->sizeHint().height() : 0;
    const int room = height() - margins.top() - margins.bottom() - AssetIconWidget::kSize - 4 - money;
    const int lines = room >= 2 * lineHeight ? 2 : 1;
    if (m_name->maxLines() != lines)
        m_name->setMaxLines(lines);
}

} // namespace zv
