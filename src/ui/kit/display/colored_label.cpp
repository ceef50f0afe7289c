/*
 * Fills one Look at construction and hands out that same Look on every request, so the colours
 * stay as given whatever the theme.
 */
#include "ui/kit/display/colored_label.h"

namespace zv {

ColoredLabel::ColoredLabel(const QString& text, const QColor& bgColor, const QColor& textColor,
                           const QMargins& margin, int fontSize, QWidget* parent)
    : BoxedText(text, parent)
{
    m_look.background = bgColor;
    m_look.textColor = textColor;
    m_look.radius = 2;
    m_look.padding = QMargins(3, 1, 3, 1);
    m_look.margin = margin;
    m_look.fontSize = fontSize;
}

} // namespace zv
