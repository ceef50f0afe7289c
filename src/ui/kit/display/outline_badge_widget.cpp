/*
 * Fills m_look once, with `color` for both text and outline; look() returns that copy whenever the
 * base asks.
 */
#include "ui/kit/display/outline_badge_widget.h"

namespace zv {

OutlineBadgeWidget::OutlineBadgeWidget(const QString& text, const QColor& color, QWidget* parent)
    : BoxedText(text, parent)
{
    m_look.textColor = color;
    m_look.outline = color;
    m_look.outlineWidth = 0.5;
    m_look.radius = 2;
    m_look.padding = QMargins(2, 1, 2, 1);
    m_look.fontSize = 10;
    m_look.elide = true;
}

} // namespace zv
