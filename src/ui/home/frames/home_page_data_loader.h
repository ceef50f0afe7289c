#pragma once

#include "model/filter/date_filter.h"

namespace zv {

class HomeState;

/// Loads the home month's bills of the current book from the local database
/// into `HomeState`'s home data, which the desktop dashboards and the month
/// list read.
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
};

} // namespace zv
