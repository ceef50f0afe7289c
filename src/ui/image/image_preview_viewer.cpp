/*
 * Lays the image views side by side and slides them by one number, the fractional m_position,
 * while m_page holds the page last settled on. Drags and animation steps change only the position;
 * animateToPage ends in settle(), which changes m_page and reports it. The views let mouse events
 * through, so clicks, drags and zooming are all handled here and passed on to the current view.
 * Clicks are held back by a timer until a double click is ruled out.
 */
#include "ui/image/image_preview_viewer.h"

#include "ui/image/preview_image_view.h"

#include <QApplication>
#include <cmath>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QVariantAnimation>
#include <QWheelEvent>

namespace zv {

namespace {

/// Movement below this many pixels is still a click.
constexpr double kDragSlop = 8;
/// A swipe past this share of the width goes to the neighbour.
constexpr double kSwipeShare = 0.2;

} // namespace

ImagePreviewViewer::ImagePreviewViewer(const QList<FileItemPtr>& images, int index, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("imageViewer"));
    setFocusPolicy(Qt::StrongFocus);
    for (const FileItemPtr& item : images)
        m_pages.append(new PreviewImageView(item, this));
    m_page = m_pages.isEmpty() ? 0 : std::clamp(index, 0, pageCount() - 1);
    m_position = m_page;
    m_animation = new QVariantAnimation(this);
    m_animation->setEasingCurve(QEasingCurve::InOutCubic);
    connect(m_animation, &QVariantAnimation::valueChanged, this,
            [this](const QVariant& value) { setPosition(value.toDouble()); });
    // Qt emits finished when the animation reaches its end, not when stop() cuts it short, so an
    // interrupted move does not settle.
    connect(m_animation, &QVariantAnimation::finished, this,
            [this] { settle(qRound(m_animation->endValue().toDouble())); });
    m_tapTimer.setSingleShot(true);
    m_tapTimer.setInterval(QApplication::doubleClickInterval());
    connect(&m_tapTimer, &QTimer::timeout, this, &ImagePreviewViewer::tapped);
    placePages();
}

bool ImagePreviewViewer::isAnimating() const
{
    return m_animation->state() == QAbstractAnimation::Running;
}

void ImagePreviewViewer::animateToPage(int index, int durationMs)
{
    if (m_pages.isEmpty())
        return;
    // Lets callers step past either end: Left on the first page asks for -1 and gets 0.
    index = std::clamp(index, 0, pageCount() - 1);
    m_animation->stop();
    // qFuzzyCompare does not work against zero, so both sides are raised by one; page 0 at
    // position 0 compares 1 with 1.
    if (durationMs <= 0 || qFuzzyCompare(m_position + 1, index + 1.0)) {
        setPosition(index);
        settle(index);
        return;
    }
    m_animation->setDuration(durationMs);
    // Starting from the present position lets a move continue smoothly from a drag or an
    // interrupted animation.
    m_animation->setStartValue(m_position);
    m_animation->setEndValue(double(index));
    m_animation->start();
}

void ImagePreviewViewer::jumpToPage(int index)
{
    animateToPage(index, 0);
}

void ImagePreviewViewer::setPosition(double position)
{
    m_position = position;
    placePages();
}

void ImagePreviewViewer::settle(int index)
{
    m_position = index;
    placePages();
    // A swipe that falls back to the same page keeps its zoom and reports nothing.
    if (index == m_page)
        return;
    // The page left behind starts again at its whole size.
    if (PreviewImageView* left = currentView())
        left->setScale(PreviewImageView::kMinScale);
    // Changed after the zoom reset, since currentView() must still mean the old page there, and
    // before the signal, so that listeners read the new page.
    m_page = index;
    Q_EMIT pageChanged(index);
}

void ImagePreviewViewer::placePages()
{
    const int w = width();
    for (int i = 0; i < pageCount(); ++i) {
        const double shift = (i - m_position) * w;
        PreviewImageView* view = m_pages[i];
        // At position 1.25 pages 1 and 2 show, shifted by -0.25 and 0.75 of the width; pages 0 and
        // 3 are hidden.
        const bool visible = std::abs(i - m_position) < 1.0;
        view->setGeometry(qRound(shift), 0, w, height());
        view->setVisible(visible);
    }
}

void ImagePreviewViewer::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    placePages();
}

void ImagePreviewViewer::paintEvent(QPaintEvent*)
{
    QPainter(this).fillRect(rect(), Qt::black);
}

void ImagePreviewViewer::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    m_pressed = true;
    m_dragging = false;
    m_pressPos = event->position();
    m_lastPos = m_pressPos;
    // May be fractional when the press interrupts an animation; the drag is measured from here, so
    // the pages do not jump.
    m_pressPosition = m_position;
    m_animation->stop();
}

void ImagePreviewViewer::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_pressed)
        return;
    const QPointF pos = event->position();
    if (!m_dragging && (pos - m_pressPos).manhattanLength() < kDragSlop)
        return;
    m_dragging = true;
    // A drag soon after a click cancels that click's pending tap.
    m_tapTimer.stop();
    PreviewImageView* view = currentView();
    if (view && view->scale() > PreviewImageView::kMinScale) {
        // Panning adds the step since the last event, while paging below uses the whole distance
        // from the press.
        view->panBy(pos - m_lastPos);
    } else if (width() > 0) {
        // Dragging 250 pixels to the left in a width of 1000 takes position 1 to 1.25.
        const double position = m_pressPosition - (pos.x() - m_pressPos.x()) / width();
        setPosition(std::clamp(position, 0.0, double(std::max(0, pageCount() - 1))));
    }
    m_lastPos = pos;
}

void ImagePreviewViewer::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !m_pressed)
        return;
    m_pressed = false;
    // Swallows the release that follows a double click, which would otherwise start the timer and
    // report a tap as well.
    if (std::exchange(m_skipRelease, false))
        return;
    if (!m_dragging) {
        m_tapTimer.start();
        return;
    }
    m_dragging = false;
    // From page 1, position 1.25 has moved 0.25 and goes on to page 2, while 1.1 slides back. A
    // pan leaves the position alone and so stays on the page.
    const double moved = m_position - m_page;
    int target = m_page;
    if (moved > kSwipeShare)
        target = m_page + 1;
    else if (moved < -kSwipeShare)
        target = m_page - 1;
    animateToPage(target);
}

void ImagePreviewViewer::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    // The first click's release has already started the timer, so it must be stopped here.
    m_tapTimer.stop();
    m_pressed = true;
    m_dragging = false;
    m_skipRelease = true;
    Q_EMIT doubleTapped();
}

void ImagePreviewViewer::wheelEvent(QWheelEvent* event)
{
    PreviewImageView* view = currentView();
    const int delta = event->angleDelta().y();
    if (!view || delta == 0)
        return;
    // A wheel notch is 120 units: two notches zoom by 1.25 squared, about 1.56, and finer devices
    // give fractions of a step.
    const double steps = delta / 120.0;
    view->setScale(view->scale() * std::pow(kWheelZoomStep, steps));
    event->accept();
}

void ImagePreviewViewer::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Left:
        animateToPage(m_page - 1);
        break;
    case Qt::Key_Right:
        animateToPage(m_page + 1);
        break;
    default:
        // The base class ignores the key, so Qt offers it to the parents, as Escape needs.
        QWidget::keyPressEvent(event);
    }
}

} // namespace zv
