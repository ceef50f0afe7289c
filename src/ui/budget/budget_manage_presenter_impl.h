#pragma once

#include "ui/budget/budget_manage_contract.h"

#include <QObject>
#include <QPointer>

namespace zv {

/// The budget page's presenter: the period's budgets of the current book
/// from the local table and from `budget/list`, and the save of a whole
/// period through `budget/submitv2`. Every result carries the period it is
/// of; nothing reaches the view once its owner is gone. Signed out nothing
/// is sent: refreshes read the table and a save does nothing.
class BudgetManagePresenterImpl final : public QObject, public BudgetManagePresenter
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(BudgetManagePresenterImpl)

public:
    /// `owner` is the view's widget, whose destruction ends the reports.
    BudgetManagePresenterImpl(BudgetManageView* view, QObject* owner);

    QCoro::Task<void> refreshAuto(DateFilter filter, Book book) override;
    QCoro::Task<void> refreshByUser(DateFilter filter) override;
    QCoro::Task<std::shared_ptr<BudgetSetV2>> loadBudgetFromAPI(DateFilter filter) override;
    bool needRefreshFromAPI(const DateFilter& filter, const Book& book) const override;
    /// Code 200: the reply replaces the period's local budgets, goes to the
    /// view, and an empty reply is written to the user log ("ClearBudget").
    /// Other codes: none goes to the view (the request layer showed the
    /// message). A reply budget without its category record or its use
    /// takes them from the sent budget of the same category.
    QCoro::Task<void> saveBudget(BudgetSetV2 set, DateFilter filter) override;

private:
    BudgetManageView* liveView() const;

    QPointer<QObject> m_owner;
};

} // namespace zv
