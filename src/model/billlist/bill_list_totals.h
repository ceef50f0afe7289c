#pragma once

#include "model/bill.h"
#include "model/stat/category_stat.h"
#include "model/stat/stat_set.h"

#include <QMap>
#include <QString>

#include <optional>

namespace zv {

/// How one bill adds to the totals of a grouped bill list: what kind of
/// money it is, and for a list of one account, which way the money moved
/// through that account.
class BillListTotals final
{
public:
    using CategoryStats = QMap<int, QMap<qint64, CategoryStat>>; // bill type -> category id -> totals

    /// Adds `bill` to its group's totals and, when given, to the list's
    /// totals and per-category totals; amounts in `convertCurrency`.
    /// `listAsset` is the list's account, -1 for none.
    static void add(const Bill& bill, StatSet& groupStat, StatSet* listStat, CategoryStats* cateStats,
                    qint64 listAsset, const std::optional<QString>& convertCurrency);

private:
    static void addCategory(CategoryStats& cateStats, const Bill& bill, double amount);
};

} // namespace zv
