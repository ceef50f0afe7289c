#pragma once

#include <QHash>

#include "db/db_result.h"
#include "model/asset.h"
#include "model/asset_snapshot.h"
#include "model/bill.h"
#include "model/currency_convertor.h"
#include "model/filter/date_filter.h"

#include <QList>
#include <QString>

namespace zv {

/// Month-end balances of one asset, worked out from its bills, its initial
/// money and the months the user adjusted by hand (the only ones stored).
/// Stateless: every call reads the database afresh.
///
/// A month's flow is the sum of the asset's eight inflow accumulators less
/// the sum of its eight outflow ones; the running balance starts at 0 in the
/// first month (the creation month, or the oldest bill's when earlier), takes
/// the initial money in the creation month, and is replaced by a stored month
/// from which the following months go on.
class AssetLinePresenterImpl final
{
public:
    using PriceMap = CurrencyConvertor::PriceMap;

    /// The months from `startMonth` to `endMonth` (month filters), oldest
    /// first; fewer when the asset starts later or a finished debt or loan
    /// ends earlier. A failed read of the bills or the stored months is an error.
    DbResult<QList<AssetSnapshot>> getSnapListOfAsset(const PriceMap& currencyMap, const Asset& asset,
                                                      const DateFilter& startMonth, const DateFilter& endMonth) const;

    /// The balance history shown for the years firstYear to lastYear: up to
    /// December of lastYear, or up to last month when lastYear is this year,
    /// followed then by the live month (not for a debt or loan finished before).
    DbResult<QList<AssetSnapshot>> loadRange(const Asset& asset, int firstYear, int lastYear) const;

    /// The computation itself, on bills given newest first; no database work.
    static QList<AssetSnapshot> _convertSnapshots(const PriceMap& currencyMap, const Asset& asset,
                                                  const QList<AssetSnapshot>& storedSnapshots, QList<Bill> bills,
                                                  const DateFilter& startMonth, const DateFilter& endMonth);

    /// Each month's flow of the asset, by month index (year * 12 + month - 1),
    /// and the start of the oldest month with a bill (0 without bills).
    struct MonthFlows
    {
        QHash<int, double> flows;
        qint64 firstBill = 0;
        /// Adds the flows of more bills (given newest first, of months not seen yet).
        void add(const Asset& asset, QList<Bill> bills);
    };
    /// The same computation on flows already summed month by month.
    static QList<AssetSnapshot> _convertFlows(const PriceMap& currencyMap, const Asset& asset,
                                              const QList<AssetSnapshot>& storedSnapshots, const MonthFlows& flows,
                                              const DateFilter& startMonth, const DateFilter& endMonth);

    /// "2024_3": the year, "_" and the month without a leading zero.
    static QString _getMapKey(int year, int month);
};

} // namespace zv
