#pragma once

#include "model/budget/user_budget.h"

#include <QWidget>
#include <functional>
#include <optional>

namespace zv {

class AmountLabel;
class BudgetCircleProgressWidget;

/// What a category budget row hands back.
struct BudgetCategoryCallbacks
{
    std::function<void(const UserBudget&)> onDelete{};
    std::function<void(const UserBudget&, const std::optional<Category>&, double limit)> onEdit{};
    std::function<void(const UserBudget&)> onTap{};
};

/// The row of one category budget: the category's icon and name over its
/// limit (and bill count), the ring of its spending at the right, and a thin
/// line under it (none under the last row, which rounds its lower corners;
/// indented under sub-category rows and under a top-level row that has
/// sub-category budgets). Sub-category rows are indented under their
/// parent's name. A tap calls the tap callback; the context menu (also on
/// the Menu key) offers "Edit" and "Delete".
class BudgetCategoryWidget final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(BudgetCategoryWidget)

public:
    /// Where a row starts: 16, or under the parent's name for a sub-category.
    static int leftInsetFor(const UserBudget& budget);
    /// "Total:" and the limit, followed by " | " and the bill count when any.
    static QString subtitleText(const UserBudget& budget);
    /// Where the line under the row starts; none for the last row.
    static std::optional<int> dividerInsetFor(const UserBudget& budget, bool isLast);

    /// `slideRatio`, the share of the row the actions took as a swipe, is kept
    /// for callers; the actions are a menu here.
    BudgetCategoryWidget(UserBudget budget, bool isLast, BudgetCategoryCallbacks callbacks, double slideRatio = 0.35,
                         QWidget* parent = nullptr);

    const UserBudget& budget() const { return m_budget; }
    AmountLabel* subtitle() const { return m_subtitle; }
    BudgetCircleProgressWidget* ring() const { return m_ring; }

    void edit();
    void remove();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void showActions(const QPoint& globalPos);

    UserBudget m_budget;
    bool m_isLast;
    BudgetCategoryCallbacks m_callbacks;
    AmountLabel* m_subtitle = nullptr;
    BudgetCircleProgressWidget* m_ring = nullptr;
};

} // namespace zv
