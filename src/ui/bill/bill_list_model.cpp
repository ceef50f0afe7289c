#include "ui/bill/bill_list_model.h"

#include "ui/bill/bill_view_helper.h"

namespace zv {

BillListModel::BillListModel(QObject* parent) : QAbstractListModel(parent) {}

void BillListModel::setOptions(BillItemOptions options)
{
    beginResetModel();
    m_options = std::move(options);
    m_billRows.assign(m_rows.size(), std::nullopt);
    m_built = 0;
    endResetModel();
}

void BillListModel::setGroupHeaderStyle(bool clickable, double firstTopMargin)
{
    beginResetModel();
    m_clickableHeaders = clickable;
    m_firstTopMargin = firstTopMargin;
    m_headers.assign(m_rows.size(), std::nullopt);
    endResetModel();
}

void BillListModel::setRows(QList<BillListRow> rows)
{
    beginResetModel();
    m_rows = std::move(rows);
    m_billRows.assign(m_rows.size(), std::nullopt);
    m_headers.assign(m_rows.size(), std::nullopt);
    m_built = 0;
    endResetModel();
}

bool BillListModel::isGroup(int row) const
{
    return row >= 0 && row < m_rows.size() && m_rows[row].isGroup();
}

const BillItemRow* BillListModel::billRow(int row) const
{
    if (row < 0 || row >= m_rows.size() || !m_rows[row].bill)
        return nullptr;
    std::optional<BillItemRow>& slot = m_billRows[size_t(row)];
    if (!slot) {
        slot = BillViewHelper::buildRow(*m_rows[row].bill, m_options);
        ++m_built;
    }
    return &*slot;
}

const BillGroupHeader* BillListModel::groupHeader(int row) const
{
    if (!isGroup(row))
        return nullptr;
    std::optional<BillGroupHeader>& slot = m_headers[size_t(row)];
    if (!slot)
        slot = BillGroupHeader::of(*m_rows[row].group, m_clickableHeaders, row == 0 ? m_firstTopMargin : 12);
    return &*slot;
}

bool BillListModel::isBuilt(int row) const
{
    if (row < 0 || row >= m_rows.size())
        return false;
    return !m_rows[row].bill || m_billRows[size_t(row)].has_value();
}

int BillListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant BillListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    if (role == IsGroupRole)
        return isGroup(index.row());
    if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole) {
        if (const BillGroupHeader* h = groupHeader(index.row()))
            return h->title;
        if (const BillItemRow* r = billRow(index.row()))
            return r->title + QLatin1Char(' ') + r->money;
    }
    return {};
}

} // namespace zv
