#include "ui/kit/display/zv_label_widget.h"

#include "ui/theme/font_configs.h"
#include "ui/theme/theme_helper.h"

namespace zv {

ZVLabelWidget::ZVLabelWidget(const QString& text, int rightMargin, bool normalSize, QWidget* parent)
    : BoxedText(text, parent), m_rightMargin(rightMargin), m_normalSize(normalSize)
{
}

BoxedText::Look ZVLabelWidget::look() const
{
    const ThemeData& theme = ThemeHelper::currentTheme();
    Look l;
    l.textColor = theme.hintColor;
    l.background = theme.hintColor;
    l.background.setAlphaF(theme.hintColor.alphaF() * 0.2);
    l.radius = 2;
    l.padding = QMargins(2, 0, 2, 0);
    l.margin = QMargins(0, 0, m_rightMargin, 0);
    l.fontSize = m_normalSize ? theme.bodyMedium.size : FontConfigs::TextTiny;
    // A tag is the value of its row: squeezed, it wraps rather than being cut.
    l.wrap = true;
    return l;
}

} // namespace zv
