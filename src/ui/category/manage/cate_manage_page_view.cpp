/*
 * Lays pages side by side and shows the part around one fractional position. Jumps, glide steps,
 * resizes and added pages all end in `place()`, which derives every page's geometry from that
 * position. A swipe only emits a request and leaves the position alone.
 */
#include "ui/category/manage/cate_manage_page_view.h"

#include <QEasingCurve>
#include <QResizeEvent>
#include <QVariantAnimation>
#include <QWheelEvent>
#include <cmath>

namespace zv {

namespace {

/// A sideways wheel travel of one notch asks for the next page.
constexpr int kSwipeThreshold = 120;

QEasingCurve easeCurve()
{
    QEasingCurve curve(QEasingCurve::BezierSpline);
    curve.addCubicBezierSegment(QPointF(0.25, 0.1), QPointF(0.25, 1.0), QPointF(1.0, 1.0));
    return curve;
}

} // namespace

CateManagePageView::CateManagePageView(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("category_manage_pages"));
    m_glide = new QVariantAnimation(this);
    m_glide->setEasingCurve(easeCurve());
    connect(m_glide, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        m_position = value.toDouble();
        place();
    });
    connect(m_glide, &QVariantAnimation::finished, this, &CateManagePageView::animationFinished);
}

void CateManagePageView::addPage(QWidget* page)
{
    // Reparenting hides a widget; `place()` shows it again if it is in view.
    page->setParent(this);
    m_pages << page;
    place();
}

int CateManagePageView::currentIndex() const
{
    return int(std::lround(m_position));
}

bool CateManagePageView::isAnimating() const
{
    return m_glide->state() == QAbstractAnimation::Running;
}

void CateManagePageView::jumpTo(int index)
{
    if (index < 0 || index >= count())
        return;
    m_glide->stop();
    m_position = index;
    place();
    emit pageChanged(index);
}

void CateManagePageView::animateTo(int index, int durationMs)
{
    if (index < 0 || index >= count())
        return;
    m_glide->stop();
    // The end is signalled even when there is nothing to glide, so a caller waiting for it is not
    // left hanging.
    if (m_position == index || durationMs <= 0) {
        m_position = index;
        place();
        emit animationFinished();
        return;
    }
    m_glide->setDuration(durationMs);
    // Starting from the current position lets a new glide take over from an interrupted one
    // without a jump.
    m_glide->setStartValue(m_position);
    m_glide->setEndValue(double(index));
    m_glide->start();
}

void CateManagePageView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    place();
}

void CateManagePageView::wheelEvent(QWheelEvent* event)
{
    const QPoint delta = event->angleDelta();
    if (std::abs(delta.x()) <= std::abs(delta.y())) {
        event->ignore();
        return;
    }
    event->accept();
    m_swipe += delta.x();
    // Small steps add up until the threshold: two events of -60 give -120 and ask for the next
    // page. Opposite steps cancel out.
    if (std::abs(m_swipe) < kSwipeThreshold)
        return;
    // Content follows the fingers: a swipe to the left shows the next page.
    const int next = currentIndex() + (m_swipe < 0 ? 1 : -1);
    m_swipe = 0;
    if (next >= 0 && next < count())
        emit pageChanged(next);
}

void CateManagePageView::place()
{
    const int w = width();
    for (int i = 0; i < count(); ++i) {
        QWidget* page = m_pages.at(i);
        // With width 400 and position 0.25, page 0 lies at -100, page 1 at 300 and page 2, at 700,
        // is hidden.
        const int x = int(std::lround((i - m_position) * w));
        page->setGeometry(x, 0, w, height());
        // Pages out of view are hidden, so focus and keys stay on the shown one.
        page->setVisible(x > -w && x < w);
    }
}

} // namespace zv
