#pragma once

#include "ui/kit/zv_app_bar.h"
#include "ui/theme/theme_data.h"

namespace zv {

/// The application's light or dark theme.
class AppTheme final
{
public:
    AppTheme() = delete;

    /// The dark theme when darkMode is true, else the light one.
    static ThemeData build(bool darkMode = false);
    /// A `ZVAppBar` with the title and the other values of `params`, the
    /// back control shown whenever the page can go back.
    static ZVAppBar* buildAppBar(const QString& title, ZVAppBar::Params params = {},
                                 QWidget* parent = nullptr);
};

} // namespace zv
