#pragma once

#include "ui/bill/bill_group_header.h"
#include "ui/bill/bill_item_row.h"

#include <QAbstractListModel>
#include <QHash>
#include <QList>

#include <memory>
#include <vector>

namespace zv {

class BillSearchRows;

/// The rows of the search's result list: the keyword field, the summary
/// card (both shown by index widgets), then the month groups and bills of
/// a `BillSearchRows`. The bills are read whole only for the rows asked
/// for, a block of rows at a time, and only the last few blocks are kept:
/// a result of a million bills costs its index, never its bills. New
/// results remove and insert the bill rows and never reset the model, so
/// the two widgets on top live on.
class SearchListModel final : public QAbstractListModel
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SearchListModel)

public:
    static constexpr int kFieldRow = 0;
    static constexpr int kSummaryRow = 1;
    static constexpr int kFirstBillRow = 2;
    /// Rows read whole together, and how many such blocks are kept.
    static constexpr int kBlockRows = 64;
    static constexpr int kKeptBlocks = 16;

    enum Role
    {
        IsGroupRole = Qt::UserRole + 1,
    };

    explicit SearchListModel(QObject* parent = nullptr);
    ~SearchListModel() override;

    /// Shows the first `rows` rows of the index (all of them for -1). The
    /// same index again shows the rows it has gained since, and the totals.
    void setResults(std::shared_ptr<const BillSearchRows> index, int rows = -1);
    /// The index's months gained totals: their headers show them. A month
    /// without its totals yet has a header without a total (`groupHeader`).
    void refreshTotals();
    const BillSearchRows* results() const { return m_index.get(); }
    /// The bill rows shown (groups and bills, without the two top rows).
    int billRowCount() const { return m_shown; }

    const BillItemOptions& options() const { return m_options; }
    /// Whether a list row is a month header.
    bool isGroup(int row) const;
    /// The header of a month row; nullptr for any other row.
    const BillGroupHeader* groupHeader(int row) const;
    /// The texts of a bill row, read with its block when first asked;
    /// nullptr for a header, a top row or a bill that could not be read.
    const BillItemRow* billRow(int row) const;
    /// How many blocks of rows have been read whole since the results were
    /// set, and how many are held now.
    int blocksRead() const { return m_blocksRead; }
    int blocksHeld() const { return int(m_blocks.size()); }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

private:
    struct Block
    {
        std::vector<std::unique_ptr<BillItemRow>> rows;
    };
    const Block& blockOf(int indexRow) const;
    void forget();

    std::shared_ptr<const BillSearchRows> m_index;
    int m_shown = 0;
    BillItemOptions m_options;
    mutable QHash<int, std::shared_ptr<Block>> m_blocks;
    mutable QList<int> m_recent; // block numbers, the latest used last
    mutable QHash<int, BillGroupHeader> m_headers;
    mutable bool m_headersAwaitTotals = false; // a header was made before its month's totals
    mutable int m_blocksRead = 0;
};

} // namespace zv
