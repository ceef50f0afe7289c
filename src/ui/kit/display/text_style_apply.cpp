/*
 * Gives a widget the font of a text style and, when the style has a valid colour, its text colour.
 */
#include "ui/kit/display/text_style_apply.h"

#include "ui/theme/font_configs.h"
#include "ui/theme/theme_data.h"

#include <QWidget>

namespace zv {

void applyTextStyle(QWidget* widget, const TextStyle& style)
{
    QFont font = FontConfigs::font(style.size);
    font.setWeight(QFont::Weight(style.weight));
    widget->setFont(font);
    if (!style.color.isValid())
        return;
    QPalette palette = widget->palette();
    // The Disabled group is left alone, so a disabled widget keeps its own text colour.
    for (auto group : {QPalette::Active, QPalette::Inactive}) {
        palette.setColor(group, QPalette::WindowText, style.color);
        palette.setColor(group, QPalette::Text, style.color);
    }
    widget->setPalette(palette);
}

} // namespace zv
