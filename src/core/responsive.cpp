/*
 * Sorts window sizes into classes by fixed limits and derives the swipe ratios from them. The
 * classes depend only on the size passed in; the pixel ratio is the one value kept between calls.
 */
#include "core/responsive.h"

#include <QWindow>
#include <algorithm>

namespace zv {

namespace {
// Not positive means that no ratio has been kept yet.
double g_devicePixelRatio = -1;
} // namespace

bool Responsive::isDesktop(const QSizeF& window)
{
    return window.width() >= kDesktopMinWidth;
}

bool Responsive::isTablet(const QSizeF& window)
{
    return window.width() >= kTabletMinWidth && window.width() < kDesktopMinWidth;
}

bool Responsive::isSmallTablet(const QSizeF& window)
{
    // Overlaps with isTablet: a width of 600 is both, so callers that tell them apart must test
    // this one first.
    return window.width() >= kTabletMinWidth && window.width() < kSmallTabletMaxWidth;
}

bool Responsive::isSmallPhone(const QSizeF& window)
{
    return window.width() <= kSmallPhoneMaxWidth;
}

bool Responsive::isMobile(const QSizeF& window)
{
    return std::min(window.width(), window.height()) < kMobileMaxShortSide;
}

bool Responsive::isLandscape(const QSizeF& window)
{
    return window.width() > window.height();
}

double Responsive::getItemSlideRatio(const QSizeF& window)
{
    return isMobile(window) ? 0.7 : 0.5;
}

double Responsive::getAssetItemSlideRatio(const QSizeF& window, bool hidden)
{
    if (!isMobile(window))
        return 0.5;
    return hidden ? 0.85 : 0.7;
}

double Responsive::devicePixelRatio(double reported)
{
    if (g_devicePixelRatio > 0)
        return g_devicePixelRatio;
    // After a first report of 2.0, a later 1.5 still answers 2.0.
    if (reported > 0) {
        g_devicePixelRatio = reported;
        return reported;
    }
    return 1.0;
}

double Responsive::devicePixelRatio(const QWindow* window)
{
    // A null window reports 0, which is not kept, so a later real window can still set the ratio.
    return devicePixelRatio(window ? window->devicePixelRatio() : 0.0);
}

} // namespace zv
