/*
 * Fills in a fixed look once, in the constructor, so look() only has to hand the stored values
 * back.
 */
#include "ui/kit/display/status_badge_widget.h"

namespace zv {

StatusBadgeWidget::StatusBadgeWidget(const QString& text, const QColor& color, QWidget* parent)
    : BoxedText(QLatin1Char(' ') + text + QLatin1Char(' '), parent)
{
    m_look.background = color;
    m_look.textColor = Qt::white;
    m_look.radius = 24;
    m_look.padding = QMargins(8, 4, 8, 4);
    m_look.fontSize = 12;
}

} // namespace zv
