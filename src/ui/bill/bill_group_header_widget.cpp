/*
 * Shows a group header card as a widget of its own: size and drawing both come from the shared
 * painter, and a left press followed by a release inside the widget runs the callback.
 */
#include "ui/bill/bill_group_header_widget.h"

#include <QMouseEvent>
#include <QPainter>

namespace zv {

BillGroupHeaderWidget::BillGroupHeaderWidget(BillGroupHeader header, std::function<void()> onClick, QWidget* parent)
    : QWidget(parent), m_header(std::move(header)), m_onClick(std::move(onClick))
{
    // The callback alone decides this, whatever the passed header said, so the header and the
    // mouse handling agree.
    m_header.clickable = bool(m_onClick);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    if (m_onClick)
        setCursor(Qt::PointingHandCursor);
}

QSize BillGroupHeaderWidget::sizeHint() const
{
    return {320, BillGroupHeaderPainter::height(m_header)};
}

QSize BillGroupHeaderWidget::minimumSizeHint() const
{
    return {100, BillGroupHeaderPainter::height(m_header)};
}

void BillGroupHeaderWidget::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    BillGroupHeaderPainter::paint(p, rect(), m_header, m_pressed);
}

void BillGroupHeaderWidget::mousePressEvent(QMouseEvent* event)
{
    if (m_onClick && event->button() == Qt::LeftButton) {
        m_pressed = true;
        update();
    }
    QWidget::mousePressEvent(event);
}

void BillGroupHeaderWidget::mouseReleaseEvent(QMouseEvent* event)
{
    const bool was = m_pressed;
    m_pressed = false;
    update();
    // A release dragged outside the widget, or one without a left press before it, only clears the
    // pressed look.
    if (was && m_onClick && rect().contains(event->position().toPoint()))
        m_onClick();
}

} // namespace zv
