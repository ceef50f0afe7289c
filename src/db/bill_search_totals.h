#pragma once

#include "db/bill_dao.h"
#include "db/db_result.h"
#include "model/stat/stat_set.h"

#include <QList>
#include <QMap>
#include <QString>

#include <vector>

namespace zv {

/// The month totals of a search computed by the database: one grouped
/// statement over the search's bills adds what each bill gives a month list
/// without an account (`BillListTotals` of `BillStatItem`, the refunds and
/// reimbursement records its extension names included), in whole cents, so
/// no bill becomes a record and the sums are exact.
///
/// A bill whose extension or images are not readable JSON is left out, as
/// the list's own reading leaves it out.
class BillSearchTotals final
{
public:
    BillSearchTotals() = delete;

    struct Month
    {
        StatSet stat;
        QMap<int, int> typeCounts;
    };

    /// The totals of the bills with these ids (the search's bills of the
    /// months, as its statements found them) per month: `monthStarts` are
    /// the months' first seconds, ascending, followed by the end of the last
    /// month; the answer holds a month per start, in that order. Amounts in
    /// `currency`; debt bills in `baseCurrency`, as the list takes them.
    static DbResult<QList<Month>> read(const QList<qint64>& ids, const std::vector<qint64>& monthStarts,
                                       const QString& currency, const QString& baseCurrency);

    /// The statement `read` runs for that many months over the bills that
    /// `bills` selects (its values: the currency, the base currency, those
    /// of `bills`, the month ends); with
    /// `sameCurrency` the base currency's amounts are the currency's.
    static QString sql(const QString& bills, int months, bool sameCurrency);
};

} // namespace zv
