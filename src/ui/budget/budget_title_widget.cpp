/*
 * Sets up a wrapping bold label, one size step above the medium body text, in the theme colour
 * current when it is made.
 */
#include "ui/budget/budget_title_widget.h"

#include "ui/kit/kit_styles.h"
#include "ui/theme/theme_helper.h"

namespace zv {

BudgetTitleWidget::BudgetTitleWidget(const QString& text, QWidget* parent) : PlainLabel(text, parent)
{
    setObjectName(QStringLiteral("BudgetTitleWidget"));
    setWordWrap(true);
    const ThemeData& theme = ThemeHelper::currentTheme();
    applyTextStyle(this, TextStyle{theme.bodyMedium.color, theme.bodyMedium.size + 1, QFont::Bold});
}

} // namespace zv
