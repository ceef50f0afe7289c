/*
 * Builds the category card from top to bottom: header, pie, then the spending/income switch. The
 * card shows one kind for its whole life. Choosing the other kind only reports it through the
 * callback, and the pie here stays as it is.
 */
#include "ui/statistics/category_pie_chart_wrapper.h"

#include "i18n/s.h"
#include "ui/kit/kit_styles.h"
#include "ui/kit/option/switch_button.h"
#include "ui/statistics/category_pie_chart_builder.h"
#include "ui/statistics/common_stat_header_widget.h"

#include <QVBoxLayout>

namespace zv {

CategoryPieChartWrapper::CategoryPieChartWrapper(bool showSwitch, int type, const TimeRangeStatistics& statistics,
                                                 std::function<void(int)> onTypeChanged, QWidget* parent)
    : StatCardSurface(buildCardBgRoundTop(), parent), m_type(type), m_onTypeChanged(std::move(onTypeChanged))
{
    setObjectName(QStringLiteral("CategoryPieChartWrapper"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, kGap + 12, 0, 12);
    column->setSpacing(0);
    column->addWidget(new CommonStatHeaderWidget(S::category_stat_title(), this));
    column->addSpacing(12);
    const bool income = type != 0;
    // A list that was never set counts as empty, so the card shows the placeholder ring instead of
    // failing.
    const QList<CategoryStat> categories =
        (income ? statistics.incomeCateStats : statistics.spendCateStats).value_or(QList<CategoryStat>());
    // List and total must be of the same kind, or the percentages would be shares of the wrong
    // sum. The last arguments ask for the layout's ratio, percentage labels and the total in the
    // centre.
    m_pie = CategoryPieChartBuilder::buildCategoryPieChart(
        this, categories, income ? statistics.getTotalIncome() : statistics.getTotalSpend(), type, 0, false, true);
    column->addWidget(m_pie);
    column->addSpacing(12);
    const QStringList items = showSwitch ? QStringList{S::spend(), S::income()} : QStringList();
    // The switch is created even when it is not wanted, with no items, so `m_switch` is always
    // set.
    m_switch = new SwitchButton(items, income ? 1 : 0, [this](int p) { onSwitchType(p != 0 ? 1 : 0); }, this);
    m_switch->setObjectName(QStringLiteral("CategoryPieSwitch"));
    if (showSwitch) {
        m_switch->setFocusPolicy(Qt::StrongFocus);
        m_switch->setToolTip(S::stat_switch_tip());
        m_switch->setAccessibleName(S::stat_switch_tip());
    }
    column->addWidget(m_switch);
}

void CategoryPieChartWrapper::onSwitchType(int type)
{
    // The page builds a new card; this one may go away inside the callback.
    if (m_onTypeChanged)
        m_onTypeChanged(type);
}

} // namespace zv
