#pragma once

#include "model/billlist/abs_range_bill_list.h"
#include "model/filter/date_filter.h"
#include "ui/statistics/single/single_stat_item.h"

#include <QWidget>
#include <memory>

class QVBoxLayout;

namespace zv {

class SwitchButton;

/// The kind a single-item chart shows: a category page shows its
/// category's kind; otherwise the chosen kind while the list holds both
/// spending and income, else the one it holds (spending first).
struct SingleStatKind
{
    int type = 0;
    /// The Expense/Income switch shows: both kinds are there, not a category page.
    bool showSwitch = false;

    static SingleStatKind of(const SingleStatItem& item, const AbsRangeBillList& list, int selected);
};

/// The time bar chart of a single-item page: by day for a month, by month
/// for a whole year, nothing for a range or all time; with the
/// Expense/Income switch under it when both kinds are there.
class SingleStatTimeBarChart final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SingleStatTimeBarChart)

public:
    SingleStatTimeBarChart(const SingleStatItem& item, const DateFilter& date,
                           std::shared_ptr<AbsRangeBillList> list, QWidget* parent = nullptr);

    int selectedType() const { return m_selected; }
    void select(int type);
    /// None for a range or all time.
    QWidget* chart() const { return m_chart; }
    SwitchButton* kindSwitch() const { return m_switch; }

private:
    void rebuild();

    SingleStatItem m_item;
    DateFilter m_date;
    std::shared_ptr<AbsRangeBillList> m_list;
    int m_selected = 0;
    QVBoxLayout* m_column = nullptr;
    QWidget* m_chart = nullptr;
    SwitchButton* m_switch = nullptr;
};

/// The category pie of a single-item page, of the chosen kind, with the
/// Expense/Income switch (not on category pages) and the switch between
/// percentages and amounts under it. Empty when the kind has no categories.
class SingleStatCategoryPieChart final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SingleStatCategoryPieChart)

public:
    SingleStatCategoryPieChart(const SingleStatItem& item, std::shared_ptr<AbsRangeBillList> list,
                               QWidget* parent = nullptr);

    int selectedType() const { return m_selected; }
    bool showValueLabel() const { return m_showValue; }
    void select(int type);
    void toggleValueLabel();
    QWidget* pie() const { return m_pie; }
    SwitchButton* kindSwitch() const { return m_kindSwitch; }
    SwitchButton* valueSwitch() const { return m_valueSwitch; }
    /// Whether the list has categories of the kind (else the view is empty).
    static bool hasPie(const SingleStatItem& item, const AbsRangeBillList& list, int selected);

private:
    void rebuild();

    SingleStatItem m_item;
    std::shared_ptr<AbsRangeBillList> m_list;
    int m_selected = 0;
    bool m_showValue = false;
    QVBoxLayout* m_column = nullptr;
    QWidget* m_pie = nullptr;
    SwitchButton* m_kindSwitch = nullptr;
    SwitchButton* m_valueSwitch = nullptr;
};

} // namespace zv
