#pragma once

#include "model/book_config.h"
#include "model/budget/budget_set_v2.h"
#include "model/filter/date_filter.h"

#include <QWidget>
#include <functional>
#include <optional>

namespace zv {

class AmountLabel;
class BudgetCircleProgressWidget;
class PlainLabel;

/// The total budget card of a period: the title, the book month's dates
/// when the current book's months start on a custom day, the limit and the
/// spending counted against it, and, when some spending of the period is
/// excluded from budgets, a line naming it that opens those bills; the ring
/// at the right. A tap anywhere but on that line runs the tap callback.
class FullBudgetWidget final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FullBudgetWidget)

public:
    FullBudgetWidget(BudgetSetV2 set, DateFilter filter, std::function<void()> onTap, QWidget* parent = nullptr);

    /// "Not Set" without a total budget; else "Total:" and the limit,
    /// followed by " | Expenses:" and the shown spending when above 0.
    static QString amountText(const BudgetSetV2& set);
    /// The custom book month's dates of a month period; none for a year and
    /// for other books.
    static std::optional<QString> dateText(const std::optional<BookConfig>& config, const DateFilter& filter);

    AmountLabel* amountLine() const { return m_amount; }
    /// The line of spending excluded from budgets; none when there is none.
    QWidget* notBudgetLine() const { return m_notBudget; }
    BudgetCircleProgressWidget* ring() const { return m_ring; }

    /// Opens the bills excluded from budgets (the not-in-budget line's tap).
    void openNotBudgetBills();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    BudgetSetV2 m_set;
    DateFilter m_filter;
    std::function<void()> m_onTap;
    double m_notBudgetMoney = 0;
    AmountLabel* m_amount = nullptr;
    QWidget* m_notBudget = nullptr;
    BudgetCircleProgressWidget* m_ring = nullptr;
};

} // namespace zv
