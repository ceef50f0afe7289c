/*
 * Draws a three-quarter arc whose start angle is driven by a looping animation. Each new animation
 * value stores the angle and asks for a repaint. The animation runs from show to hide, so a hidden
 * indicator causes no repaints.
 */
#include "ui/kit/activity_indicator.h"

#include "ui/theme/theme_helper.h"

#include <QPainter>
#include <QVariantAnimation>

namespace zv {

ActivityIndicator::ActivityIndicator(int size, const QColor& color, QWidget* parent)
    : QWidget(parent), m_size(size), m_color(color)
{
    setObjectName(QStringLiteral("ActivityIndicator"));
    setFixedSize(size, size);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    m_spin = new QVariantAnimation(this);
    m_spin->setStartValue(0.0);
    m_spin->setEndValue(360.0);
    m_spin->setDuration(1000);
    // A count of -1 loops until stopped.
    m_spin->setLoopCount(-1);
    connect(m_spin, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        m_angle = v.toDouble();
        update();
    });
}

void ActivityIndicator::setColor(const QColor& color)
{
    m_color = color;
    update();
}

QColor ActivityIndicator::color() const
{
    // Resolved at each paint, so the fallback follows the current theme.
    return m_color.isValid() ? m_color : ThemeHelper::currentTheme().scheme.secondary;
}

void ActivityIndicator::setStrokeWidth(double width)
{
    m_stroke = width;
    update();
}

void ActivityIndicator::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(color(), m_stroke, Qt::SolidLine, Qt::RoundCap));
    // Half the pen lies outside the arc's box; a stroke of 2 gives an inset of 2.
    const double inset = m_stroke / 2 + 1;
    const QRectF box = QRectF(rect()).adjusted(inset, inset, -inset, -inset);
    // Angles are in sixteenths of a degree and positive is counter-clockwise: 90 becomes -1440, a
    // clockwise turn.
    p.drawArc(box, int(-m_angle * 16), 270 * 16);
}

void ActivityIndicator::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    m_spin->start();
}

void ActivityIndicator::hideEvent(QHideEvent* event)
{
    m_spin->stop();
    QWidget::hideEvent(event);
}

} // namespace zv
