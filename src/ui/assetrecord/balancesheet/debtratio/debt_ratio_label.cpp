#include "ui/assetrecord/balancesheet/debtratio/debt_ratio_label.h"

#include "ui/theme/colors.h"

namespace zv {

DebtRatioLabel::DebtRatioLabel(const DebtRatio& level, QWidget* parent) : BoxedText(level.title, parent)
{
    setObjectName(QStringLiteral("DebtRatioLabel"));
    const QColor color = QColor::fromRgba(level.color);
    // The look of the kit's coloured label, at the size of this label.
    m_look.background = withOpacity(color, 0.15);
    m_look.textColor = color;
    m_look.radius = 2;
    m_look.padding = QMargins(3, 1, 3, 1);
    m_look.fontSize = 14;
}

} // namespace zv
