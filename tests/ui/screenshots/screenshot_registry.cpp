/*
 * Holds the registered screenshot cases in one function-local list, built on first use, so
 * registrations during static initialisation find it ready.
 */
#include "screenshots/screenshot_registry.h"

namespace zv::test {

namespace {
QList<ScreenshotCase>& registry()
{
    static QList<ScreenshotCase> cases;
    return cases;
}
} // namespace

bool ScreenshotRegistry::add(ScreenshotCase screenshotCase)
{
    registry().append(std::move(screenshotCase));
    return true;
}

const QList<ScreenshotCase>& ScreenshotRegistry::cases()
{
    return registry();
}

} // namespace zv::test
