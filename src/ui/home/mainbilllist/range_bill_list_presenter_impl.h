#pragma once

#include "ui/home/mainbilllist/range_bill_list_contract.h"

#include <optional>

namespace zv {

/// Reads a month of the current book from the local database: the bills of
/// the signed-in user (or those kept while signed out) in the book's own
/// month, newest first, grouped by day with all totals.
class RangeBillListPresenterImpl final : public RangeBillListPresenter
{
public:
    using RangeBillListPresenter::RangeBillListPresenter;

    QCoro::Task<void> loadData(DateFilter filter) override;
    void refreshWidget(const DateFilter& filter, bool force) override;

    /// The new list of the filter, or none when the database failed.
    std::shared_ptr<HomePageDataList> loadFromDB(const DateFilter& filter) const;
};

} // namespace zv
