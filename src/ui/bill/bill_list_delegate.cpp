/*
 * Draws the rows of a BillListModel and handles their taps. Painting and sizing ask the model for
 * a group header first and then for a bill row, and hand the result to the matching painter.
 * Thumbnails come from the memory cache; a miss starts a load whose completion repaints the view,
 * and that paint looks in the cache again.
 */
#include "ui/bill/bill_list_delegate.h"

#include "net/image/network_image_cache.h"
#include "ui/bill/bill_image_item.h"
#include "ui/bill/bill_item_actions.h"
#include "ui/bill/bill_item_painter.h"
#include "ui/bill/bill_list_model.h"

#include <QAbstractItemView>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>

namespace zv {

BillListDelegate::BillListDelegate(const BillListModel* model, QWidget* view)
    : QStyledItemDelegate(view), m_model(model), m_view(view)
{
}

void BillListDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    if (const BillGroupHeader* h = m_model->groupHeader(index.row())) {
        BillGroupHeaderPainter::paint(*painter, option.rect, *h);
        return;
    }
    const BillItemRow* row = m_model->billRow(index.row());
    if (!row)
        return;
    std::optional<QImage> thumb;
    if (row->imageUrl) {
        const int decode = int(BillItemPainter::kThumb * painter->device()->devicePixelRatioF());
        // The thumbnail is decoded in device pixels: 12 at a ratio of 1.5 gives 18.
        thumb = NetworkImageCache::instance().memoryImage(*row->imageUrl, decode);
        // Painting repeats often, so m_requested holds each url to one load per delegate; nothing
        // takes a url out again.
        if (!thumb && !m_requested.contains(*row->imageUrl)) {
            m_requested.insert(*row->imageUrl);
            auto* view = qobject_cast<QAbstractItemView*>(m_view);
            // An item view draws its rows on the viewport, so that is the widget to repaint.
            QWidget* target = view ? view->viewport() : m_view;
            BillImageItem::load(target, *row->imageUrl, decode, [target](const QImage&) { target->update(); });
        }
    }
    const bool pressed = (option.state & QStyle::State_Sunken) && row->canClick;
    BillItemPainter::paint(*painter, option.rect, *row, pressed, thumb ? &*thumb : nullptr);
}

QSize BillListDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const int width = option.rect.width() > 0 ? option.rect.width() : 320;
    if (const BillGroupHeader* h = m_model->groupHeader(index.row()))
        return {width, BillGroupHeaderPainter::height(*h)};
    // The height depends on the row's content, so asking for a size builds the row's texts.
    if (const BillItemRow* row = m_model->billRow(index.row()))
        return {width, BillItemPainter::height(*row)};
    return {width, 0};
}

bool BillListDelegate::editorEvent(QEvent* event, QAbstractItemModel*, const QStyleOptionViewItem& option,
                                   const QModelIndex& index)
{
    if (event->type() != QEvent::MouseButtonRelease)
        return false;
    auto* mouse = static_cast<QMouseEvent*>(event);
    if (mouse->button() != Qt::LeftButton || !option.rect.contains(mouse->position().toPoint()))
        return false;
    const BillItemRow* row = m_model->billRow(index.row());
    // Group headers have no bill row, so a tap on one is left unhandled here.
    if (!row || !row->canClick)
        return false;
    BillItemActions::onTap(m_view, row->bill);
    return true;
}

} // namespace zv
