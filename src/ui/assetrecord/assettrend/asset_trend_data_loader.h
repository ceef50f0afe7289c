#pragma once

#include "db/db_result.h"
#include "model/balance_sheet.h"

#include <QList>

namespace zv {

/// Builds the monthly balance sheets of one year from the month-end balances
/// of every asset counted in the net assets (any status, debts and loans
/// included), as the balance history computes them. Reads the database
/// afresh on every call.
class AssetTrendDataLoader final
{
public:
    /// The sheets of the year, oldest first: every month up to December, or
    /// up to last month in the current year. A month in which no counted
    /// asset has a balance gives no sheet. Each sheet's `previous` is the
    /// last sheet built before it; the first one's is December of the year
    /// before, which is never returned. A failed read is an error.
    DbResult<QList<BalanceSheet>> load(int year) const;

    /// The current month's live sheet from the assets' balances now, as the
    /// asset list builds it.
    static BalanceSheet liveSheet();

    /// Whether a row of the sheets holds a finished debt or loan that has no
    /// finish time: such an asset stays in every later sheet.
    static bool hasDebtWithoutEndDate(const QList<BalanceSheet>& sheets);
};

} // namespace zv
