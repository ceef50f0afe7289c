#include "ui/search/search_list_model.h"

#include "ui/bill/bill_list_model.h"

#include <QThreadPool>

namespace zv {

SearchListModel::SearchListModel(QObject* parent)
    : QAbstractListModel(parent), m_bills(new BillListModel(this))
{
    BillItemOptions options;
    options.showDate = true;
    options.fullDate = true;
    m_bills->setOptions(options);
}

void SearchListModel::setBillRows(QList<BillListRow> rows)
{
    const int old = m_bills->rowCount();
    if (old > 0) {
        // Shared, not copied: taken before the model lets go of its own.
        QList<BillListRow> earlier = m_bills->rows();
        beginRemoveRows({}, kFirstBillRow, kFirstBillRow + old - 1);
        m_bills->setRows({});
        endRemoveRows();
        // Freeing a million bills and rows holds a thread for about a
        // second; they are plain values with atomic counts, and the page's
        // state hands its own references to workers as well, so the last
        // one is dropped off the UI thread, whichever goes first.
        QThreadPool::globalInstance()->start([earlier = std::move(earlier)]() mutable { earlier.clear(); });
    }
    if (!rows.isEmpty()) {
        beginInsertRows({}, kFirstBillRow, kFirstBillRow + int(rows.size()) - 1);
        m_bills->setRows(std::move(rows));
        endInsertRows();
    }
}

QModelIndex SearchListModel::billIndex(const QModelIndex& index) const
{
    if (!index.isValid() || index.row() < kFirstBillRow)
        return {};
    return m_bills->index(index.row() - kFirstBillRow);
}

int SearchListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : kFirstBillRow + m_bills->rowCount();
}

QVariant SearchListModel::data(const QModelIndex& index, int role) const
{
    const QModelIndex inner = billIndex(index);
    return inner.isValid() ? m_bills->data(inner, role) : QVariant();
}

} // namespace zv
