/*
 * Sets up a QListView for painted rows of differing heights; the style variant applies the plain
 * look first and then adds a style sheet.
 */
#include "ui/bill/bill_list_view_style.h"

#include <QListView>

namespace zv {

void applyBillListViewStyle(QListView* view)
{
    applyBillListViewLook(view);
    view->setStyleSheet(QStringLiteral("QListView { background: transparent; border: none; }"));
}

void applyBillListViewLook(QListView* view)
{
    view->setFrameShape(QFrame::NoFrame);
    view->setSelectionMode(QAbstractItemView::NoSelection);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setUniformItemSizes(false);
    view->setResizeMode(QListView::Adjust);
    view->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The viewport is a widget of its own, so it needs the setting as well as the view.
    view->viewport()->setAutoFillBackground(false);
    view->setAutoFillBackground(false);
}

} // namespace zv
