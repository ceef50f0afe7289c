#pragma once

#include "model/budget/budget_set_v2.h"
#include "model/category.h"
#include "model/filter/date_filter.h"
#include "ui/budget/budget_manage_contract.h"

#include <QObject>
#include <QString>

#include <memory>
#include <optional>

namespace zv {

class BudgetManagePresenterImpl;

/// Everything the budget page shows and edits, apart from its widgets: the
/// period, the set of its budgets, and the flags loaded, edited, saving,
/// server refresh and tip shown. Every change to the set is made here; the
/// page asks, shows dialogs and toasts, and rebuilds on `changed`.
///
/// Two rules keep the user's edits: a server set that arrives after the set
/// was edited, or for a period the page has left, is dropped; and a save's
/// reply (an empty one included) becomes the shown set only for the period
/// it was sent for.
class BudgetManageState final : public QObject, public BudgetManageView
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(BudgetManageState)

public:
    /// What a confirmed category amount leads to.
    enum class CategoryStep
    {
        /// A new budget with no amount: "Budget amount must be greater than 0".
        RefusedZero,
        /// An existing budget with no amount was removed.
        Deleted,
        /// The category sum passes the total: the page shows the tip first,
        /// and its confirm adds (`finalAddCategory`).
        NeedsTip,
        Added,
    };

    /// Starts on the current month, or on a copy of `period`.
    explicit BudgetManageState(const std::optional<DateFilter>& period, QObject* parent = nullptr);
    ~BudgetManageState() override;

    const DateFilter& filter() const { return m_filter; }
    const BudgetSetV2& set() const { return m_set; }
    bool isLoaded() const { return m_loaded; }
    bool isEdited() const { return m_edited; }
    bool isSaving() const { return m_saving; }
    bool serverRefresh() const { return m_serverRefresh; }
    bool tipsShown() const { return m_tipsShown; }
    BudgetManagePresenterImpl* presenter() const { return m_presenter; }

    /// The page title of the period.
    QString title() const;
    static QString titleFor(const DateFilter& filter);

    /// The server when the server-refresh flag is set (the refresh
    /// spinner runs until its reply), else the table and, when stale, the server.
    QCoro::Task<void> doRefresh();
    /// The refresh button: the next refresh goes to the server.
    void setServerRefresh() { m_serverRefresh = true; }
    /// A new period (month < 1: the whole year): edits are dropped; the page
    /// then refreshes.
    void changePeriod(int year, int month);

    /// The total budget's limit; false (nothing changes) when below the
    /// sum of the category limits.
    bool setFullLimit(double amount);
    /// A confirmed category amount for the category (budget: the row's, none
    /// for a new one; currentLimit: its limit, 0 for a new one).
    CategoryStep inputCategoryLimit(const std::optional<UserBudget>& budget, const Category& category,
                                    double currentLimit, double amount);
    /// Sets the category's budget to the amount (above 0), with the use of
    /// the local bills.
    bool finalAddCategory(const Category& category, double amount);
    void deleteBudget(const UserBudget& budget);
    /// Starts the save of the whole set; false when one runs already or
    /// nobody is signed in (then the sign-in toast shows).
    bool startSave();

    void onGetData(std::shared_ptr<BudgetSetV2> set, bool fromServer, bool bumpHome,
                   const DateFilter& period) override;
    void onSaveFinished(const std::optional<QList<UserBudget>>& list) override;

Q_SIGNALS:
    /// The set, the period or a flag changed.
    void changed();
    /// The server refresh started or ended (the refresh button's spinner).
    void serverRefreshRunning(bool running);
    /// The period changed: the page starts its pull-to-refresh.
    void periodChanged();

private:
    void setEdited(bool edited);

    DateFilter m_filter;
    BudgetSetV2 m_set;
    BudgetManagePresenterImpl* m_presenter = nullptr;
    std::optional<DateFilter> m_savingPeriod;
    bool m_loaded = false;
    bool m_edited = false;
    bool m_saving = false;
    bool m_serverRefresh = false;
    bool m_tipsShown = false;
};

} // namespace zv
