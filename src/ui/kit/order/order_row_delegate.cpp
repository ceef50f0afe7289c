/*
 * Paints list rows by rendering ordinary widgets that are never shown. Sizing and painting both
 * fetch the row's widget through the callback and lay it out at the row's width, so text wraps
 * alike in both. A row without a widget becomes blank space of a fixed height.
 */
#include "ui/kit/order/order_row_delegate.h"

#include <QLayout>
#include <QListView>
#include <QPainter>
#include <QWidget>

namespace zv {

namespace {

// An unshown widget gets no layout pass from Qt, so polishing, sizing and activating the layout
// are done by hand.
void layOut(QWidget* w, int width)
{
    w->ensurePolished();
    const int height = w->hasHeightForWidth() ? w->heightForWidth(width) : w->sizeHint().height();
    w->resize(width, qMax(1, height));
    if (QLayout* layout = w->layout())
        layout->activate();
}

} // namespace

OrderRowDelegate::OrderRowDelegate(RowWidget rowWidget, int emptyRowHeight, QObject* parent)
    : QStyledItemDelegate(parent), m_rowWidget(std::move(rowWidget)), m_emptyRowHeight(emptyRowHeight)
{
}

void OrderRowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                 const QModelIndex& index) const
{
    QWidget* w = m_rowWidget(index.row());
    if (!w)
        return;
    layOut(w, option.rect.width());
    // The view shares one painter among rows; restoring it keeps this row's offset out of the
    // next.
    painter->save();
    painter->translate(option.rect.topLeft());
    w->render(painter, QPoint(), QRegion(), QWidget::DrawChildren);
    painter->restore();
}

QSize OrderRowDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QWidget* w = m_rowWidget(index.row());
    if (!w)
        return {option.rect.width(), m_emptyRowHeight};
    // Before the view has a width, 360 stands in so that wrapped text gets a plausible height.
    const int width = option.rect.width() > 0 ? option.rect.width() : 360;
    layOut(w, width);
    return {width, w->height()};
}

void OrderRowDelegate::setUpOrderList(QListView* view, RowWidget rowWidget, int emptyRowHeight)
{
    // The view does not take ownership of a delegate, hence the view as its parent.
    view->setItemDelegate(new OrderRowDelegate(std::move(rowWidget), emptyRowHeight, view));
    view->setFrameShape(QFrame::NoFrame);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    view->setDragEnabled(true);
    view->setAcceptDrops(true);
    view->setDropIndicatorShown(true);
    view->setDragDropMode(QAbstractItemView::InternalMove);
    view->setDefaultDropAction(Qt::MoveAction);
    // Heights differ between rows, so one row's size cannot serve for all.
    view->setUniformItemSizes(false);
    view->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view->viewport()->setAutoFillBackground(false);
}

} // namespace zv
