/*
 * A label that runs a stored callback when the left button is released over it; the pointing-hand
 * cursor is kept in step with whether there is a callback.
 */
#include "ui/home/budget/budget_table_cell.h"

#include <QMouseEvent>

namespace zv {

BudgetTableCell::BudgetTableCell(const QString& text, Qt::Alignment alignment, std::function<void()> onTap,
                                 QWidget* parent)
    : PlainLabel(text, parent), m_onTap(std::move(onTap))
{
    setAlignment(alignment | Qt::AlignVCenter);
    setContentsMargins(8, 6, 8, 6);
    if (m_onTap)
        setCursor(Qt::PointingHandCursor);
}

void BudgetTableCell::setTapAction(std::function<void()> onTap)
{
    m_onTap = std::move(onTap);
    if (m_onTap)
        setCursor(Qt::PointingHandCursor);
    else
        unsetCursor();
}

void BudgetTableCell::tap() const
{
    if (m_onTap)
        m_onTap();
}

void BudgetTableCell::mouseReleaseEvent(QMouseEvent* event)
{
    // Releasing outside the cell cancels the tap, as the position is checked against the cell's
    // own rectangle.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        tap();
    PlainLabel::mouseReleaseEvent(event);
}

} // namespace zv
