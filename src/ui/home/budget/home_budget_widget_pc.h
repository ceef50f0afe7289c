#pragma once

#include "ui/home/budget/base_home_budget_entry.h"
#include "ui/home/budget/home_budget_figures.h"

namespace zv {

/// The budget card of the desktop dashboard: in today's calendar month a
/// ring of what may still be spent today, and always the ring of the home
/// month's total budget; the gear shows the budget pane. New figures with
/// the same rings move the rings shown.
class HomeBudgetWidgetPC final : public BaseHomeBudgetEntry
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(HomeBudgetWidgetPC)

public:
    explicit HomeBudgetWidgetPC(QWidget* parent = nullptr);
    ~HomeBudgetWidgetPC() override;

    const DesktopBudgetFigures& figures() const { return m_figures; }

protected:
    QWidget* buildContent(const BudgetSetV2& set) override;
    bool updateContent(const BudgetSetV2& set) override;
    void paintEvent(QPaintEvent* event) override;

private:
    DesktopBudgetFigures m_figures;
};

} // namespace zv
