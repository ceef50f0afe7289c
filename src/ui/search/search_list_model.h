#pragma once

#include "model/billlist/bill_list_row.h"

#include <QAbstractListModel>

namespace zv {

class BillListModel;

/// The rows of the search's result list: the keyword field, the summary
/// card (both shown by index widgets), then the month groups and bills of
/// a `BillListModel`. New results remove and insert the bill rows and never
/// reset the model, so the two widgets on top live on. The rows of an
/// earlier result (every book when the keyword was empty) are let go on a
/// worker thread, so that freeing their bills never holds up the new list.
class SearchListModel final : public QAbstractListModel
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SearchListModel)

public:
    static constexpr int kFieldRow = 0;
    static constexpr int kSummaryRow = 1;
    static constexpr int kFirstBillRow = 2;

    explicit SearchListModel(QObject* parent = nullptr);

    BillListModel* bills() const { return m_bills; }
    void setBillRows(QList<BillListRow> rows);
    /// The index of a list row in the bill model; invalid for the two top rows.
    QModelIndex billIndex(const QModelIndex& index) const;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

private:
    BillListModel* m_bills;
};

} // namespace zv
