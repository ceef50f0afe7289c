#pragma once

#include "db/bill_dao.h"
#include "model/billlist/bill_list_row.h"
#include "ui/bill/bill_item_row.h"

#include <QAbstractListModel>
#include <QHash>
#include <QSet>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace zv {

class SelectBillNotifier;

/// What a month header of the reimbursement list shows.
struct BaoxiaoMonthHeader
{
    QString key; // the group's collapse key
    QString title;
    QString subtitle;
    QString amount; // never cut: the header's other texts give way
    QString amountLabel;
    int year = 0;
    int month = 0;
    bool collapsed = false;
    bool selected = false;
};

/// The rows of the reimbursement page's list: month headers and the bills
/// of open months, each bill with its check box. Bill rows are built the
/// first time they are shown; the check marks follow the selection.
class BaoxiaoListModel final : public QAbstractListModel
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(BaoxiaoListModel)

public:
    /// The month facts a header needs beyond its group.
    struct MonthFacts
    {
        int count = 0;
        double total = 0;
    };

    BaoxiaoListModel(std::shared_ptr<const SelectBillNotifier> selection, QObject* parent = nullptr);

    /// Replaces the rows. `collapsed` and `selectedMonths` answer for each
    /// header; `facts` by month key (year * 100 + month).
    void setRows(const QList<BillListRow>& rows, BXFilterType filter, std::function<bool(const AbsBillGroup&)> collapsed,
                 const QSet<QString>& selectedMonths, const QHash<int, MonthFacts>& facts);
    /// The headers' check marks changed.
    void setSelectedMonths(const QSet<QString>& selectedMonths);
    /// The bills' check marks changed.
    void selectionChanged();

    static constexpr int kFooterHeight = 256;

    /// The empty last row that lets the last bills scroll above the bottom panel.
    bool isFooter(int row) const { return row == m_rows.size(); }
    bool isHeader(int row) const;
    const BaoxiaoMonthHeader* header(int row) const;
    /// The bill row's texts with its check mark; null for a header or out of range.
    const BillItemRow* billRow(int row) const;
    /// The list's own bill of a bill row (with its refunds and records); null otherwise.
    const Bill* billAt(int row) const;
    /// The header rows (tests).
    QList<BaoxiaoMonthHeader> headers() const;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

private:
    std::shared_ptr<const SelectBillNotifier> m_selection;
    QList<BillListRow> m_rows;
    std::vector<std::optional<BaoxiaoMonthHeader>> m_headers;
    mutable std::vector<std::optional<BillItemRow>> m_bills;
};

} // namespace zv
