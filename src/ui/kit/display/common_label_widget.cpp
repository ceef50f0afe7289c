/*
 * Builds the Look afresh on each call, so the fallback background comes from the theme current at
 * that moment, while a colour given at construction stays fixed.
 */
#include "ui/kit/display/common_label_widget.h"

#include "ui/theme/theme_helper.h"

namespace zv {

CommonLabelWidget::CommonLabelWidget(const QString& text, std::optional<QColor> color, QWidget* parent)
    : BoxedText(text, parent), m_color(std::move(color))
{
}

BoxedText::Look CommonLabelWidget::look() const
{
    Look l;
    if (m_color) {
        l.background = *m_color;
    } else {
        l.background = ThemeHelper::currentTheme().bodySmall.color;
        // Scales the alpha the theme colour already has: 0.5 becomes 0.35.
        l.background.setAlphaF(l.background.alphaF() * 0.7);
    }
    l.textColor = Qt::white;
    l.radius = 2;
    l.padding = QMargins(2, 1, 2, 1);
    l.fontSize = 10;
    l.elide = true;
    return l;
}

} // namespace zv
