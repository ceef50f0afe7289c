/*
 * Maps the dark flag to a theme id and builds app bars whose title and back control override
 * whatever the given params hold.
 */
#include "ui/theme/app_theme.h"

#include "ui/theme/theme_builder.h"

namespace zv {

ThemeData AppTheme::build(bool darkMode)
{
    return ThemeBuilder::getThemeData(darkMode ? ThemeBuilder::kDarkId : ThemeBuilder::kLightId);
}

ZVAppBar* AppTheme::buildAppBar(const QString& title, ZVAppBar::Params params, QWidget* parent)
{
    params.title = title;
    params.autoLeading = true;
    return new ZVAppBar(std::move(params), parent);
}

} // namespace zv
