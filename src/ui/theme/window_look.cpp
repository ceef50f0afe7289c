/*
 * Gives a window the palette of the light or dark theme, through one shared look that can be
 * swapped at run time.
 */
#include "ui/theme/window_look.h"

#include "ui/theme/app_theme.h"

#include <QWidget>

namespace zv {

namespace {

class SystemWindowLook final : public WindowLook
{
public:
    void setBrightness(QWidget* window, bool dark) override
    {
        if (!window)
            return;
        window->setPalette(AppTheme::build(dark).palette);
        window->setProperty("zvDarkLook", dark);
    }
};

WindowLook* g_look = nullptr;

} // namespace

WindowLook& WindowLook::instance()
{
    static SystemWindowLook system;
    // Checked on each call, so a swap takes effect at once.
    return g_look ? *g_look : system;
}

void WindowLook::setInstance(WindowLook* look)
{
    g_look = look;
}

} // namespace zv
