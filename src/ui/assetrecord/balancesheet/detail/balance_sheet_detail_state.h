#pragma once

#include "model/balance_sheet.h"
#include "model/filter/date_filter.h"

#include <QCoroTask>
#include <QObject>
#include <optional>

namespace zv {

/// What the balance sheet detail page shows: one month's sheet, and which
/// asset's row spins while the month is worked out again after that asset's
/// history was corrected.
///
/// A reload ends with no spinning row whatever it finds: the month's new
/// sheet when the year's sheets hold it; for the current month, whose sheet
/// the year's sheets never hold, the live sheet built again; otherwise the
/// sheet it had.
class BalanceSheetDetailState final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(BalanceSheetDetailState)

public:
    BalanceSheetDetailState(DateFilter dateFilter, BalanceSheet sheet, QObject* parent = nullptr);

    const DateFilter& dateFilter() const { return m_filter; }
    const BalanceSheet& sheet() const { return m_sheet; }
    std::optional<qint64> refreshingAssetId() const { return m_refreshing; }

    /// The answer to "asset_trend.refresh" with the corrected asset's id.
    QCoro::Task<void> reload(std::optional<qint64> assetId);

Q_SIGNALS:
    void changed();

private:
    DateFilter m_filter;
    BalanceSheet m_sheet;
    std::optional<qint64> m_refreshing;
    quint64 m_sequence = 0;
};

} // namespace zv
