/*
 * Builds, without starting them, position animations that bring a panel to its place from one
 * panel height away.
 */
#include "ui/kit/display/animation_utils.h"

#include <QPropertyAnimation>
#include <QWidget>

namespace zv {

namespace {

QPropertyAnimation* slide(QWidget* panel, int durationMs, int direction)
{
    auto* anim = new QPropertyAnimation(panel, "pos", panel);
    // Place and height are read now, so the panel must be laid out first: at y 0 and 300 tall,
    // direction -1 starts it at -300.
    const QPoint place = panel->pos();
    anim->setStartValue(place + QPoint(0, direction * panel->height()));
    anim->setEndValue(place);
    anim->setDuration(durationMs);
    anim->setEasingCurve(AnimationUtils::easeInOut());
    return anim;
}

} // namespace

QPropertyAnimation* AnimationUtils::buildDropDownPanelAnim(QWidget* panel, int durationMs)
{
    return slide(panel, durationMs, -1);
}

QPropertyAnimation* AnimationUtils::buildBottomUpPanelAnim(QWidget* panel, int durationMs)
{
    return slide(panel, durationMs, 1);
}

QEasingCurve AnimationUtils::easeInOut()
{
    QEasingCurve curve(QEasingCurve::BezierSpline);
    // The last point is the segment's end; an easing curve has to finish at 1, 1.
    curve.addCubicBezierSegment(QPointF(0.42, 0), QPointF(0.58, 1), QPointF(1, 1));
    return curve;
}

} // namespace zv
