/*
 * Sizes and paints the rows that `SearchListModel` hands out and turns a click on a bill into its
 * action. Sizing asks the model for headers but not for bill texts; painting and clicking do ask,
 * and so make the model read the block around the row. The two top rows are covered by index
 * widgets, so they are sized here but neither painted nor clicked.
 */
#include "ui/search/search_list_delegate.h"

#include "i18n/s.h"
#include "net/image/network_image_cache.h"
#include "ui/bill/bill_image_item.h"
#include "ui/bill/bill_item_actions.h"
#include "ui/bill/bill_item_painter.h"
#include "ui/search/search_list_model.h"

#include <QAbstractItemView>
#include <QMouseEvent>
#include <QPainter>

namespace zv {

SearchListDelegate::SearchListDelegate(const SearchListModel* model, QAbstractItemView* view)
    : QStyledItemDelegate(view), m_model(model), m_view(view)
{
}

QRect SearchListDelegate::inset(const QRect& rect) const
{
    return rect.adjusted(kSide, 0, -kSide, 0);
}

// Measures a row without a bill, because the layout alone sets the height here.
int SearchListDelegate::billRowHeight()
{
    // The date makes the second line of every row.
    BillItemRow row;
    row.layout = BillRowLayout::SecondLine;
    return BillItemPainter::height(row);
}

void SearchListDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                               const QModelIndex& index) const
{
    // The index widget draws itself over this row.
    if (index.row() < SearchListModel::kFirstBillRow)
        return;
    if (const BillGroupHeader* h = m_model->groupHeader(index.row())) {
        BillGroupHeaderPainter::paint(*painter, inset(option.rect), *h);
        return;
    }
    const BillItemRow* row = m_model->billRow(index.row());
    // Neither a header nor a readable bill.
    if (!row) {
        painter->fillRect(option.rect, QColor(Qt::red));
        painter->setPen(Qt::white);
        painter->drawText(option.rect, Qt::AlignCenter, S::search_data_error());
        return;
    }
    std::optional<QImage> thumb;
    if (row->imageUrl) {
        // The thumbnail is decoded in device pixels: a ratio of 2 doubles the side, which keeps it
        // sharp on such a screen.
        const int decode = int(BillItemPainter::kThumb * painter->device()->devicePixelRatioF());
        thumb = NetworkImageCache::instance().memoryImage(*row->imageUrl, decode);
        // Remembers the address, because each repaint before the image arrives would otherwise
        // start another load.
        if (!thumb && !m_requested.contains(*row->imageUrl)) {
            m_requested.insert(*row->imageUrl);
            // The callback captures the viewport and not the delegate, and repaints it whole, as
            // the row may have moved by then.
            QWidget* target = m_view->viewport();
            BillImageItem::load(target, *row->imageUrl, decode, [target](const QImage&) { target->update(); });
        }
    }
    const bool pressed = (option.state & QStyle::State_Sunken) && row->canClick;
    BillItemPainter::paint(*painter, inset(option.rect), *row, pressed, thumb ? &*thumb : nullptr);
}

QSize SearchListDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex& index) const
{
    const int width = m_view->viewport()->width();
    // A missing or hidden widget gives a row of height 0, which is how the summary card disappears
    // without its row leaving the model.
    if (index.row() < SearchListModel::kFirstBillRow) {
        const QWidget* w = m_view->indexWidget(index);
        if (!w || w->isHidden())
            return {width, 0};
        const int h = w->hasHeightForWidth() ? w->heightForWidth(width) : w->sizeHint().height();
        return {width, qMax(0, h)};
    }
    if (const BillGroupHeader* h = m_model->groupHeader(index.row()))
        return {width, BillGroupHeaderPainter::height(*h)};
    // Measured at the first call and then shared by the bill rows.
    static const int billHeight = billRowHeight();
    return {width, billHeight};
}

void SearchListDelegate::topRowsChanged()
{
    // Makes the view ask `sizeHint` again; a new widget height alone would not move the rows
    // below.
    Q_EMIT sizeHintChanged(m_model->index(SearchListModel::kFieldRow));
    Q_EMIT sizeHintChanged(m_model->index(SearchListModel::kSummaryRow));
}

bool SearchListDelegate::editorEvent(QEvent* event, QAbstractItemModel*, const QStyleOptionViewItem& option,
                                     const QModelIndex& index)
{
    if (event->type() != QEvent::MouseButtonRelease || index.row() < SearchListModel::kFirstBillRow)
        return false;
    auto* mouse = static_cast<QMouseEvent*>(event);
    // The side margins belong to the row's rectangle but not to the painted bill, so clicks there
    // are left alone.
    if (mouse->button() != Qt::LeftButton || !inset(option.rect).contains(mouse->position().toPoint()))
        return false;
    const BillItemRow* row = m_model->billRow(index.row());
    if (!row || !row->canClick)
        return false;
    BillItemActions::onTap(m_view, row->bill);
    return true;
}

} // namespace zv
