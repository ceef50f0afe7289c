/*
 * Presents the state's months as list rows without keeping a copy: the row count, texts and marks
 * are read from the state at each call. A row number is first mapped to a place in the ascending
 * history, so the display order can flip without moving any month. When the state reports a
 * changed history, the whole model resets.
 */
#include "ui/assetrecord/assetline/list/asset_line_list_model.h"

#include "core/format_money.h"
#include "net/currency_helper.h"
#include "ui/assetrecord/assetline/list/asset_line_state.h"
#include "ui/assetrecord/balance_line_chart_builder.h"

namespace zv {

AssetLineListModel::AssetLineListModel(AssetLineState* state, QObject* parent)
    : QAbstractListModel(parent), m_state(state)
{
    connect(m_state, &AssetLineState::historyChanged, this, [this] {
        // The state already holds the new months here, so nothing remains to be done between the
        // two calls.
        beginResetModel();
        endResetModel();
    });
}

int AssetLineListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_state->history().size());
}

int AssetLineListModel::historyIndex(int row) const
{
    const int n = int(m_state->history().size());
    if (row < 0 || row >= n)
        return -1;
    // With five months shown newest first, row 0 is month 4 and row 4 is month 0.
    return m_state->newestFirst() ? n - 1 - row : row;
}

QVariant AssetLineListModel::data(const QModelIndex& index, int role) const
{
    // Past this check the row lies within the history, so historyIndex cannot hand -1 to at().
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const int i = historyIndex(index.row());
    const AssetSnapshot& s = m_state->history().at(i);
    MoneyFormatOptions money;
    money.currencySign = CurrencyHelper::getAssetSign(&m_state->asset());
    switch (role) {
    case Qt::DisplayRole:
    case MonthRole:
        return BalanceLineChartBuilder::monthText(s.time);
    case RealtimeRole:
        return s.isRealtimeValue;
    case DiffTextRole:
        if (s.isRealtimeValue)
            return QStringLiteral("--");
        return (s.diff > 0 ? QStringLiteral("+") : QString()) + formatMoney(s.diff, money);
    case DiffBillTypeRole:
        if (s.isRealtimeValue)
            return -1;
        return s.diff > 0 ? 1 : (s.diff < 0 ? 0 : 20);
    case BalanceTextRole:
        return formatMoney(s.getDisplayValue(), money);
    case StoredRole:
        return !s.isComputed;
    case ClickHintRole:
        // Tested on the history place, not the row, so the hint stays on the earliest month in
        // either order.
        return m_state->showClickHint() && i == 0;
    case HistoryIndexRole:
        return i;
    default:
        return {};
    }
}

QHash<int, QByteArray> AssetLineListModel::roleNames() const
{
    QHash<int, QByteArray> names = QAbstractListModel::roleNames();
    names.insert(MonthRole, "month");
    names.insert(RealtimeRole, "realtime");
    names.insert(DiffTextRole, "diffText");
    names.insert(DiffBillTypeRole, "diffBillType");
    names.insert(BalanceTextRole, "balanceText");
    names.insert(StoredRole, "stored");
    names.insert(ClickHintRole, "clickHint");
    names.insert(HistoryIndexRole, "historyIndex");
    return names;
}

} // namespace zv
