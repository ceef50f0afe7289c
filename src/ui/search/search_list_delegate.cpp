#include "ui/search/search_list_delegate.h"

#include "i18n/s.h"
#include "ui/bill/bill_list_delegate.h"
#include "ui/bill/bill_list_model.h"
#include "ui/search/search_list_model.h"

#include <QAbstractItemView>
#include <QPainter>

namespace zv {

SearchListDelegate::SearchListDelegate(const SearchListModel* model, QAbstractItemView* view)
    : QStyledItemDelegate(view), m_model(model), m_view(view),
      m_bills(new BillListDelegate(model->bills(), view))
{
    m_bills->setParent(this);
}

QStyleOptionViewItem SearchListDelegate::inset(const QStyleOptionViewItem& option) const
{
    QStyleOptionViewItem o = option;
    o.rect = option.rect.adjusted(kSide, 0, -kSide, 0);
    return o;
}

bool SearchListDelegate::isDataError(const QModelIndex& inner) const
{
    const BillListModel* bills = m_model->bills();
    return !bills->isGroup(inner.row()) && !bills->billRow(inner.row());
}

void SearchListDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                               const QModelIndex& index) const
{
    const QModelIndex inner = m_model->billIndex(index);
    if (!inner.isValid())
        return;
    if (isDataError(inner)) {
        painter->fillRect(option.rect, QColor(Qt::red));
        painter->setPen(Qt::white);
        painter->drawText(option.rect, Qt::AlignCenter, S::search_data_error());
        return;
    }
    m_bills->paint(painter, inset(option), inner);
}

QSize SearchListDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const int width = m_view->viewport()->width();
    const QModelIndex inner = m_model->billIndex(index);
    if (!inner.isValid()) {
        const QWidget* w = m_view->indexWidget(index);
        if (!w || w->isHidden())
            return {width, 0};
        const int h = w->hasHeightForWidth() ? w->heightForWidth(width) : w->sizeHint().height();
        return {width, qMax(0, h)};
    }
    if (isDataError(inner))
        return {width, kErrorHeight};
    QStyleOptionViewItem o = option;
    o.rect.setWidth(width);
    return m_bills->sizeHint(inset(o), inner);
}

void SearchListDelegate::topRowsChanged()
{
    Q_EMIT sizeHintChanged(m_model->index(SearchListModel::kFieldRow));
    Q_EMIT sizeHintChanged(m_model->index(SearchListModel::kSummaryRow));
}

bool SearchListDelegate::editorEvent(QEvent* event, QAbstractItemModel*, const QStyleOptionViewItem& option,
                                     const QModelIndex& index)
{
    const QModelIndex inner = m_model->billIndex(index);
    if (!inner.isValid() || isDataError(inner))
        return false;
    QAbstractItemDelegate* bills = m_bills;
    return bills->editorEvent(event, m_model->bills(), inset(option), inner);
}

} // namespace zv
