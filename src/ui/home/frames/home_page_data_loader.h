#pragma once

#include "model/filter/date_filter.h"

#include <QList>

namespace zv {

class Bill;
class HomeState;

/// Loads the home month's bills of the current book from the local database
/// into `HomeState`'s home data, which the desktop dashboards and the month
/// list read.
///
/// After a write of the window's own, the month is not read again when the
/// write is known row by row (WriteRecord): the shown month was read right
/// before it, nothing else was written since, and it wrote bill rows that
/// stand alone in the list (no refund or reimbursement links to or from
/// them, no other bill of the same second). Only those rows are read, with
/// the month's own statement, and put in their places; anything else is a
/// whole reading of the month, as before.
class HomePageDataLoader final
{
public:
    HomePageDataLoader() = delete;

    /// Whether the two filters name the same period.
    static bool samePeriod(const DateFilter& a, const DateFilter& b);

    /// Reads the bills of the period (the signed-in user's, or those kept
    /// while signed out) and stores them. A result whose period is no longer
    /// the home month is dropped: a later load is on its way. False when
    /// nothing was stored (dropped or a database error).
    static bool loadData(HomeState& state, const DateFilter& filter);

    /// The same after `saved` was written as a new bill: when the last write
    /// added only that row right after the shown month was read, the row is
    /// read and put in its place (or, when the month's listing does not hold
    /// it, nothing changes); otherwise the month is read whole. True when
    /// the home data is what a reading of the month gives now.
    static bool loadAfterSave(HomeState& state, const DateFilter& filter, const Bill& saved);

    /// After the bills `marked` of the home data were marked synchronised in
    /// place (HomeState::markHomeBillsSynced), for the push's write that
    /// marked them: when that write changed only those rows right after the
    /// shown month was read, and they read back as they are now held, the
    /// month's reading counts as current again, so that the next save (and
    /// the budget card) need not read it whole. Nothing is shown anew.
    static void followMarks(HomeState& state, const QList<qint64>& marked);
};

} // namespace zv
