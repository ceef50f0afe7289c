/*
 * Gives charts a timed move that drives repaints, and passes pointer and key input on to the touch
 * methods of the subclass. A subclass starts the move and draws with `progress()`, which goes from
 * 0 to 1 while the animation's steps ask for repaints. Pointer events arrive there as positions,
 * keys as item indexes.
 */
#include "ui/kit/chart/touch_chart_widget.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QVariantAnimation>

namespace zv {

TouchChartWidget::TouchChartWidget(const QString& objectName, double aspectRatio, QWidget* parent)
    : QWidget(parent), m_ratio(aspectRatio > 0 ? aspectRatio : 2)
{
    setObjectName(objectName);
    // Without tracking, Qt sends move events just while a button is held, and hovering would touch
    // nothing.
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    setMinimumHeight(60);
    m_animation = new QVariantAnimation(this);
    m_animation->setStartValue(0.0);
    m_animation->setEndValue(1.0);
    m_animation->setDuration(kAnimationMs);
    m_animation->setEasingCurve(QEasingCurve::Linear);
    connect(m_animation, &QVariantAnimation::valueChanged, this, [this] { update(); });
}

double TouchChartWidget::progress() const
{
    return isAnimating() ? m_animation->currentValue().toDouble() : 1.0;
}

bool TouchChartWidget::isAnimating() const
{
    return m_animation->state() == QAbstractAnimation::Running;
}

void TouchChartWidget::stopAnimation()
{
    m_animation->stop();
}

void TouchChartWidget::startAnimation()
{
    // Starting a running animation does nothing in Qt, so restarting from 0 needs
    // `stopAnimation()` first. That makes `progress()` 1, so a position on the way has to be read
    // before stopping.
    m_animation->start();
}

int TouchChartWidget::heightForWidth(int width) const
{
    return qMax(60, int(width / m_ratio));
}

QSize TouchChartWidget::sizeHint() const
{
    return {400, heightForWidth(400)};
}

void TouchChartWidget::mouseMoveEvent(QMouseEvent* event)
{
    touchAtPoint(event->position());
}

void TouchChartWidget::mousePressEvent(QMouseEvent* event)
{
    touchAtPoint(event->position());
}

void TouchChartWidget::leaveEvent(QEvent*)
{
    touch(-1);
}

void TouchChartWidget::keyPressEvent(QKeyEvent* event)
{
    const int n = touchableCount();
    const int current = currentTouch();
    switch (event->key()) {
    case Qt::Key_Left:
        // With five items and no touch, Left goes to 4 and Right to 0; at either end the touch
        // stays where it is.
        if (n > 0)
            touch(current < 0 ? n - 1 : qMax(0, current - 1));
        return;
    case Qt::Key_Right:
        if (n > 0)
            touch(current < 0 ? 0 : qMin(n - 1, current + 1));
        return;
    case Qt::Key_Escape:
        // Esc still closes a dialog around a chart that has no touch.
        if (current >= 0) {
            touch(-1);
            return;
        }
        break;
    default:
        break;
    }
    QWidget::keyPressEvent(event);
}

} // namespace zv
