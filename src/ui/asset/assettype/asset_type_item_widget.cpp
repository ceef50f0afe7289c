#include "ui/asset/assettype/asset_type_item_widget.h"

#include "ui/asset/asset_icon_widget.h"
#include "ui/asset/asset_name_fitter.h"
#include "ui/kit/elided_label.h"
#include "ui/kit/kit_styles.h"
#include "ui/theme/theme_helper.h"

#include <QVBoxLayout>

namespace zv {

AssetTypeItemWidget::AssetTypeItemWidget(const AssetType& type, QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("AssetTypeItemWidget"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(2, 0, 2, 0);
    column->setSpacing(4);
    column->addStretch(1);
    column->addWidget(new AssetIconWidget(type.icon.value_or(QString()), QString(), this), 0,
                      Qt::AlignHCenter);
    m_name = new ElidedLabel(displayName(type), this);
    m_name->setObjectName(QStringLiteral("assetTypeName"));
    m_name->setAlignment(Qt::AlignHCenter);
    applyTextStyle(m_name, ThemeHelper::currentTheme().bodySmall);
    new AssetNameFitter(m_name);
    column->addWidget(m_name);
    column->addStretch(1);
}

QString AssetTypeItemWidget::displayName(const AssetType& type)
{
    return type.name && !type.name->isEmpty() ? *type.name : QStringLiteral("Error");
}

} // namespace zv
