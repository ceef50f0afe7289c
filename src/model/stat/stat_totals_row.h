#pragma once

#include "model/stat/stat_order_key.h"
#include "model/stat/stat_set.h"

#include <QString>

namespace zv {

/// Kept statistics of the bills (not deleted) of one book, local calendar
/// month, member, category and bill type: what the statistics engine would
/// add up for them, so that a whole month is read from a few rows instead of
/// its bills.
class StatTotalsRow final
{
public:
    qint64 bookId = -1;
    int month = 0; // year * 100 + month
    QString userId;
    qint64 cateId = 0; // 0: the bills name no category
    int type = 0;
    int bills = 0;
    /// The bills' classifications (BillStatItem) in the base currency the
    /// totals were made for, added with StatSet::copy.
    StatSet stat;
    /// What the bills book on their category (BillStatItem::categoryAmount
    /// above 0), and how many of them do.
    double cateAmount = 0;
    int cateCount = 0;
    /// The newest of the bills that book their category: a category's place
    /// in a list follows its own newest booking, not a newer bill of the row
    /// that books nothing on it (refunded in full, for one).
    StatOrderKey cateNewest;
    StatOrderKey newest;
    StatOrderKey oldest;
    /// The member name the oldest bill carries; empty for none.
    QString oldestName;
};

} // namespace zv
