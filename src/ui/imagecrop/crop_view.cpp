/*
 * Keeps the crop as two values, the image point under the frame's centre and a zoom factor, and
 * derives everything else from them and the current widget size. Dragging and zooming change one
 * of the two, then clamp the centre and repaint. `area()` turns the same state into fractions of
 * the image, so the result does not depend on the size of the view.
 */
#include "ui/imagecrop/crop_view.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

namespace zv {

CropView::CropView(const QImage& image, double aspectRatio, QWidget* parent)
    : QWidget(parent), m_image(image), m_aspect(aspectRatio > 0 ? aspectRatio : 1.0),
      m_centre(image.width() / 2.0, image.height() / 2.0)
{
    setObjectName(QStringLiteral("CropView"));
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::OpenHandCursor);
}

// Tries the full width first and falls back to the full height when that is too tall. In a 360 by
// 360 view the room is 328 by 328: an aspect of 2 gives 328 by 164, while an aspect of 0.5 would
// need a height of 656 and so becomes 164 by 328.
QRectF CropView::frameRect() const
{
    const QRectF room = QRectF(rect()).adjusted(kFrameMargin, kFrameMargin, -kFrameMargin, -kFrameMargin);
    if (room.width() <= 0 || room.height() <= 0)
        return QRectF();
    double w = room.width();
    double h = w / m_aspect;
    if (h > room.height()) {
        h = room.height();
        w = h * m_aspect;
    }
    return QRectF(room.center().x() - w / 2, room.center().y() - h / 2, w, h);
}

double CropView::baseScale() const
{
    const QRectF frame = frameRect();
    if (frame.isEmpty() || m_image.isNull())
        return 0;
    // The larger ratio makes the image cover the frame in both directions; the smaller would leave
    // a gap. For a 1000 by 500 image and a 328 by 328 frame the ratios are 0.328 and 0.656, so
    // 0.656 is used. Zero means there is nothing to show, and callers must check for it before
    // dividing.
    return std::max(frame.width() / m_image.width(), frame.height() / m_image.height());
}

std::optional<QRectF> CropView::area() const
{
    const double s = viewScale();
    // A view not on screen yet has no real size, whatever its geometry says.
    if (s <= 0 || !isVisible())
        return std::nullopt;
    const QRectF frame = frameRect();
    const double w = frame.width() / s;
    const double h = frame.height() / s;
    const QRectF pixels(m_centre.x() - w / 2, m_centre.y() - h / 2, w, h);
    const QRectF fractions(pixels.x() / m_image.width(), pixels.y() / m_image.height(),
                           pixels.width() / m_image.width(), pixels.height() / m_image.height());
    // Trims what rounding may push past the edges. With the 1000 by 500 image centred at zoom 1,
    // the frame spans 500 by 500 image pixels from x 250, which gives x 0.25, y 0, width 0.5,
    // height 1.
    return fractions.intersected(QRectF(0, 0, 1, 1));
}

double CropView::scale() const
{
    const std::optional<QRectF> a = area();
    return a ? std::max(a->width(), a->height()) : 0.0;
}

void CropView::clampCentre()
{
    const double s = viewScale();
    if (s <= 0)
        return;
    const QRectF frame = frameRect();
    // Half the visible span, capped at half the image. Without the cap, rounding could make the
    // lower bound exceed the upper one, which `std::clamp` does not allow.
    const double halfW = std::min(frame.width() / s / 2, m_image.width() / 2.0);
    const double halfH = std::min(frame.height() / s / 2, m_image.height() / 2.0);
    m_centre.setX(std::clamp(m_centre.x(), halfW, m_image.width() - halfW));
    m_centre.setY(std::clamp(m_centre.y(), halfH, m_image.height() - halfH));
}

void CropView::zoomBy(double factor)
{
    m_zoom = std::clamp(m_zoom * factor, 1.0, kMaxZoom);
    // Zooming out widens the visible span, so a centre that was valid near an edge may have to
    // move inwards.
    clampCentre();
    update();
}

void CropView::dragBy(const QPointF& offset)
{
    const double s = viewScale();
    if (s <= 0)
        return;
    // The image follows the pointer, so the point under the frame moves the opposite way, hence
    // the minus. Dividing by the scale turns view pixels into image pixels.
    m_centre -= offset / s;
    clampCentre();
    update();
}

void CropView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    clampCentre();
}

void CropView::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), Qt::black);
    const double s = viewScale();
    if (s <= 0)
        return;
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF frame = frameRect();
    const QPointF origin = frame.center() - m_centre * s;
    p.drawImage(QRectF(origin, QSizeF(m_image.width() * s, m_image.height() * s)), m_image);

    // A painter path fills by the odd-even rule by default, so the frame, lying inside the outer
    // rectangle, is left out and only the surroundings are darkened.
    QPainterPath outside;
    outside.addRect(rect());
    outside.addRect(frame);
    p.fillPath(outside, QColor(0, 0, 0, 150));
    p.setPen(QPen(Qt::white, 1.5));
    p.drawRect(frame);
    if (m_dragging) {
        p.setPen(QPen(QColor(255, 255, 255, 160), 1));
        for (int i = 1; i < 3; ++i) {
            const double x = frame.left() + frame.width() * i / 3;
            const double y = frame.top() + frame.height() * i / 3;
            p.drawLine(QPointF(x, frame.top()), QPointF(x, frame.bottom()));
            p.drawLine(QPointF(frame.left(), y), QPointF(frame.right(), y));
        }
    }
}

void CropView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return QWidget::mousePressEvent(event);
    m_dragging = true;
    m_lastPos = event->position();
    setCursor(Qt::ClosedHandCursor);
    update();
}

void CropView::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_dragging)
        return QWidget::mouseMoveEvent(event);
    dragBy(event->position() - m_lastPos);
    m_lastPos = event->position();
}

void CropView::mouseReleaseEvent(QMouseEvent* event)
{
    if (!m_dragging)
        return QWidget::mouseReleaseEvent(event);
    m_dragging = false;
    setCursor(Qt::OpenHandCursor);
    update();
}

void CropView::wheelEvent(QWheelEvent* event)
{
    // A usual wheel notch reports 120, so two notches zoom by 1.1 squared, or 1.21. Finer devices
    // send smaller deltas and get a matching fraction of a step.
    const double steps = event->angleDelta().y() / 120.0;
    if (steps != 0)
        zoomBy(std::pow(1.1, steps));
    event->accept();
}

void CropView::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Plus:
    case Qt::Key_Equal:
        zoomBy(1.1);
        return;
    case Qt::Key_Minus:
        zoomBy(1 / 1.1);
        return;
    default:
        QWidget::keyPressEvent(event);
    }
}

} // namespace zv
