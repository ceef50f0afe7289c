#include "app/main_window.h"
#include "core/app_state.h"
#include "screenshots/screenshot_registry.h"

using namespace zv;
using namespace zv::test;

namespace {

std::unique_ptr<QWidget> buildMainWindow(const ScreenshotContext& context)
{
    // The window keeps a reference to the state: it must outlive every window.
    static AppState state;
    state.setLanguage(context.language);
    return std::make_unique<MainWindow>(state);
}

} // namespace

ZV_SCREENSHOT_CASE({QStringLiteral("main_window"), buildMainWindow, {}});
