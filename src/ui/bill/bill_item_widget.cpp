/*
 * Shows one bill as a row that looks after itself. The constructor turns the bill and options into
 * a BillItemRow, and sizing, painting and hit testing all read that row through BillItemPainter. A
 * left press and a release inside the row either toggle the check box or open the bill. The
 * thumbnail arrives through a callback that stores it and repaints.
 */
#include "ui/bill/bill_item_widget.h"

#include "ui/bill/bill_image_item.h"
#include "ui/bill/bill_item_actions.h"
#include "ui/bill/bill_item_painter.h"
#include "ui/bill/bill_view_helper.h"

#include <QMouseEvent>
#include <QPainter>

namespace zv {

// buildRow() reads m_options after the move has filled it, which relies on m_options being
// declared before m_row.
BillItemWidget::BillItemWidget(int index, const Bill& bill, BillItemOptions options, QWidget* parent)
    : QWidget(parent), m_index(index), m_givenBill(bill), m_options(std::move(options)),
      m_row(BillViewHelper::buildRow(bill, m_options))
{
    setObjectName(QStringLiteral("bill_item_%1").arg(index));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    if (m_row.canClick || m_row.leading == BillRowLeading::CheckBox)
        setCursor(Qt::PointingHandCursor);
    loadThumb();
}

QSize BillItemWidget::sizeHint() const
{
    return {320, BillItemPainter::height(m_row)};
}

QSize BillItemWidget::minimumSizeHint() const
{
    return {120, BillItemPainter::height(m_row)};
}

void BillItemWidget::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    BillItemPainter::paint(p, rect(), m_row, m_pressed && m_row.canClick, m_thumb.isNull() ? nullptr : &m_thumb);
}

void BillItemWidget::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        m_pressed = true;
        update();
    }
    QWidget::mousePressEvent(event);
}

void BillItemWidget::mouseReleaseEvent(QMouseEvent* event)
{
    const bool wasPressed = m_pressed;
    m_pressed = false;
    update();
    if (!wasPressed || event->button() != Qt::LeftButton || !rect().contains(event->position().toPoint()))
        return;
    const BillItemGeometry g = BillItemPainter::layout(m_row, rect());
    // The box takes taps 12 px above and below its drawn area, and is tested before canClick so
    // that a row that does not open can still be checked.
    if (m_row.leading == BillRowLeading::CheckBox && g.leading.adjusted(0, -12, 0, 12).contains(event->position().toPoint())) {
        toggleCheck();
        return;
    }
    if (m_row.canClick)
        BillItemActions::onTap(this, m_row.bill);
}

void BillItemWidget::toggleCheck()
{
    if (m_options.onPreCheckClicked) {
        const std::optional<bool> answer = m_options.onPreCheckClicked(m_row.bill);
        if (answer && !*answer)
            return;
    }
    // The new state is stored before onCheckClicked runs, so a callback that asks isChecked() gets
    // the new answer.
    m_row.checked = !m_row.checked;
    m_options.isChecked = m_row.checked;
    update();
    if (m_options.onCheckClicked)
        m_options.onCheckClicked(m_row.bill);
}

void BillItemWidget::loadThumb()
{
    if (!m_row.imageUrl)
        return;
    BillImageItem::load(this, *m_row.imageUrl, int(BillItemPainter::kThumb * devicePixelRatioF()),
                        [this](const QImage& image) {
                            m_thumb = image;
                            update();
                        });
}

} // namespace zv
