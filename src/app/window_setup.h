#pragma once

#include <QSize>
#include <QSizeF>

class QWidget;

namespace zv {

class AppState;

/// Sizing, look and showing of the main window.
class WindowSetup final
{
public:
    WindowSetup() = delete;

    static constexpr int kDefaultWidth = 1200;
    static constexpr int kDefaultHeight = 700;
    static constexpr int kMinWidth = 400;
    static constexpr int kMinHeight = 500;

    /// The bound the attached displays give: per axis the smallest work area
    /// (the full size where a display reports none); infinite without displays.
    static QSizeF getMonitorSize();
    /// The remembered size ("window_last_w"/"window_last_h", 1200 by 700
    /// when missing), clamped per axis to the display bound, and never
    /// below the minimum 400 by 500.
    static QSize windowSize();

    /// Sizes the window, centres it on the primary screen, sets its minimum
    /// size, title and look, installs the size memory, shows and focuses it,
    /// and keeps its look in step with the shared theme id.
    static void initWindow(QWidget* window, AppState& state);
    /// Sets the window's light or dark look from the shared theme id.
    static void refreshWindowBrightness(QWidget* window, const AppState& state);
};

} // namespace zv
