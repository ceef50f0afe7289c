/*
 * Presents an index of search results as list rows and builds the texts of bills and headers when
 * they are first asked for. `setResults` changes the row count; `groupHeader` and `billRow` fill
 * caches from const methods, which is why those members are mutable. List rows run two ahead of
 * index rows because of the two top rows. `m_index` is set whenever `m_shown` is above 0, and the
 * row checks rely on that before they use it.
 */
#include "ui/search/search_list_model.h"

#include "db/bill_search_rows.h"
#include "ui/bill/bill_view_helper.h"

#include <QDebug>

namespace zv {

SearchListModel::SearchListModel(QObject* parent) : QAbstractListModel(parent)
{
    m_options.showDate = true;
    m_options.fullDate = true;
}

SearchListModel::~SearchListModel() = default;

// The caches are keyed by month and block number, which mean something else in another index.
void SearchListModel::forget()
{
    m_blocks.clear();
    m_recent.clear();
    m_headers.clear();
    m_headersAwaitTotals = false;
    m_blocksRead = 0;
}

void SearchListModel::refreshTotals()
{
    if (!m_headersAwaitTotals)
        return;
    m_headers.clear();
    m_headersAwaitTotals = false;
    // Covers the bill rows as a whole, since the headers lie scattered among them.
    if (m_shown > 0)
        Q_EMIT dataChanged(index(kFirstBillRow), index(kFirstBillRow + m_shown - 1));
}

void SearchListModel::setResults(std::shared_ptr<const BillSearchRows> index, int rows)
{
    // No index gives 0 rows, a negative count means the whole index, and a larger count is cut to
    // what the index has.
    const int wanted = !index ? 0 : rows < 0 ? index->rowCount() : std::min(rows, index->rowCount());
    // Fewer rows than are shown do not count as growth: they take the way below, through removal
    // and insertion.
    if (index && index == m_index && wanted >= m_shown) {
        // The same result grown: its rows so far stay as they are.
        refreshTotals();
        if (wanted > m_shown) {
            beginInsertRows({}, kFirstBillRow + m_shown, kFirstBillRow + wanted - 1);
            m_shown = wanted;
            endInsertRows();
        }
        return;
    }
    if (m_shown > 0) {
        beginRemoveRows({}, kFirstBillRow, kFirstBillRow + m_shown - 1);
        // The count drops before the index goes, so a view that asks during the removal finds no
        // bill row and the empty index is not touched.
        m_shown = 0;
        m_index.reset();
        forget();
        endRemoveRows();
    }
    m_index = std::move(index);
    forget();
    if (wanted > 0) {
        beginInsertRows({}, kFirstBillRow, kFirstBillRow + wanted - 1);
        m_shown = wanted;
        endInsertRows();
    }
}

bool SearchListModel::isGroup(int row) const
{
    const int at = row - kFirstBillRow;
    return at >= 0 && at < m_shown && m_index->row(at).kind == BillSearchRows::Kind::Group;
}

const BillGroupHeader* SearchListModel::groupHeader(int row) const
{
    if (!isGroup(row))
        return nullptr;
    const int month = m_index->row(row - kFirstBillRow).first;
    // The pointer returned leads into this cache and is for immediate use: a later header may move
    // the entries, and `refreshTotals` drops them.
    auto it = m_headers.find(month);
    if (it == m_headers.end()) {
        const std::shared_ptr<AbsBillGroup> group = m_index->group(month);
        BillGroupHeader header = group ? BillGroupHeader::of(*group) : BillGroupHeader{};
        if (!m_index->months().at(month).totalsKnown) {
            // A total not read yet is shown as nothing, never as zero.
            header.total.reset();
            // Remembered so that `refreshTotals` knows a header has to be made again.
            m_headersAwaitTotals = true;
        }
        it = m_headers.insert(month, std::move(header));
    }
    return &it.value();
}

const SearchListModel::Block& SearchListModel::blockOf(int indexRow) const
{
    // Index row 200 falls into block 3, at place 8 within it.
    const int number = indexRow / kBlockRows;
    // Moves the block to the end of the use order, whether it is held already or about to be read.
    m_recent.removeOne(number);
    m_recent.append(number);
    if (const auto it = m_blocks.constFind(number); it != m_blocks.constEnd())
        return *it.value();
    auto block = std::make_shared<Block>();
    const int from = number * kBlockRows;
    const int to = std::min(from + kBlockRows, m_shown);
    block->rows.resize(size_t(std::max(0, to - from)));
    DbResult<QList<std::shared_ptr<Bill>>> bills = m_index->readRows(from, to);
    if (bills) {
        for (qsizetype i = 0; i < bills.value().size() && size_t(i) < block->rows.size(); ++i) {
            // Copies the bill into display texts. A place without a bill stays null, and `billRow`
            // then answers nullptr.
            if (const std::shared_ptr<Bill>& bill = bills.value().at(i))
                block->rows[size_t(i)] = std::make_unique<BillItemRow>(BillViewHelper::buildRow(*bill, m_options));
        }
    } else {
        // The block is kept even so, with empty places, so repainting the same rows does not
        // repeat the failing read each time.
        qWarning() << "search: the shown bills could not be read:" << bills.error();
    }
    ++m_blocksRead;
    // The wanted block stands last in the order, so it is not the one dropped. With 16 held, a
    // 17th pushes out the block unused for longest, and row pointers into that one end with it.
    while (m_recent.size() > kKeptBlocks)
        m_blocks.remove(m_recent.takeFirst());
    return *m_blocks.insert(number, std::move(block)).value();
}

const BillItemRow* SearchListModel::billRow(int row) const
{
    const int at = row - kFirstBillRow;
    if (at < 0 || at >= m_shown || m_index->row(at).kind == BillSearchRows::Kind::Group)
        return nullptr;
    const Block& block = blockOf(at);
    return block.rows[size_t(at % kBlockRows)].get();
}

int SearchListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : kFirstBillRow + m_shown;
}

QVariant SearchListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() < kFirstBillRow)
        return {};
    if (role == IsGroupRole)
        return isGroup(index.row());
    if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole) {
        // The header is tried first, as a month row has no bill; asking for a bill's text may read
        // its block.
        if (const BillGroupHeader* h = groupHeader(index.row()))
            return h->title;
        if (const BillItemRow* r = billRow(index.row()))
            return r->title + QLatin1Char(' ') + r->money;
    }
    return {};
}

} // namespace zv
