#pragma once

#include <QSizeF>

class QWindow;

namespace zv {

/// Size classes of the application window, by its size in logical pixels.
/// Every view asks with the size of its top-level window (not the space it
/// is given), so all views of one window agree on the class.
///
/// Width classes: desktop from 1100, tablet from 500 (small tablet below
/// 768), phone below 500 (small phone up to 375). `isMobile` looks at the
/// shorter side instead, so a wide but low window can be desktop and mobile.
class Responsive final
{
public:
    Responsive() = delete;

    static constexpr double kDesktopMinWidth = 1100;
    static constexpr double kTabletMinWidth = 500;
    static constexpr double kSmallTabletMaxWidth = 768; // exclusive
    static constexpr double kSmallPhoneMaxWidth = 375;  // inclusive
    static constexpr double kMobileMaxShortSide = 500;  // exclusive

    static bool isDesktop(const QSizeF& window);
    static bool isTablet(const QSizeF& window);
    static bool isSmallTablet(const QSizeF& window);
    static bool isSmallPhone(const QSizeF& window);
    /// The shorter side is below 500.
    static bool isMobile(const QSizeF& window);
    /// Wider than high.
    static bool isLandscape(const QSizeF& window);

    /// Share of a list row's width taken by the swipe action pane.
    static double getItemSlideRatio(const QSizeF& window);
    /// The same for asset rows; `hidden` is whether the asset is hidden.
    static double getAssetItemSlideRatio(const QSizeF& window, bool hidden);

    /// The device pixel ratio: the first positive ratio reported is kept for
    /// the rest of the process (so moving the window to another display does
    /// not change it). Answers 1 while no positive ratio was reported.
    static double devicePixelRatio(double reported);
    static double devicePixelRatio(const QWindow* window);
};

} // namespace zv
