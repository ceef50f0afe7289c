/*
 * Holds the rows of a grouped bill list and builds what a row shows when it is first asked for.
 * m_rows, m_billRows and m_headers run in parallel with one slot per row, so a change in the
 * number of rows has to resize all three. An empty slot means not built yet: a reset empties
 * slots, appending adds empty ones, and billChanged() empties one so that the next billRow()
 * builds it afresh.
 */
#include "ui/bill/bill_list_model.h"

#include "ui/bill/bill_view_helper.h"

namespace zv {

namespace {

template <typename T> void resetRowSlots(std::vector<std::unique_ptr<T>>& built, qsizetype count)
{
    // Without clear(), resize() would keep the entries already built. Pointers handed out earlier
    // are invalid after this.
    built.clear();
    built.resize(static_cast<size_t>(count));
}

} // namespace

BillListModel::BillListModel(QObject* parent) : QAbstractListModel(parent) {}

void BillListModel::setOptions(BillItemOptions options)
{
    beginResetModel();
    m_options = std::move(options);
    // Headers do not depend on the options, so only the bill rows are dropped.
    resetRowSlots(m_billRows, m_rows.size());
    m_built = 0;
    endResetModel();
}

void BillListModel::setGroupHeaderStyle(bool clickable, double firstTopMargin)
{
    beginResetModel();
    m_clickableHeaders = clickable;
    m_firstTopMargin = firstTopMargin;
    resetRowSlots(m_headers, m_rows.size());
    endResetModel();
}

void BillListModel::setRows(QList<BillListRow> rows)
{
    beginResetModel();
    m_rows = std::move(rows);
    resetRowSlots(m_billRows, m_rows.size());
    resetRowSlots(m_headers, m_rows.size());
    m_built = 0;
    endResetModel();
}

void BillListModel::appendRows(const QList<BillListRow>& rows)
{
    if (rows.isEmpty())
        return;
    const int first = int(m_rows.size());
    // The last index is inclusive: 3 rows added to 10 are announced as 10 to 12.
    beginInsertRows(QModelIndex(), first, first + int(rows.size()) - 1);
    m_rows += rows;
    m_billRows.resize(static_cast<size_t>(m_rows.size()));
    m_headers.resize(static_cast<size_t>(m_rows.size()));
    endInsertRows();
}

bool BillListModel::isGroup(int row) const
{
    return row >= 0 && row < m_rows.size() && m_rows[row].isGroup();
}

const BillItemRow* BillListModel::billRow(int row) const
{
    if (row < 0 || row >= m_rows.size() || !m_rows[row].bill)
        return nullptr;
    std::unique_ptr<BillItemRow>& slot = m_billRows[size_t(row)];
    if (!slot) {
        // The preparer may fill in the bill, so it runs before the bill is read. It must not
        // change the number of rows, because slot refers into the vector.
        if (m_prepare)
            m_prepare(row);
        slot = std::make_unique<BillItemRow>(BillViewHelper::buildRow(*m_rows[row].bill, m_options));
        ++m_built;
    }
    return slot.get();
}

const BillGroupHeader* BillListModel::groupHeader(int row) const
{
    if (!isGroup(row))
        return nullptr;
    std::unique_ptr<BillGroupHeader>& slot = m_headers[size_t(row)];
    if (!slot)
        slot = std::make_unique<BillGroupHeader>(
            BillGroupHeader::of(*m_rows[row].group, m_clickableHeaders, row == 0 ? m_firstTopMargin : 12));
    return slot.get();
}

bool BillListModel::isBuilt(int row) const
{
    if (row < 0 || row >= m_rows.size())
        return false;
    return !m_rows[row].bill || m_billRows[size_t(row)] != nullptr;
}

QList<int> BillListModel::rowsOfBills(const QSet<qint64>& ids) const
{
    QList<int> rows;
    for (int row = 0; row < m_rows.size(); ++row) {
        const std::shared_ptr<Bill>& bill = m_rows[row].bill;
        if (bill && ids.contains(bill->id))
            rows << row;
    }
    return rows;
}

void BillListModel::billChanged(int row)
{
    if (row < 0 || row >= m_rows.size() || !m_rows[row].bill)
        return;
    // The count drops only when the slot held a built row.
    if (std::exchange(m_billRows[size_t(row)], nullptr))
        --m_built;
    // Emitted after the slot is emptied, so a view that reads the row in response gets new texts.
    Q_EMIT dataChanged(index(row), index(row));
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
