#pragma once

#include <QList>
#include <QSize>
#include <QString>
#include <QWidget>
#include <functional>
#include <memory>

namespace zv::test {

/// What a screenshot case is rendered for.
struct ScreenshotContext
{
    QSize size{};
    /// "zh" or "en"; the texts are already loaded in it when the case builds.
    QString language{};
};

/// One named screenshot: `build` makes the top-level widget (a window, a
/// page, a host with a page stack); the runner sizes it, shows it offscreen
/// and, once it is shown, calls `afterShown` (to open a sheet, scroll, fill
/// data) before it takes the picture.
struct ScreenshotCase
{
    QString name{};
    std::function<std::unique_ptr<QWidget>(const ScreenshotContext&)> build{};
    std::function<void(QWidget* window, const ScreenshotContext&)> afterShown{};
    /// The window widths the case is drawn at; empty for all three. A frame
    /// the application only shows on wide windows is drawn only there.
    QList<int> widths{};
    /// Waits, after a change of theme, for what the case draws out of the
    /// window's own event loop (a web page's content) to show the new theme.
    std::function<void(QWidget* window)> afterThemeChange{};
};

/// The cases of the screenshot test. Each case file registers its cases at
/// start-up with ZV_SCREENSHOT_CASE; no shared table is edited.
class ScreenshotRegistry final
{
public:
    ScreenshotRegistry() = delete;

    /// Always true, so that a registration can initialise a static.
    static bool add(ScreenshotCase screenshotCase);
    static const QList<ScreenshotCase>& cases();
};

} // namespace zv::test

#define ZV_SCREENSHOT_CONCAT_INNER(a, b) a##b
#define ZV_SCREENSHOT_CONCAT(a, b) ZV_SCREENSHOT_CONCAT_INNER(a, b)
/// Registers a case: ZV_SCREENSHOT_CASE({"name", buildFunction, optionalAfterShown});
#define ZV_SCREENSHOT_CASE(...)                                                                              \
    [[maybe_unused]] static const bool ZV_SCREENSHOT_CONCAT(zvScreenshotCase_, __LINE__) =                   \
        ::zv::test::ScreenshotRegistry::add(__VA_ARGS__)
