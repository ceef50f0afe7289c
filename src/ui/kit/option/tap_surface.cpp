/*
 * Paints a row's background and turns a left press and release into its action. fill() gives the
 * settled colour, while a running blend puts its current step in m_shownFill, which painting
 * prefers. The pressed flag links press, release and leave, and drives the shade.
 */
#include "ui/kit/option/tap_surface.h"

#include "ui/theme/theme_change_watcher.h"
#include "ui/theme/theme_helper.h"

#include <QMouseEvent>
#include <QPainter>
#include <QVariantAnimation>

namespace zv {

TapSurface::TapSurface(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_TranslucentBackground);
    // A fill given from the theme (a page's or card's background) is the new
    // theme's after a change, at once: no fading between the two.
    new ThemeChangeWatcher(this, [this] {
        // Without an explicit fill there is nothing to translate, since fill() reads the current
        // theme.
        if (!m_fill)
            return;
        m_fill = followedColour(*m_fill, false);
        if (m_fillAnimation)
            m_fillAnimation->stop();
        // Stopping the animation does not emit finished(), so the blended colour has to be dropped
        // here or it would go on covering the new fill.
        m_shownFill.reset();
        update();
    });
}

void TapSurface::setFill(std::optional<QColor> color)
{
    const QColor from = fill();
    m_fill = std::move(color);
    // Compares resolved colours, so going from no fill to a colour equal to the card's starts no
    // blend.
    if (m_animates && isVisible() && from != fill()) {
        if (!m_fillAnimation) {
            m_fillAnimation = new QVariantAnimation(this);
            m_fillAnimation->setDuration(kColorAnimationMs);
            connect(m_fillAnimation, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
                m_shownFill = v.value<QColor>();
                update();
            });
            connect(m_fillAnimation, &QVariantAnimation::finished, this, [this] {
                // Hands painting back to fill(), which can follow the theme again.
                m_shownFill.reset();
                update();
            });
        }
        m_fillAnimation->stop();
        m_fillAnimation->setStartValue(from);
        m_fillAnimation->setEndValue(fill());
        m_fillAnimation->start();
    }
    update();
}

QColor TapSurface::fill() const
{
    return m_fill.value_or(ThemeHelper::currentTheme().cardColor);
}

void TapSurface::setCorners(const CornerRadii& corners)
{
    m_corners = corners;
    update();
}

void TapSurface::setBottomLine(double width)
{
    m_bottomLine = width;
    update();
}

void TapSurface::setOnTap(std::function<void()> onTap)
{
    m_onTap = std::move(onTap);
    setCursor(m_onTap ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

void TapSurface::tap()
{
    if (m_onTap)
        m_onTap();
}

void TapSurface::paintEvent(QPaintEvent*)
{
    const ThemeData& theme = ThemeHelper::currentTheme();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPainterPath shape = m_corners.path(QRectF(rect()));
    painter.fillPath(shape, m_shownFill.value_or(fill()));
    if (m_pressed) {
        QColor shade = theme.isDark() ? QColor(255, 255, 255) : QColor(0, 0, 0);
        shade.setAlphaF(0.06);
        painter.fillPath(shape, shade);
    }
    if (m_bottomLine > 0) {
        // Clipping keeps the line from sticking out past rounded bottom corners.
        painter.setClipPath(shape);
        painter.fillRect(QRectF(0, height() - m_bottomLine, width(), m_bottomLine), theme.dividerColor);
    }
}

void TapSurface::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && m_onTap) {
        m_pressed = true;
        update();
    }
    QWidget::mousePressEvent(event);
}

void TapSurface::mouseReleaseEvent(QMouseEvent* event)
{
    const bool wasPressed = m_pressed;
    m_pressed = false;
    update();
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
        // The action needs a press that began here; a release alone does nothing when a tap is
        // set. The base handler still runs afterwards, so an action that removes this widget has
        // to defer the deletion.
        if (wasPressed && m_onTap)
            m_onTap();
        else if (!m_onTap)
            clickedWithoutTap();
    }
    QWidget::mouseReleaseEvent(event);
}

void TapSurface::leaveEvent(QEvent* event)
{
    if (m_pressed) {
        m_pressed = false;
        update();
    }
    QWidget::leaveEvent(event);
}

} // namespace zv
