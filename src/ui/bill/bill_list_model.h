#pragma once

#include "model/billlist/bill_list_row.h"
#include "ui/bill/bill_group_header.h"
#include "ui/bill/bill_item_row.h"

#include <QAbstractListModel>
#include <QList>
#include <QSet>
#include <functional>
#include <memory>
#include <vector>

namespace zv {

/// The rows of a grouped bill list for a view with `BillListDelegate`: group
/// headers and bill rows. A row's texts are worked out the first time it is
/// shown and kept until the rows are replaced.
class BillListModel final : public QAbstractListModel
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(BillListModel)

public:
    enum Role
    {
        IsGroupRole = Qt::UserRole + 1,
    };

    explicit BillListModel(QObject* parent = nullptr);

    /// The choices every bill row of the list takes.
    void setOptions(BillItemOptions options);
    const BillItemOptions& options() const { return m_options; }
    /// How group headers look: whether they take taps (drawn as buttons) and
    /// the top margin of the first row's header (the others keep 12).
    void setGroupHeaderStyle(bool clickable, double firstTopMargin = 12);
    void setRows(QList<BillListRow> rows);
    /// Adds rows after the last one; the rows before keep their texts.
    void appendRows(const QList<BillListRow>& rows);
    /// Called with a bill row's index before its texts are first built, so
    /// that a list holding bills in outline makes them whole (the row and
    /// those after it at once) before they are drawn.
    void setRowPreparer(std::function<void(int row)> prepare) { m_prepare = std::move(prepare); }
    const QList<BillListRow>& rows() const { return m_rows; }

    bool isGroup(int row) const;
    /// The texts of a bill row (built on first use); nullptr for a group row or out of range.
    const BillItemRow* billRow(int row) const;
    /// The header of a group row; nullptr for a bill row or out of range.
    const BillGroupHeader* groupHeader(int row) const;
    /// Whether the bill row's texts have been built (always true for a group row).
    bool isBuilt(int row) const;
    /// How many bill rows have their texts built now.
    int builtCount() const { return m_built; }
    /// The bill rows that show one of the bills `ids`.
    QList<int> rowsOfBills(const QSet<qint64>& ids) const;
    /// The bill row's bill changed in place: its texts are built again on
    /// next use (`dataChanged` is emitted for it).
    void billChanged(int row);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

private:
    QList<BillListRow> m_rows;
    BillItemOptions m_options;
    bool m_clickableHeaders = false;
    double m_firstTopMargin = 12;
    std::function<void(int row)> m_prepare;
    mutable int m_built = 0;
    // Built on first use, one pointer per row: a month of an account can
    // hold thousands of rows of which a screenful is drawn.
    mutable std::vector<std::unique_ptr<BillItemRow>> m_billRows;
    mutable std::vector<std::unique_ptr<BillGroupHeader>> m_headers;
};

} // namespace zv
