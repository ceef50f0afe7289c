/*
 * Shows the time bars and the category pie of one list, each with its own selected kind, so
 * switching one leaves the other as it is. Every change goes through the widget's rebuild(), which
 * empties the column, lets SingleStatKind::of settle the kind, and creates the views and switches
 * again. The switches call back into select() or toggleValueLabel(), so a rebuild often runs
 * inside a callback of a widget it is replacing. A widget with nothing to show hides itself.
 */
#include "ui/statistics/single/single_stat_charts.h"

#include "i18n/s.h"
#include "model/billlist/range_bill_list_day.h"
#include "net/currency_helper.h"
#include "ui/kit/option/switch_button.h"
#include "ui/kit/page_helpers.h"
#include "ui/statistics/category_pie_chart_builder.h"
#include "ui/statistics/single/single_stat_bar_charts.h"
#include "ui/theme/theme_change_watcher.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include <algorithm>

namespace zv {

namespace {

// A kind counts as present only when it has at least one category; an entry with an empty map is
// treated like none.
bool hasKind(const AbsRangeBillList& list, int type)
{
    const auto it = list.cateStatMap.constFind(type);
    return it != list.cateStatMap.constEnd() && !it->isEmpty();
}

void clearColumn(QVBoxLayout* column)
{
    while (QLayoutItem* item = column->takeAt(0)) {
        // Deleted later and not at once, because the switch whose callback led here may be among
        // these widgets and must outlive its own call.
        if (QWidget* w = item->widget())
            w->deleteLater();
        // Deleting a layout does not delete the widgets it manages, so the pie's switch row is
        // emptied first. Only one level of nesting is handled.
        if (QLayout* l = item->layout()) {
            while (QLayoutItem* inner = l->takeAt(0)) {
                if (QWidget* w = inner->widget())
                    w->deleteLater();
                delete inner;
            }
        }
        // For a nested layout the item is the layout itself, so this frees it too.
        delete item;
    }
}

SwitchButton* buildKindSwitch(int selected, std::function<void(int)> onChanged, QWidget* parent)
{
    auto* button =
        new SwitchButton({S::spend(), S::income()}, selected == 0 ? 0 : 1, std::move(onChanged), parent);
    button->setObjectName(QStringLiteral("single_stat_kind_switch"));
    return button;
}

} // namespace

SingleStatKind SingleStatKind::of(const SingleStatItem& item, const AbsRangeBillList& list, int selected)
{
    SingleStatKind kind;
    if (item.isCategory()) {
        // The category's own kind wins over the selection, and the switch stays off.
        kind.type = item.category.type == Category::kTypeSpend ? 0 : 1;
        return kind;
    }
    const bool spend = hasKind(list, 0);
    const bool income = hasKind(list, 1);
    kind.showSwitch = spend && income;
    // The selection counts when both kinds are present or neither is. With only income in the
    // list, a selected 0 becomes 1.
    if (spend && income)
        kind.type = selected;
    else if (spend)
        kind.type = 0;
    else if (income)
        kind.type = 1;
    else
        kind.type = selected;
    return kind;
}

SingleStatTimeBarChart::SingleStatTimeBarChart(const SingleStatItem& item, const DateFilter& date,
                                               std::shared_ptr<AbsRangeBillList> list, QWidget* parent)
    : QWidget(parent), m_item(item), m_date(date), m_list(std::move(list))
{
    setObjectName(QStringLiteral("SingleStatTimeBarChart"));
    m_column = new QVBoxLayout(this);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(12);
    // Needs the column created above, as rebuild() starts by clearing it.
    rebuild();
    // The bars take the spend and income shades of the theme they are built in.
    new ThemeChangeWatcher(this, [this] { rebuild(); });
}

void SingleStatTimeBarChart::select(int type)
{
    m_selected = type == 0 ? 0 : 1;
    rebuild();
}

void SingleStatTimeBarChart::rebuild()
{
    clearColumn(m_column);
    // The old widgets are on their way to deletion, so the pointers are reset before any early
    // return; the accessors then give null.
    m_chart = nullptr;
    m_switch = nullptr;
    const SingleStatKind kind = SingleStatKind::of(m_item, *m_list, m_selected);
    // Stores the kind really shown, so selectedType() and the switch agree with the chart even
    // when the requested kind was overruled.
    m_selected = kind.type;
    // The list's class, not the date, decides on day bars; the date then supplies the year and
    // month and has to belong to the same list.
    const bool byDay = dynamic_cast<const RangeBillListDay*>(m_list.get()) != nullptr;
    if (byDay)
        m_chart = SingleStatBarCharts::buildDayBarChart(this, kind.type, m_date.year, m_date.month, *m_list);
    else if (m_date.isYearFilter())
        m_chart = SingleStatBarCharts::buildMonthBarChart(this, kind.type, *m_list, getChartRatio(this));
    // Neither a day list nor a whole year: the widget hides, and a later rebuild can show it
    // again.
    if (!m_chart) {
        setVisible(false);
        return;
    }
    setVisible(true);
    m_chart->setObjectName(QStringLiteral("single_stat_time_chart"));
    m_column->addWidget(m_chart);
    if (kind.showSwitch) {
        m_switch = buildKindSwitch(
            m_selected, [this](int index) { select(index == 0 ? 0 : 1); }, this);
        m_column->addWidget(m_switch, 0, Qt::AlignHCenter);
    }
}

SingleStatCategoryPieChart::SingleStatCategoryPieChart(const SingleStatItem& item,
                                                       std::shared_ptr<AbsRangeBillList> list,
                                                       QWidget* parent)
    : QWidget(parent), m_item(item), m_list(std::move(list))
{
    setObjectName(QStringLiteral("SingleStatCategoryPieChart"));
    m_column = new QVBoxLayout(this);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(12);
    rebuild();
}

bool SingleStatCategoryPieChart::hasPie(const SingleStatItem& item, const AbsRangeBillList& list,
                                        int selected)
{
    // Resolves the kind the same way as rebuild(), so the answer matches what the view would show
    // for that selection.
    return hasKind(list, SingleStatKind::of(item, list, selected).type);
}

void SingleStatCategoryPieChart::select(int type)
{
    m_selected = type == 0 ? 0 : 1;
    rebuild();
}

void SingleStatCategoryPieChart::toggleValueLabel()
{
    m_showValue = !m_showValue;
    rebuild();
}

void SingleStatCategoryPieChart::rebuild()
{
    clearColumn(m_column);
    m_pie = nullptr;
    m_kindSwitch = nullptr;
    m_valueSwitch = nullptr;
    const SingleStatKind kind = SingleStatKind::of(m_item, *m_list, m_selected);
    m_selected = kind.type;
    if (!hasKind(*m_list, kind.type)) {
        setVisible(false);
        return;
    }
    setVisible(true);
    QList<CategoryStat> stats = m_list->cateStatMap.value(kind.type).values();
    // Largest first, as every category pie and its colours run.
    const int type = kind.type;
    // Stable, so categories of equal value keep the order of the map and do not swap between
    // rebuilds.
    std::stable_sort(stats.begin(), stats.end(), [type](const CategoryStat& a, const CategoryStat& b) {
        return a.getValue(type) > b.getValue(type);
    });
    // Taken from the list's overall totals and not summed from the categories.
    const double total = kind.type != 0 ? m_list->stat.totalIncome() : m_list->stat.totalSpend();
    m_pie =
        CategoryPieChartBuilder::buildCategoryPieChart(this, stats, total, kind.type, 0, m_showValue, true);
    m_pie->setObjectName(QStringLiteral("single_stat_pie"));
    m_column->addWidget(m_pie);
    auto* row = new QHBoxLayout;
    row->setSpacing(12);
    row->addStretch(1);
    if (kind.showSwitch) {
        m_kindSwitch = buildKindSwitch(
            m_selected, [this](int index) { select(index == 0 ? 0 : 1); }, this);
        row->addWidget(m_kindSwitch);
    }
    const QString sign = CurrencyHelper::getBaseCurrencySign(QStringLiteral("\u00A5"));
    // The callback ignores the index and flips the flag, and the rebuilt switch then takes its
    // position from that flag.
    m_valueSwitch = new SwitchButton(
        {QStringLiteral(" % "), QStringLiteral(" ") + sign + QStringLiteral(" ")}, m_showValue ? 1 : 0,
        [this](int) { toggleValueLabel(); }, this);
    m_valueSwitch->setObjectName(QStringLiteral("single_stat_value_switch"));
    row->addWidget(m_valueSwitch);
    row->addStretch(1);
    m_column->addLayout(row);
}

} // namespace zv
