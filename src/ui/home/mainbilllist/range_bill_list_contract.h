#pragma once

#include "core/i_presenter.h"
#include "model/filter/date_filter.h"

#include <QCoroTask>
#include <memory>

namespace zv {

class HomePageDataList;

/// The view of a bill list of a period loaded from the local database.
class RangeBillListView
{
public:
    virtual ~RangeBillListView() = default;

    /// A finished load: the new list of the filter it was asked for.
    virtual void onGetData(std::shared_ptr<HomePageDataList> data) = 0;

protected:
    RangeBillListView() = default;
    RangeBillListView(const RangeBillListView&) = default;
    RangeBillListView& operator=(const RangeBillListView&) = default;
};

/// Loads a period's bills of the current book for a `RangeBillListView`.
class RangeBillListPresenter : public IPresenter<RangeBillListView>
{
public:
    using IPresenter::IPresenter;

    /// Loads the period and hands the list to the view (when there is one).
    virtual QCoro::Task<void> loadData(DateFilter filter) = 0;
    /// Asks the platform to refresh the home-screen tile: always when
    /// `force`, else only while now lies in the filter's period.
    virtual void refreshWidget(const DateFilter& filter, bool force) = 0;
};

} // namespace zv
