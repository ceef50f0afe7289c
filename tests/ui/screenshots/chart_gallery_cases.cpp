/*
 * Registers one screenshot case that places six statistics charts in a single scrolling grid. The
 * gallery functions compute day, month and year figures by fixed formulas, so each run draws the
 * same charts. chartGallery hosts an empty page, and fillChartGallery later finds it by object
 * name, adds the charts, touches two of them and waits for the yearly animation to end.
 */
#include "model/filter/date_filter.h"
#include "screenshots/screenshot_host.h"
#include "screenshots/screenshot_registry.h"
#include "ui/kit/chart/bar_chart_widget.h"
#include "ui/kit/chart/line_chart_widget.h"
#include "ui/statistics/daily_chart_bar_wrapper.h"
#include "ui/statistics/daily_chart_builder_bar.h"
#include "ui/statistics/daily_chart_builder_line.h"
#include "ui/statistics/month_chart_builder_bar.h"
#include "ui/statistics/year_chart_bar_widget.h"
#include "ui/statistics/year_chart_builder_bar.h"

#include <QDateTime>
#include <QGridLayout>
#include <QScrollArea>
#include <QTest>

using namespace zv;
using namespace zv::test;

namespace {

DayStat galleryDay(const QDate& date, double spend, double income)
{
    // Noon keeps the timestamp well away from both ends of the day.
    DayStat s(QString(), QDateTime(date, QTime(12, 0)).toSecsSinceEpoch());
    s.stat.pureSpend = spend;
    s.stat.pureIncome = income;
    return s;
}

/// Spending most days and income a few times a month, over March to May 2024.
QList<DayStat> galleryDays()
{
    QList<DayStat> days;
    for (QDate d(2024, 3, 1); d <= QDate(2024, 5, 31); d = d.addDays(1)) {
        const int n = d.dayOfYear();
        // Leaves out every fourth day, so the charts also meet dates without an entry. 10 May is
        // day 131, and 131 % 4 is 3, so that day's income is left out too.
        if (n % 4 == 3)
            continue;
        // The base runs from 20 to 279, and days divisible by 11 get a peak on top. 6 March is day
        // 66: 66 * 37 = 2442, 2442 % 260 = 102, so 20 + 102 + 1480.5 = 1602.5.
        const double spend = 20 + (n * 37) % 260 + (n % 11 == 0 ? 1480.5 : 0);
        const double income = d.day() == 10 ? 8600 : d.day() == 25 ? 1250 : 0;
        days << galleryDay(d, spend, income);
    }
    return days;
}

QList<MonthStat> galleryMonths()
{
    QList<MonthStat> months;
    const double spend[] = {5200, 4300, 6100, 9800, 4700, 5100, 12400, 5600, 4900, 5300, 6800, 7400};
    for (int m = 1; m <= 12; ++m) {
        MonthStat s(QString(), m);
        s.stat.pureSpend = spend[m - 1];
        // Income cycles through 9000, 9400 and 8600, starting in January.
        s.stat.pureIncome = 8600 + (m % 3) * 400;
        months << s;
    }
    return months;
}

QList<YearStat> galleryYears()
{
    QList<YearStat> years;
    // Nine years, newest first. For 2024 the spending is 52000 + 4 * 7300 = 81200 and the income
    // is 98000.
    for (int y = 2024; y >= 2016; --y) {
        YearStat s(QString(), y);
        s.stat.pureSpend = 52000 + (y % 5) * 7300;
        s.stat.pureIncome = 98000 + (y % 4) * 5100;
        years << s;
    }
    return years;
}

std::unique_ptr<QWidget> chartGallery(const ScreenshotContext&)
{
    auto* scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("ChartGalleryScroll"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("ChartGalleryPage"));
    // The layout installs itself on the page, which is where fillChartGallery picks it up again.
    new QGridLayout(page);
    scroll->setWidget(page);
    return hostPage(scroll);
}

/// The charts are built once the window has its size, which picks their ratio.
void fillChartGallery(QWidget* window, const ScreenshotContext& context)
{
    auto* page = window->findChild<QWidget*>(QStringLiteral("ChartGalleryPage"));
    auto* grid = qobject_cast<QGridLayout*>(page->layout());
    grid->setContentsMargins(12, 12, 12, 12);
    grid->setSpacing(16);
    // Two charts a row on a desktop window; one below it, as wide as a page.
    const int columns = context.size.width() >= 1100 ? 2 : 1;
    // Charts fill the grid row by row: with two columns, cell 3 lands in row 1, column 1. After
    // six charts, rounding up gives (6 + 1) / 2 = 3, the first row without a chart, and that row
    // takes the spare height.
    int cell = 0;
    const auto add = [&](QWidget* chart) {
        grid->addWidget(chart, cell / columns, cell % columns);
        ++cell;
    };
    const QList<DayStat> days = galleryDays();
    const DateFilter april = DateFilter::create(2024, 4);
    DateFilter range;
    range.setTimeRangeFilter(QDate(2024, 3, 1).startOfDay(), QDate(2024, 5, 31).startOfDay());

    // Kept in a typed pointer, because the chart inside is touched and polled further down.
    auto* yearly = qobject_cast<YearChartBarWidget*>(YearChartBuilderBar::buildChart(page, galleryYears(), -1));
    add(yearly);
    add(MonthChartBuilderBar::buildChart(page, DateFilter::create(2024, -1), galleryMonths(), -2));
    add(DailyChartBuilderBar::buildDailyChart(page, april, std::nullopt, days, -1));
    auto* monthLine = qobject_cast<LineChartWidget*>(
        DailyChartBuilderLine::buildDailyChart(page, april, std::nullopt, days, -1));
    add(monthLine);
    add(DailyChartBuilderBar::buildDailyChart(page, range, std::nullopt, days, 0));
    add(DailyChartBuilderLine::buildDailyChart(page, range, std::nullopt, days, 0));
    // The charts keep their ratio instead of sharing out a tall window.
    grid->setRowStretch((cell + columns - 1) / columns, 1);
    // The page may already be visible by now, and Qt does not show children added to a visible
    // parent by itself.
    for (QWidget* chart : page->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        chart->show();
    // Lets the pending layout work run, so the charts have their geometry before they are touched.
    QCoreApplication::processEvents();
    yearly->chart()->touch(6);
    monthLine->touch(9);
    // Polls with the event loop running until the touched chart is at rest, so the picture does
    // not catch it halfway.
    QTRY_VERIFY(!yearly->chart()->isAnimating());
}

} // namespace

ZV_SCREENSHOT_CASE({"chart_gallery", chartGallery, fillChartGallery});
