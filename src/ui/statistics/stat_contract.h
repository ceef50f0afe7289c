#pragma once

#include "core/i_presenter.h"
#include "model/stat/time_range_statistics.h"

namespace zv {

class BookFilter;
class BookMemberFilter;
class DateFilter;

/// The statistics page as its presenter sees it.
class StatView
{
public:
    virtual ~StatView() = default;

    /// The statistics of the newest load, unsorted.
    virtual void onGetData(TimeRangeStatistics statistics) = 0;

protected:
    StatView() = default;
    StatView(const StatView&) = default;
    StatView& operator=(const StatView&) = default;
};

/// Computes the statistics of a period on the device for a `StatView`.
class StatPresenter : public IPresenter<StatView>
{
public:
    using IPresenter::IPresenter;

    /// Starts a load of the period for the ledgers and (when any) members.
    virtual void refresh(const DateFilter& date, const BookFilter& books, const BookMemberFilter* members) = 0;
};

} // namespace zv
