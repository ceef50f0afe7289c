#include "ui/asset/assettype/asset_type_item_widget.h"

#include "ui/asset/asset_icon_widget.h"
#include "ui/kit/elided_label.h"
#include "ui/kit/kit_styles.h"
#include "ui/theme/theme_helper.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QTextLayout>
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
    name->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    applyTextStyle(name, ThemeHelper::currentTheme().bodySmall);
    name->setShrinkToFit(true);
    name->setBalancedLines(true);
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
    // The name's room, not its text, sets the height under the icon: a
    // name of three lines beside names of one no longer lifts its icon.
    m_name->setFixedHeight(lines * lineHeight);
}

int AssetTypeItemWidget::nameLines(const QString& name, const QFont& font, int width)
{
    // The sizes the label shrinks through (ElidedLabel: to 3/4, 9 px at the least).
    const int start = QFontInfo(font).pixelSize();
    const int floor = std::max(9, (start * 3 + 3) / 4);
    int fewest = kMaxNameLines;
    QFont sized = font;
    for (int px = start; px >= std::min(start, floor); --px) {
        sized.setPixelSize(px);
        // Broken between words only, as the label breaks it: a word wider
        // than the tile does not fit at this size.
        QTextLayout layout(name, sized);
        QTextOption option;
        option.setWrapMode(QTextOption::WordWrap);
        layout.setTextOption(option);
        int lines = 0;
        bool fits = true;
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(width);
            fits = fits && line.naturalTextWidth() <= width;
            ++lines;
        }
        layout.endLayout();
        if (fits)
            fewest = std::min(fewest, lines);
    }
    return std::max(1, fewest);
}

QString AssetTypeItemWidget::displayName(const AssetType& type)
{
    return type.name && !type.name->isEmpty() ? *type.name : QStringLiteral("Error");
}

} // namespace zv
