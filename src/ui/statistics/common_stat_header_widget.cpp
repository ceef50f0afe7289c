/*
 * Sets up a centred, wrapping label that borrows colour and size from the theme's large body style
 * but forces the weight to bold.
 */
#include "ui/statistics/common_stat_header_widget.h"

#include "ui/kit/kit_styles.h"
#include "ui/theme/theme_helper.h"

namespace zv {

CommonStatHeaderWidget::CommonStatHeaderWidget(const QString& title, QWidget* parent) : QLabel(title, parent)
{
    setObjectName(QStringLiteral("CommonStatHeaderWidget"));
    setAlignment(Qt::AlignCenter);
    setWordWrap(true);
    const ThemeData& theme = ThemeHelper::currentTheme();
    applyTextStyle(this, TextStyle{theme.bodyLarge.color, theme.bodyLarge.size, QFont::Bold});
}

} // namespace zv
