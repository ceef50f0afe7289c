#pragma once

#include "model/book_config.h"
#include "model/category.h"
#include "model/filter/date_filter.h"
#include "ui/kit/base_page.h"

#include <QCoroTask>
#include <QPointer>

#include <functional>
#include <optional>

class QStackedLayout;
class QVBoxLayout;

namespace zv {

class BudgetManageState;
class LazyLoadEmptyPage;
class LazyWidgetList;
class ProcessButton;
class UserBudget;
class ZVAppBar;
class ZVRefreshAppBarButton;
class ZVRefreshIndicator;

/// The budgets of the current book for one month or year: the total budget
/// card, the category header and one row per category budget, and the rules
/// card. Everything is edited on the page and saved at once with the Save
/// bar (or Ctrl+S); leaving drops unsaved edits. The logic lives in
/// `BudgetManageState`; this is its view, with the dialogs and toasts.
class BudgetManagePage final : public BasePage
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(BudgetManagePage)

public:
    /// The named page and the link opener ("open_budget").
    static void registerPages();

    BudgetManagePage(Key key, std::optional<DateFilter> period, QWidget* parent = nullptr);
    ~BudgetManagePage() override;

    BudgetManageState* state() const { return m_state; }
    LazyWidgetList* list() const { return m_list; }
    ZVAppBar* appBar() const;
    ZVRefreshAppBarButton* refreshButton() const;
    ZVRefreshIndicator* refreshIndicator() const { return m_indicator; }
    /// The Save button; none while nothing is edited.
    ProcessButton* saveButton() const;

    /// What the controls do (tests call them).
    void onTapFull();
    void chooseCategory();
    void inputCategoryLimit(const std::optional<UserBudget>& budget, const Category& category,
                            double currentLimit);
    /// The category's bills of the period, in a sheet.
    void onClickCategoryBudget(const UserBudget& budget);
    void save();
    void openHelp();
    void refreshByButton();

    QAbstractScrollArea* primaryScrollArea() const override;
    /// Edited budgets not yet saved: leaving the page asks first.
    bool hasUnsavedChanges() const override;

protected:
    void initState() override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void rebuild();
    void rebuildAppBar();
    QWidget* buildRow(int index);
    QWidget* buildTitleView();

    BudgetManageState* m_state = nullptr;
    QStackedLayout* m_stack = nullptr;
    LazyLoadEmptyPage* m_placeholder = nullptr;
    QWidget* m_content = nullptr;
    QVBoxLayout* m_contentLayout = nullptr;
    QPointer<ZVAppBar> m_appBar;
    QPointer<ZVRefreshAppBarButton> m_refresh;
    ZVRefreshIndicator* m_indicator = nullptr;
    LazyWidgetList* m_list = nullptr;
    QWidget* m_bottomBar = nullptr;
    ProcessButton* m_save = nullptr;
    bool m_serverRunning = false;
    QString m_shownTitle;
    bool m_shownRefresh = false;
};

} // namespace zv
