#pragma once

#include "ui/theme/theme_data.h"

namespace zv {

/// The application's light or dark theme.
class AppTheme final
{
public:
    AppTheme() = delete;

    /// The dark theme when darkMode is true, else the light one.
    static ThemeData build(bool darkMode = false);
};

} // namespace zv
