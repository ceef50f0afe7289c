/*
 * Turns the home month's list into daily bars under a line with the spending extremes.
 * Construction and each change of the home data run the same rebuild, which sums up the list, sets
 * the line and replaces the chart. The summary is made in one pass over rows that mix groups and
 * bills: day groups feed the bars, single bills feed the extremes.
 */
#include "ui/home/dashboard/daily_bar_chart_dashboard.h"

#include "core/format_money.h"
#include "i18n/s.h"
#include "model/billlist/bill_group_day.h"
#include "model/billlist/home_page_data_list.h"
#include "model/filter/date_filter.h"
#include "model/home/home_state.h"
#include "model/stat/bill_stat_item.h"
#include "net/book_manager.h"
#include "ui/kit/chart/bar_chart_widget.h"
#include "ui/kit/kit_styles.h"
#include "ui/kit/plain_label.h"
#include "ui/statistics/daily_chart_bar_wrapper.h"
#include "ui/statistics/daily_chart_builder_bar.h"

#include <QVBoxLayout>

#include <algorithm>

namespace zv {

DailyBarChartDashBoard::Summary DailyBarChartDashBoard::summarize(const HomePageDataList& data)
{
    Summary out;
    if (!data.list)
        return out;
    for (const BillListRow& row : data.list->rows) {
        if (row.isGroup()) {
            // A group of another kind than a day gives no bar, and no group counts as a bill.
            if (const auto* day = dynamic_cast<const BillGroupDay*>(row.group.get())) {
                DayStat stat(QString(), day->time);
                stat.stat.copy(day->stat);
                out.days.append(stat);
            }
            continue;
        }
        if (!row.bill)
            continue;
        const double spend = BillStatItem::fromBill(*row.bill).stat.totalSpend();
        // A bill without spending must not count, or the smallest would drop to 0 or below. Bills
        // of 30, 0 and 12 give 30 as the largest and 12 as the smallest.
        if (spend <= 0)
            continue;
        out.largest = std::max(out.largest, spend);
        out.smallest = std::min(out.smallest, spend);
    }
    return out;
}

QString DailyBarChartDashBoard::extremesText(const Summary& summary)
{
    QString text = S::stat_max_bill_money() + QStringLiteral(": ") + formatMoney(summary.largest);
    // A smallest still at its starting maximum means that no bill with spending was met; the text
    // then shows just the largest, which is 0.
    if (summary.smallest != std::numeric_limits<double>::max() && summary.smallest > 0)
        text += QLatin1Char(' ') + S::stat_min_bill_money() + QStringLiteral(": ") +
                formatMoney(summary.smallest);
    return text;
}

DailyBarChartDashBoard::DailyBarChartDashBoard(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("DailyBarChartDashBoard"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 12, 0, 0);
    column->setSpacing(0);
    auto* title = new PlainLabel(S::stat_title_spend_bar(), this);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    column->addWidget(title);
    m_extremes = new PlainLabel(this);
    m_extremes->setObjectName(QStringLiteral("DailyBarExtremes"));
    applyThemedTextStyle(m_extremes, [](const ThemeData&) { return buildHintTextStyle(); });
    column->addWidget(m_extremes);
    column->addSpacing(24);
    HomeState& state = HomeState::instance();
    state.watchHomeData(this);
    connect(&state, &HomeState::homeDataChanged, this, &DailyBarChartDashBoard::rebuild);
    rebuild();
}

DailyBarChartDashBoard::~DailyBarChartDashBoard()
{
    // The signal is cut before the watch ends, so that nothing can call rebuild on a card being
    // destroyed.
    disconnect(&HomeState::instance(), nullptr, this, nullptr);
    HomeState::instance().unwatchHomeData(this);
}

QWidget* DailyBarChartDashBoard::chart() const
{
    return m_chart ? m_chart->chart() : nullptr;
}

QString DailyBarChartDashBoard::shownExtremes() const
{
    return m_extremes->text();
}

void DailyBarChartDashBoard::rebuild()
{
    HomeState& state = HomeState::instance();
    const auto data = state.homeData();
    const Summary summary = data ? summarize(*data) : Summary{};
    m_extremes->setText(extremesText(summary));
    // Deleting the chart also takes it out of the layout, so the new one lands at the same place,
    // below the spacing. On the first run the pointer is null and nothing is deleted.
    delete m_chart;
    const DateFilter home = state.homeMonth();
    const DateFilter month = DateFilter::create(home.year, home.month);
    m_chart = DailyChartBuilderBar::buildDailyChart(this, month, BookManager::instance().currentBook().config,
                                                    summary.days, 0, 3.5);
    layout()->addWidget(m_chart);
    // A child made under a parent already on screen stays hidden until it is shown.
    m_chart->show();
}

} // namespace zv
