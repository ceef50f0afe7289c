#pragma once

#include <QAbstractListModel>

namespace zv {

class AssetLineState;

/// The month rows of the balance history in the order shown (oldest first,
/// or newest first), each with the texts and marks its row draws.
class AssetLineListModel final : public QAbstractListModel
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(AssetLineListModel)

public:
    enum Role {
        MonthRole = Qt::UserRole + 1, ///< "2024/03"
        RealtimeRole,                 ///< the live month
        DiffTextRole,                 ///< "--" on the live month, "+" before a positive amount
        DiffBillTypeRole,             ///< colour of the discrepancy: 1 up, 0 down, 20 nothing; -1 live
        BalanceTextRole,              ///< the shown balance with the asset's currency sign
        StoredRole,                   ///< a stored or edited month (drawn in the secondary colour)
        ClickHintRole,                ///< "Click to view" stands under the discrepancy
        HistoryIndexRole,             ///< the month's place in the history (ascending)
    };

    explicit AssetLineListModel(AssetLineState* state, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    /// The history index of a row shown.
    int historyIndex(int row) const;

private:
    AssetLineState* m_state;
};

} // namespace zv
