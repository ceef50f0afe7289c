#pragma once

#include <QEasingCurve>

class QPropertyAnimation;
class QWidget;

namespace zv {

/// The slide animations of panels that drop down from above or rise from
/// below onto their place. Each moves the panel's position from one panel
/// height away to where it stands when the animation is built, with an
/// ease-in-out curve; run it backward to slide the panel away. The panel
/// owns the animation.
class AnimationUtils final
{
public:
    AnimationUtils() = delete;

    static constexpr int kDefaultDurationMs = 250;

    /// From one panel height above its place.
    static QPropertyAnimation* buildDropDownPanelAnim(QWidget* panel, int durationMs = kDefaultDurationMs);
    /// From one panel height below its place.
    static QPropertyAnimation* buildBottomUpPanelAnim(QWidget* panel, int durationMs = kDefaultDurationMs);

    /// The standard ease-in-out: the cubic Bézier (0.42, 0), (0.58, 1).
    static QEasingCurve easeInOut();
};

} // namespace zv
