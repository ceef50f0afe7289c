#pragma once

#include "core/pair.h"
#include "model/asset_snapshot.h"
#include "model/balance_sheet_item_wrapper.h"

#include <QList>
#include <QMap>
#include <QString>
#include <memory>

namespace zv {

class AssetStat;
class DateFilter;

/// The net-worth picture of one month: the user's assets and liabilities at
/// the end of the month, one snapshot each, grouped into assets (cash,
/// receivables) and liabilities, with the totals, the net worth, the debt
/// ratio and the change against the previous month's sheet. Computed and
/// shown, never stored.
///
/// Building order: make the sheet with its time, `addOrUpdate` every snapshot
/// whose asset passes `shouldAddInSheet`, `reGroup`, then set `previous`.
class BalanceSheet final
{
public:
    static constexpr int kSubTypeOther = 10;
    static constexpr int kSubTypeCash = 11;
    static constexpr int kSubTypeReceivable = 12;
    static constexpr int kSubTypeCurrentLiability = 21;

    /// 00:00 local of the last day of the sheet's month, epoch seconds.
    qint64 timeInSec = 0;
    /// The rows to show, rebuilt by reGroup.
    QList<BalanceSheetItemWrapper> items;
    /// The sheet of the month before, for getDiffValue.
    std::shared_ptr<const BalanceSheet> previous;

    explicit BalanceSheet(qint64 timeInSec) : timeInSec(timeInSec) {}

    /// Whether an asset belongs in a sheet: it counts in the net assets.
    static bool shouldAddInSheet(const Asset& asset) { return asset.incount == 1; }
    /// The sub type a snapshot is sorted under (kSubType...).
    static int subTypeOf(const AssetSnapshot& snap);

    /// Takes a snapshot in under its sub type unless its value is 0 (false)
    /// or that very snapshot is there already. Snapshots are shared, so an
    /// adjustment made to one shows in the sheet after the next reGroup.
    bool addOrUpdate(const std::shared_ptr<AssetSnapshot>& snap);
    /// Rebuilds the rows and both totals from the snapshots.
    void reGroup();

    /// The current month's sheet from the assets of the asset statistic, at
    /// the end of the month of a month filter.
    static BalanceSheet newSheetFromAssetStat(const AssetStat& stat, const DateFilter& filter);

    double assetTotal() const { return m_assetTotal; }
    /// Normally negative or 0: liabilities carry negative values.
    double liabilityTotal() const { return m_liabilityTotal; }
    /// How many rows count on the asset side and on the liability side.
    int assetCount() const { return m_assetCount; }
    int liabilityCount() const { return m_liabilityCount; }
    /// The snapshots of one sub type, in the order added.
    QList<std::shared_ptr<AssetSnapshot>> snapshotsOf(int subType) const { return m_snaps.value(subType); }

    /// Net worth: asset total minus the absolute liability total.
    double getTotalBalance() const;
    /// Absolute liability total over the asset total; without assets 1 when
    /// there are liabilities and 0 when there are none.
    double getDebtRatio() const;
    /// Share of the assets in assets plus absolute liabilities; 0 without assets.
    double getPercent() const;
    /// (change of net worth against the previous sheet, change over the
    /// absolute previous net worth); (0, 0) without a previous sheet, and a
    /// ratio of 0 when the previous net worth is 0.
    Pair<double, double> getDiffValue() const;
    bool isSet() const { return !items.isEmpty(); }

    /// "timeInSec=<time>;items=<rows>", for debug output.
    QString toString() const;

private:
    double m_assetTotal = 0;
    double m_liabilityTotal = 0;
    int m_assetCount = 0;
    int m_liabilityCount = 0;
    QMap<int, QList<std::shared_ptr<AssetSnapshot>>> m_snaps;
};

} // namespace zv
