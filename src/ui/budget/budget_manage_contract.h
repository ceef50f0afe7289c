#pragma once

#include "model/budget/budget_set_v2.h"
#include "model/budget/user_budget.h"
#include "model/filter/date_filter.h"
#include "core/i_presenter.h"

#include <QCoroTask>
#include <QList>

#include <memory>
#include <optional>

namespace zv {

class Book;

/// What the budget page's presenter reports to the page.
class BudgetManageView
{
public:
    virtual ~BudgetManageView() = default;

    /// A set of `period` (null when the server call failed); `fromServer`
    /// for server refreshes; `bumpHome` asks the home budget card to reload.
    virtual void onGetData(std::shared_ptr<BudgetSetV2> set, bool fromServer, bool bumpHome,
                           const DateFilter& period) = 0;
    /// The budgets the server saved (possibly none), or none when the save failed.
    virtual void onSaveFinished(const std::optional<QList<UserBudget>>& list) = 0;
};

/// The table and server work of the budget page; results go to the view.
class BudgetManagePresenter : public IPresenter<BudgetManageView>
{
public:
    using IPresenter::IPresenter;

    /// The period's local set, then a server load when the cached copy is stale.
    virtual QCoro::Task<void> refreshAuto(DateFilter filter, Book book) = 0;
    /// A server load of the period.
    virtual QCoro::Task<void> refreshByUser(DateFilter filter) = 0;
    /// `budget/list` through the home budget loader; null on failure.
    virtual QCoro::Task<std::shared_ptr<BudgetSetV2>> loadBudgetFromAPI(DateFilter filter) = 0;
    /// Whether the cached copy of the period of the book is older than the refresh interval.
    virtual bool needRefreshFromAPI(const DateFilter& filter, const Book& book) const = 0;
    /// Sends every budget of the set for the period and stores the reply.
    virtual QCoro::Task<void> saveBudget(BudgetSetV2 set, DateFilter filter) = 0;
};

} // namespace zv
