#pragma once

#include <QWidget>
#include <functional>

namespace zv {

class BudgetSetV2;
class PlainLabel;

/// The card over the category budgets of the budget page: the title, the
/// sum of the category limits (or a hint while there are none) and an add
/// icon. With rows under it only its upper corners are rounded, so that it
/// joins them. A tap (or Enter/Space) runs `onTap`.
class BudgetCategoryHeader final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(BudgetCategoryHeader)

public:
    BudgetCategoryHeader(const BudgetSetV2& set, std::function<void()> onTap, QWidget* parent = nullptr);

    /// "Total:" and the category limits when the set holds more than the
    /// total budget, else the hint to set category budgets.
    static QString subtitleText(const BudgetSetV2& set);
    PlainLabel* subtitle() const { return m_subtitle; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    std::function<void()> m_onTap;
    bool m_joinsRows;
    PlainLabel* m_subtitle = nullptr;
};

} // namespace zv
