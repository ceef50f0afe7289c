/*
 * Draws the kit's dialogs over a plain backdrop: confirm code, simple choice, loading and a link
 * that could not be opened. Each step opens its dialog on the top widget of the window with fixed
 * content and, where a callback is given, one that does nothing.
 */
#include "i18n/s.h"
#include "screenshots/screenshot_host.h"
#include "screenshots/screenshot_registry.h"
#include "ui/kit/base_page.h"
#include "ui/kit/confirm_code_dialog.h"
#include "ui/kit/outside_link.h"
#include "ui/kit/simple_choice_dialog.h"
#include "ui/kit/zelvik_dialog.h"


using namespace zv;
using namespace zv::test;

namespace {

void showCodeDialog(QWidget* window, const ScreenshotContext&)
{
    // The fixed code keeps the picture the same on each run. It must be in place before the dialog
    // opens, and the empty source afterwards stops it from reaching later dialogs.
    setConfirmCodeSource([] { return 7305; });
    showConfirmCodeDialog(hostTop(window), [] {});
    setConfirmCodeSource({});
}

void showChoiceDialog(QWidget* window, const ScreenshotContext&)
{
    showSimpleChoiceDialog(hostTop(window), S::common_setting(), S::weekly_stat_title_setting(),
                           {{S::spend(), {}, {}}, {S::income(), {}, {}}, {S::balance(), {}, {}}});
}

void showLinkNotOpened(QWidget* window, const ScreenshotContext&)
{
    OutsideLink::showNotOpened(hostTop(window), QStringLiteral("https://help.zelvik.com/guide/index.html"));
}

void showLoading(QWidget* window, const ScreenshotContext&)
{
    showLoadingDialog(hostTop(window), {}, false);
}

} // namespace

ZV_SCREENSHOT_CASE({QStringLiteral("kit_confirm_code_dialog"), hostBackdrop, showCodeDialog});
ZV_SCREENSHOT_CASE({QStringLiteral("kit_simple_choice_dialog"), hostBackdrop, showChoiceDialog});
ZV_SCREENSHOT_CASE({QStringLiteral("kit_loading_dialog"), hostBackdrop, showLoading});
ZV_SCREENSHOT_CASE({QStringLiteral("kit_link_not_opened_dialog"), hostBackdrop, showLinkNotOpened});
