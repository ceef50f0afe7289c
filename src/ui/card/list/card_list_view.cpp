/*
 * Turns drops, Alt+arrow keys, clicks and Delete on the card list into signals that carry row
 * numbers, without ever reordering the model itself. A drop and a key move both end in `moved`,
 * whose second number is an insertion position counted while the card is still in its old row. The
 * listener reorders its own data and fills the model again.
 */
#include "ui/card/list/card_list_view.h"

#include "ui/card/list/card_item_delegate.h"
#include "ui/card/list/card_list_model.h"

#include <QDropEvent>
#include <QKeyEvent>

namespace zv {

CardListView::CardListView(QWidget* parent) : QListView(parent)
{
    setObjectName(QStringLiteral("cardList"));
    m_model = new CardListModel(this);
    setModel(m_model);
    m_delegate = new CardItemDelegate(this);
    setItemDelegate(m_delegate);
    setFrameShape(QFrame::NoFrame);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setDragEnabled(true);
    setAcceptDrops(true);
    setDropIndicatorShown(true);
    setDragDropMode(QAbstractItemView::InternalMove);
    setDefaultDropAction(Qt::MoveAction);
    setUniformItemSizes(false);
    setResizeMode(QListView::Adjust);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    viewport()->setAutoFillBackground(false);
    setAutoFillBackground(false);
    connect(this, &QListView::clicked, this, [this](const QModelIndex& index) {
        if (index.isValid())
            Q_EMIT rowTapped(index.row());
    });
}

int CardListView::dropIndexAt(const QPoint& pos) const
{
    const int count = m_model->rowCount();
    const QModelIndex at = indexAt(pos);
    if (!at.isValid())
        return count;
    // The halves are measured on the card's own rectangle, not the whole row, so a point below the
    // card but still inside its row counts as after it. With three cards, the lower half of row 1
    // gives 2 and empty space gives 3.
    const QRect card = m_delegate->cardRect(visualRect(at), at);
    if (pos.y() > card.bottom())
        return at.row() + 1;
    return pos.y() > card.center().y() ? at.row() + 1 : at.row();
}

void CardListView::moveCurrent(int step)
{
    // From row 1, down emits (1, 3) and up emits (1, 0). At the ends the target leaves the range,
    // -1 from row 0 and count + 1 from the last row, and the presenter's moveCard turns both into
    // no move.
    const int row = currentIndex().row();
    if (!m_model->isDraggable() || row < 0 || step == 0)
        return;
    // Down by one lands before the card after the next one.
    Q_EMIT moved(row, step > 0 ? row + 2 : row - 1);
}

void CardListView::dropEvent(QDropEvent* event)
{
    const QModelIndexList dragged = selectionModel()->selectedIndexes();
    if (event->source() != this || dragged.isEmpty() || !m_model->isDraggable()) {
        event->ignore();
        return;
    }
    const int from = dragged.first().row();
    const int to = dropIndexAt(event->position().toPoint());
    // IgnoreAction as the drag's result keeps Qt from removing the dragged row from the model
    // after the drop, as it does for a move.
    event->setDropAction(Qt::IgnoreAction);
    event->accept();
    // The base dropEvent is not called, so its closing work is done here; otherwise the view would
    // stay in its dragging state.
    stopAutoScroll();
    setState(NoState);
    viewport()->update();
    Q_EMIT moved(from, to);
}

void CardListView::keyPressEvent(QKeyEvent* event)
{
    const QModelIndex current = currentIndex();
    if (event->modifiers() == Qt::AltModifier && (event->key() == Qt::Key_Up || event->key() == Qt::Key_Down)) {
        moveCurrent(event->key() == Qt::Key_Up ? -1 : 1);
        event->accept();
        return;
    }
    if (event->modifiers() == Qt::NoModifier && current.isValid()) {
        switch (event->key()) {
        case Qt::Key_Delete:
            Q_EMIT deleteRequested(current.row());
            event->accept();
            return;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            Q_EMIT rowTapped(current.row());
            event->accept();
            return;
        default:
            break;
        }
    }
    QListView::keyPressEvent(event);
}

void CardListView::resizeEvent(QResizeEvent* event)
{
    QListView::resizeEvent(event);
    // Row heights follow the width: wrapped texts take other line counts.
    scheduleDelayedItemsLayout();
}

} // namespace zv
