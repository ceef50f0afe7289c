#pragma once

#include "ui/theme/theme_data.h"

#include <QPair>
#include <QString>
#include <functional>

class QWidget;

namespace zv {

/// The theme choice: the device-wide "theme_id" ("" follows the platform,
/// "white" light, "dblack" dark), the pair of themes an id stands for, and
/// the theme applied to the application now.
class ThemeHelper final
{
public:
    ThemeHelper() = delete;

    static QString getThemeId();
    /// Stores the id (an empty one removes it); the caller then sets the
    /// shared theme id.
    static void setTheme(const QString& id);
    /// The first theme is shown on a light platform, the second on a dark
    /// one: "dblack" dark/dark, "white" light/light, anything else the
    /// platform's brightness at this moment, then dark.
    static QPair<ThemeData, ThemeData> getTheme(const QString& id);
    /// Whether an id shows the dark theme now.
    static bool isDarkId(const QString& id);

    /// Whether the platform is dark. Qt 6.4 has no colour-scheme query, so
    /// this reads the brightness of the platform's window colour as it was
    /// before the application applied a theme. Tests replace it.
    static std::function<bool()> platformIsDark;
    static void resetPlatformIsDark();

    /// Applies the theme to the whole application: palette, font, style sheet.
    static void applyTheme(const ThemeData& theme);
    /// The theme applied last; the light theme before any.
    static const ThemeData& currentTheme();
};

/// Whether the theme in use is dark.
bool isDarkTheme(const QWidget* context = nullptr);

} // namespace zv
