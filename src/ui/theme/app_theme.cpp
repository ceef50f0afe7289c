#include "ui/theme/app_theme.h"

#include "ui/theme/theme_builder.h"

namespace zv {

ThemeData AppTheme::build(bool darkMode)
{
    return ThemeBuilder::getThemeData(darkMode ? ThemeBuilder::kDarkId : ThemeBuilder::kLightId);
}

} // namespace zv
