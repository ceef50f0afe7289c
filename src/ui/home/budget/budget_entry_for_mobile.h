#pragma once

#include "ui/home/budget/base_home_budget_entry.h"
#include "ui/home/budget/home_budget_figures.h"

namespace zv {

/// The budget card of the phone and tablet month list: what is left of the
/// home month's total budget, the daily average inside the book's period,
/// the bar; a tap opens the budget page, "more" offers to hide the card for
/// the current book.
class BudgetEntryForMobile final : public BaseHomeBudgetEntry
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(BudgetEntryForMobile)

public:
    static constexpr int kTopMargin = 12;
    static constexpr const char* kPageName = "BudgetEntryForMobile";

    explicit BudgetEntryForMobile(QWidget* parent = nullptr);

    /// Registers the card under its page name for the month list.
    static void registerPage();

    /// The figures of the shown set (empty without one).
    const PhoneBudgetFigures& figures() const { return m_figures; }
    /// Turns the card off for the current book (the "Hide this module" action).
    void hideModule();
    /// Opens the action sheet of the "more" button.
    void openMore();

protected:
    QWidget* buildContent(const BudgetSetV2& set) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    PhoneBudgetFigures m_figures;
};

} // namespace zv
