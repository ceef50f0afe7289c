#pragma once

#include "model/budget/user_budget.h"

#include <QList>
#include <QStringList>
#include <QWidget>

#include <optional>

namespace zv {

class BudgetTableCell;

/// One row of the budget table as text.
struct BudgetTableRowData
{
    QStringList texts;
    /// The difference (limit - use) is not above 0: shown in the spending colour.
    bool differenceUsedUp = false;
    bool isTotal = false;
    /// The category budget the row opens; none for the total row.
    std::optional<UserBudget> budget;
};

/// The budget table of the desktop dashboard: a header, one row per
/// category budget with its bill count, limit, use and difference, and the
/// total budget's row last. A category row opens the category's bills of
/// the home month in a sheet. Nothing (zero height) without budgets. New
/// figures with the same rows (a saved bill, a sync) change the cells'
/// texts in place; only other rows build the table anew.
class BudgetCategoryListTableWidget final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(BudgetCategoryListTableWidget)

public:
    explicit BudgetCategoryListTableWidget(QWidget* parent = nullptr);
    ~BudgetCategoryListTableWidget() override;

    static QStringList headerTexts();
    /// The rows after the header, in list order, the total row last.
    static QList<BudgetTableRowData> buildRows(const QList<UserBudget>& budgets);
    /// The row's bill list: the category's bills of the home month (with its
    /// sub-categories for a top-level category) in a sheet; nothing for a
    /// budget without a category.
    static void onTabRow(QWidget* context, const UserBudget& budget);

    /// The cell at (row, column) counting the header as row 0; null outside.
    BudgetTableCell* cell(int row, int column) const;
    int rowCount() const { return int(m_cells.size()); }

    /// Below this width the bill count column steps aside for the amounts.
    static constexpr int kNarrowWidth = 520;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void rebuild();
    /// Puts the rows' figures into the cells shown; false when the table
    /// has other rows.
    bool updateInPlace(const QList<BudgetTableRowData>& rows);
    /// Shows the bill count column only where the amounts keep their room.
    void fitColumns();

    QWidget* m_table = nullptr;
    QList<QList<BudgetTableCell*>> m_cells;
    bool m_hasTotal = false;
};

} // namespace zv
