#include "ui/search/search_list_model.h"

#include "ui/bill/bill_list_model.h"

#include <QTimer>

#include <algorithm>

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
        // Shared, not copied: the model's list is the only other holder.
        if (m_released.isEmpty())
            m_released = m_bills->rows();
        else
            m_released.append(m_bills->rows());
        beginRemoveRows({}, kFirstBillRow, kFirstBillRow + old - 1);
        m_bills->setRows({});
        endRemoveRows();
        if (!m_releaseQueued) {
            m_releaseQueued = true;
            QTimer::singleShot(0, this, &SearchListModel::releaseSome);
        }
    }
    if (!rows.isEmpty()) {
        beginInsertRows({}, kFirstBillRow, kFirstBillRow + int(rows.size()) - 1);
        m_bills->setRows(std::move(rows));
        endInsertRows();
    }
}

void SearchListModel::releaseSome()
{
    m_releaseQueued = false;
    m_released.resize(m_released.size() - std::min(m_released.size(), kReleasedPerTurn));
    if (!m_released.isEmpty()) {
        m_releaseQueued = true;
        QTimer::singleShot(0, this, &SearchListModel::releaseSome);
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
