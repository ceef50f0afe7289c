#pragma once

#include "ui/theme/theme_data.h"

namespace zv {

/// Builds the light and dark themes from one recipe.
class ThemeBuilder final
{
public:
    ThemeBuilder() = delete;

    static constexpr int kDarkId = -1;
    static constexpr int kLightId = 0;

    static ColorScheme lightScheme();
    static ColorScheme darkScheme();
    /// -1 the dark theme; 0 and any other id the light theme.
    static ThemeData getThemeData(int id);

private:
    static ThemeData buildThemeData(const ColorScheme& scheme, int id);
    static QPalette buildPalette(const ThemeData& t);
    static QString buildStyleSheet(const ThemeData& t);
};

} // namespace zv
