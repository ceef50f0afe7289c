#include "ui/asset/assettype/asset_type_item_widget.h"

#include "ui/asset/asset_icon_widget.h"
#include "ui/kit/elided_label.h"
#include "ui/kit/kit_styles.h"
#include "ui/theme/theme_helper.h"

#include <QVBoxLayout>

#include <algorithm>

namespace zv {

AssetTypeItemWidget::AssetTypeItemWidget(const AssetType& type, QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("AssetTypeItemWidget"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* column = new QVBoxLayout(this);
    // The name may use the tile's whole width: a narrow dialog leaves it
    // little more than a word.
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    column->addStretch(1);
    auto* icon = new AssetIconWidget(type.icon.value_or(QString()), QString(), this);
    icon->setKind(type.type.value_or(0), type.stype.value_or(0), AssetIconWidget::colorOf(type.c));
    column->addWidget(icon, 0, Qt::AlignHCenter);
    auto* name = new ElidedLabel(displayName(type), this);
    name->setObjectName(QStringLiteral("assetTypeName"));
    name->setAlignment(Qt::AlignHCenter);
    applyTextStyle(name, ThemeHelper::currentTheme().bodySmall);
    name->setShrinkToFit(true);
    m_name = name;
    column->addWidget(name);
    column->addStretch(1);
}

void AssetTypeItemWidget::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // More lines of the name only where the tile holds them under the icon.
    const int lineHeight = QFontMetrics(m_name->font()).lineSpacing();
    const int room = height() - AssetIconWidget::kSize - layout()->spacing();
    const int lines = std::clamp(room / std::max(1, lineHeight), 1, kMaxNameLines);
    if (m_name->maxLines() != lines)
        m_name->setMaxLines(lines);
}

QString AssetTypeItemWidget::displayName(const AssetType& type)
{
    return type.name && !type.name->isEmpty() ? *type.name : QStringLiteral("Error");
}

} // namespace zv
