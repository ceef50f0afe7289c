/*
 * Checks how daily, monthly and yearly totals become chart inputs, and how the chart widgets show
 * them and react to touch. Small helpers make one entry per day, month or year; a builder turns a
 * list of entries into spot groups with a scale, and a bar widget turns those inputs into the data
 * its chart holds. Many tests compare inputs or chart data directly, with no window. Those that
 * move the mouse show the widget first, because they aim at positions taken from the laid-out
 * chart. In the buildInputs calls the last argument picks the series: 0 is expense, -1 expense
 * with income, -2 the balance.
 */
#include "core/format_money.h"
#include "i18n/app_locale.h"
#include "i18n/s.h"
#include "model/filter/date_filter.h"
#include "support/test_main.h"
#include "ui/kit/chart/bar_chart_widget.h"
#include "ui/kit/chart/chart_helper.h"
#include "ui/kit/chart/line_chart_widget.h"
#include "ui/kit/page_helpers.h"
#include "ui/statistics/daily_chart_bar_wrapper.h"
#include "ui/statistics/daily_chart_builder_bar.h"
#include "ui/statistics/daily_chart_builder_line.h"
#include "ui/statistics/month_chart_bar_widget.h"
#include "ui/statistics/month_chart_builder_bar.h"
#include "ui/statistics/month_chart_builder_line.h"
#include "ui/statistics/year_chart_bar_widget.h"
#include "ui/statistics/year_chart_builder_bar.h"
#include "ui/theme/theme_helper.h"

#include <QDateTime>
#include <QTest>

#include <memory>

using namespace zv;

namespace {

// Local noon, in seconds. Entries are stamped in the middle of the day while the builders put each
// spot at the start of the day, so a match by date works and a match by exact timestamp would not.
qint64 noon(int y, int m, int d)
{
    return QDateTime(QDate(y, m, d), QTime(12, 0)).toSecsSinceEpoch();
}

// Income defaults to 0, so tests of the expense series can leave it out.
DayStat dayEntry(int y, int m, int d, double spend, double income = 0)
{
    DayStat s(QString(), noon(y, m, d));
    s.stat.pureSpend = spend;
    s.stat.pureIncome = income;
    return s;
}

MonthStat monthEntry(int m, double spend, double income = 0)
{
    MonthStat s(QString(), m);
    s.stat.pureSpend = spend;
    s.stat.pureIncome = income;
    return s;
}

// The year is passed through unchecked; the average row in the yearly test uses -1 because it
// stands for no real year.
YearStat yearEntry(int y, double spend, double income = 0)
{
    YearStat s(QString(), y);
    s.stat.pureSpend = spend;
    s.stat.pureIncome = income;
    return s;
}

// Covers `days` calendar days with both ends included, hence the minus one: 366 days from 1
// January 2024 end on 31 December 2024.
DateFilter rangeOf(const QDate& first, int days)
{
    DateFilter f;
    f.setTimeRangeFilter(first.startOfDay(), first.addDays(days - 1).startOfDay());
    return f;
}

// The expected colour of a bar with no amount while it is not touched: the theme's hint colour at
// 30 percent opacity. It is read from the current theme on each call rather than fixed here.
QColor faint()
{
    QColor c = ThemeHelper::currentTheme().hintColor;
    c.setAlphaF(0.3);
    return c;
}

QStringList texts(const QList<TooltipLine>& lines)
{
    QStringList out;
    for (const TooltipLine& l : lines)
        out << l.text;
    return out;
}

/// Shows a bar view in a landscape window and waits until it is drawn.
template <typename View> bool showView(View* view)
{
    view->resize(900, 340);
    view->show();
    // Gives up at once if the window never appears, so the caller's QVERIFY reports it. Otherwise
    // the result tells whether the first animation ended within a second.
    if (!QTest::qWaitForWindowExposed(view))
        return false;
    return QTest::qWaitFor([&] { return !view->chart()->isAnimating(); }, 1000);
}

// Bars move to a new height over time, so shownValue is compared only after this returns true. It
// processes events while it waits and returns false if the chart is still moving after one second.
bool settle(BarChartWidget* chart)
{
    return QTest::qWaitFor([&] { return !chart->isAnimating(); }, 1000);
}

// Takes the height from the middle of the plot, not from the bar. A group can therefore be hit
// even when its bar has no height, which the touch test relies on for day 0.
QPoint centerOf(BarChartWidget* chart, int group)
{
    return QPoint(int(chart->groupCenterX(group)), int(chart->plotRect().center().y()));
}

} // namespace

// Each slot builds its own entries and widgets, so the tests share no data. The only common setup
// is the language loaded once at the start.
class TestStatTimeCharts : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The tooltip tests compare against literal English words such as "Expense " and "Balance ",
    // so they depend on this locale.
    void initTestCase() { S::load(AppLocale(QStringLiteral("en"))); }

    // The scale follows from the largest amount. The lift is a twentieth of it with the fraction
    // dropped, the top of the axis is the largest amount plus the lift, and the grid step is a
    // fifth of that top.
    void dailyScaleFromTheTop()
    {
        const DateFilter april = DateFilter::create(2024, 4);
        // Three days carry an amount, so 27 of April's 30 groups must be filled in with zero.
        const QList<DayStat> days{dayEntry(2024, 4, 3, 1234.5), dayEntry(2024, 4, 9, 20),
                                  dayEntry(2024, 4, 21, 300)};
        const ChartBarInputs in = DailyChartBuilderBar::buildInputs(april, std::nullopt, days, 0);
        QCOMPARE(in.spotGroups.size(), 30);
        int zeros = 0;
        for (const auto& g : in.spotGroups)
            zeros += g.first().y() == 0 ? 1 : 0;
        QCOMPARE(zeros, 27);
        // 1234.5 / 20 = 61.725, cut to 61; then 1234.5 + 61 = 1295.5, and 1295.5 / 5 = 259.1.
        QCOMPARE(in.touchLift, 61);
        QCOMPARE(in.maxY, 1295.5);
        QCOMPARE(in.gridInterval, 259.1);
        QCOMPARE(in.barColors, (QList<QColor>{getBillColor(0)}));
        QCOMPARE(in.touchedBarColors, (QList<QColor>{getBillColor(0, true)}));
        // The x value is the start of the day in seconds, and the first group is 1 April although
        // the first entry falls on the 3rd.
        QCOMPARE(qint64(in.spotGroups[0][0].x()), QDate(2024, 4, 1).startOfDay().toSecsSinceEpoch());

        // With nothing but zero amounts, the lift, the top and the grid step all come out as 0,
        // and the left axis must then report no interval at all.
        const ChartBarInputs zero =
            DailyChartBuilderBar::buildInputs(april, std::nullopt, {dayEntry(2024, 4, 3, 0)}, 0);
        QCOMPARE(zero.touchLift, 0);
        QCOMPARE(zero.maxY, 0.0);
        QCOMPARE(zero.gridInterval, 0.0);
        DailyChartBarWrapper view(zero, 3);
        QVERIFY(!view.build().left.interval);

        const ChartBarInputs big =
            DailyChartBuilderBar::buildInputs(april, std::nullopt, {dayEntry(2024, 4, 3, 20000)}, 0);
        QCOMPARE(big.touchLift, 1000);
        QCOMPARE(big.maxY, 21000.0);
    }

    // The groups come from the calendar days of the filter, not from the entries: even an empty
    // list gives one group per day.
    void dailyDaysAreCalendarDaysAndTheFirstEntryWins()
    {
        // Shanghai has no clock change; a range over a whole year still gives
        // one group per calendar day.
        const ChartBarInputs year =
            DailyChartBuilderBar::buildInputs(rangeOf(QDate(2024, 1, 1), 366), std::nullopt, {}, 0);
        QCOMPARE(year.spotGroups.size(), 366);
        QCOMPARE(qint64(year.spotGroups.last()[0].x()), QDate(2024, 12, 31).startOfDay().toSecsSinceEpoch());
        // Two entries for 3 April: the bar shows the first, 10, but the lift is 99 / 20 = 4.95,
        // cut to 4, so the scale was taken from the second.
        const QList<DayStat> twice{dayEntry(2024, 4, 3, 10), dayEntry(2024, 4, 3, 99)};
        const ChartBarInputs in = DailyChartBuilderBar::buildInputs(DateFilter::create(2024, 4), std::nullopt, twice, 0);
        QCOMPARE(in.spotGroups[2][0].y(), 10.0);
        // Both entries still count for the scale.
        QCOMPARE(in.touchLift, 4);
        // A ledger month from the 10th runs to the 9th.
        const ChartBarInputs custom =
            DailyChartBuilderBar::buildInputs(DateFilter::create(2024, 5), BookConfig("m10"), {}, 0);
        // Ledger month May 2024 runs from 10 May to 9 June: 22 days in May and 9 in June make 31
        // groups.
        QCOMPARE(custom.spotGroups.size(), 31);
        QCOMPARE(QDateTime::fromSecsSinceEpoch(qint64(custom.spotGroups.first()[0].x())).date(), QDate(2024, 5, 10));
    }

    // With -1 each group holds two spots at the same x, expense first and income second, and the
    // bar colours follow that order. The largest amount is taken over both series: 400 / 20 = 20,
    // so the top is 420.
    void dailyTwoSeriesAndNegativeDays()
    {
        const QList<DayStat> days{dayEntry(2024, 4, 3, 100, 400), dayEntry(2024, 4, 4, -50)};
        const ChartBarInputs in = DailyChartBuilderBar::buildInputs(DateFilter::create(2024, 4), std::nullopt, days, -1);
        QCOMPARE(in.spotGroups[2], (QList<QPointF>{{in.spotGroups[2][0].x(), 100}, {in.spotGroups[2][0].x(), 400}}));
        QCOMPARE(in.barColors, (QList<QColor>{getBillColor(0), getBillColor(1)}));
        QCOMPARE(in.touchLift, 20);
        QCOMPARE(in.maxY, 420.0);
        // The bar grid spans the negative part too: (420 + 50) / 5 = 94. The line chart works from
        // the 400 peak alone, without the lift: 400 / 5 = 80.
        QCOMPARE(in.gridInterval, (420.0 + 50) / 5);
        // The line chart's grid ignores the negative day.
        const auto line = DailyChartBuilderLine::buildChartData(DateFilter::create(2024, 4), std::nullopt, days, -1);
        QVERIFY(line);
        QCOMPARE(line->series.size(), 2);
        QCOMPARE(line->series[0].spots.size(), 30);
        QCOMPARE(line->gridInterval, std::optional<double>(80));
        QCOMPARE(line->series[0].width, 1.0);
    }

    // The width depends on the number of days, on whether the window is taller than wide, and on
    // whether one or two series share a group. More days or a second bar leave less room, so 200
    // days in portrait drop from 2 to 1 when the second series appears.
    void barWidths_data()
    {
        QTest::addColumn<DateFilter>("filter");
        QTest::addColumn<QSize>("window");
        QTest::addColumn<bool>("single");
        QTest::addColumn<double>("width");
        const QSize portrait(400, 860);
        const QSize landscape(1280, 800);
        const DateFilter long200 = rangeOf(QDate(2024, 1, 1), 200);
        const DateFilter sixty = rangeOf(QDate(2024, 1, 1), 60);
        const DateFilter forty = rangeOf(QDate(2024, 1, 1), 40);
        // The widths are written as 2.0 and not 2 because QTest wants each value to have exactly
        // the type its column was declared with.
        QTest::newRow("200 days portrait one series") << long200 << portrait << true << 2.0;
        QTest::newRow("200 days portrait two series") << long200 << portrait << false << 1.0;
        QTest::newRow("60 days landscape one series") << sixty << landscape << true << 4.0;
        QTest::newRow("60 days landscape two series") << sixty << landscape << false << 2.0;
        QTest::newRow("60 days portrait two series") << sixty << portrait << false << 1.0;
        QTest::newRow("40 days portrait one series") << forty << portrait << true << 3.0;
        QTest::newRow("40 days landscape") << forty << landscape << false << 6.0;
        QTest::newRow("month portrait two series") << DateFilter::create(2024, 4) << portrait << false << 4.0;
        QTest::newRow("month portrait one series") << DateFilter::create(2024, 4) << portrait << true << 5.0;
        QTest::newRow("month landscape") << DateFilter::create(2024, 4) << landscape << false << 8.0;
    }
    // The width function is static and takes the window size as an argument, so no widget has to
    // be created or resized for these rows.
    void barWidths()
    {
        QFETCH(DateFilter, filter);
        QFETCH(QSize, window);
        QFETCH(bool, single);
        QFETCH(double, width);
        QCOMPARE(DailyChartBarWrapper::getBarWidth(filter, QSizeF(window), single), width);
    }

    // A year has twelve groups whatever the data, so here only the number of series changes the
    // monthly width: 8 for one, 6 for two. The chart's own rod must carry the same width that
    // barWidth reports.
    void monthlyAndYearlyWidths()
    {
        const DateFilter year = DateFilter::create(2024, -1);
        MonthChartBarWidget one(MonthChartBuilderBar::buildInputs(year, {monthEntry(3, 10)}, 0), 3);
        QCOMPARE(one.barWidth(), 8.0);
        QCOMPARE(one.chart()->data().groups[0].rods[0].width, std::optional<double>(8));
        MonthChartBarWidget two(MonthChartBuilderBar::buildInputs(year, {monthEntry(3, 10)}, -1), 3);
        QCOMPARE(two.barWidth(), 6.0);
        // The yearly width falls in steps as the count grows: 10 gives 12, 12 gives 8, 20 gives 6,
        // 40 gives 4 and 45 gives 2.
        QCOMPARE(YearChartBarWidget::barWidthFor(12), 8.0);
        QCOMPARE(YearChartBarWidget::barWidthFor(45), 2.0);
        QCOMPARE(YearChartBarWidget::barWidthFor(10), 12.0);
        QCOMPARE(YearChartBarWidget::barWidthFor(20), 6.0);
        QCOMPARE(YearChartBarWidget::barWidthFor(40), 4.0);
    }

    // Twelve groups appear whatever the entries, with the month number from 1 to 12 as x, so March
    // sits at index 2.
    void monthlyBars()
    {
        const DateFilter year = DateFilter::create(2024, -1);
        // March occurs twice. The first entry, 20000, is the one drawn and the later 1 is ignored.
        // The lift is 20000 / 20 = 1000.
        const QList<MonthStat> months{monthEntry(3, 20000), monthEntry(7, 500), monthEntry(3, 1)};
        const ChartBarInputs in = MonthChartBuilderBar::buildInputs(year, months, 0);
        QCOMPARE(in.spotGroups.size(), 12);
        QCOMPARE(in.spotGroups[2][0], QPointF(3, 20000));
        QCOMPARE(in.spotGroups[0][0], QPointF(1, 0));
        QCOMPARE(in.touchLift, 1000);
        QCOMPARE(in.maxY, 21000.0);
        const auto line = MonthChartBuilderLine::buildChartData(year, months, 0);
        QVERIFY(line);
        // A quarter of the 20000 peak, whereas the daily line chart above steps by a fifth of its
        // peak.
        QCOMPARE(line->gridInterval, std::optional<double>(5000));
        QCOMPARE(line->series[0].spots.size(), 12);
        QCOMPARE(line->series[0].width, 0.5);
        QCOMPARE(line->bottom.builder(3).text, QStringLiteral("3"));
        QVERIFY(line->right.show);
        QCOMPARE(line->right.reserved, 22.0);
        // Without entries there is no chart data at all, so callers have to test the result before
        // using it.
        QVERIFY(!MonthChartBuilderLine::buildChartData(year, {}, 0));
    }

    // The balance is income less expense: 900 - 100 = 800 for January and 200 - 700 = -500 for
    // February. These become the top and bottom of the scale as they are, with no touch lift
    // added.
    void monthlyBalanceGoesBelowZero()
    {
        const DateFilter year = DateFilter::create(2024, -1);
        const QList<MonthStat> months{monthEntry(1, 100, 900), monthEntry(2, 700, 200)};
        const ChartBarInputs in = MonthChartBuilderBar::buildInputs(year, months, -2);
        QCOMPARE(in.touchLift, 0);
        QCOMPARE(in.maxY, 800.0);
        QCOMPARE(in.minY, -500.0);
        QCOMPARE(in.barColors, (QList<QColor>{getBillColor(5)}));
        MonthChartBarWidget view(in, 3);
        const BarChartData data = view.chart()->data();
        QVERIFY(data.minY < 0);
        const BarRod& negative = data.groups[1].rods[0];
        QCOMPARE(negative.value, -500.0);
        // A bar below zero uses the other corner form, and its background runs down to minY. A bar
        // above zero uses the default form and its background runs up to maxY.
        QCOMPARE(negative.radius, std::optional<BarRadius>(ChartHelper::getBarBorderRadius(false)));
        QCOMPARE(negative.background.toY, -500.0);
        QCOMPARE(negative.color, getBillColor(5));
        const BarRod& positive = data.groups[0].rods[0];
        QCOMPARE(positive.radius, std::optional<BarRadius>(ChartHelper::getBarBorderRadius()));
        QCOMPARE(positive.background.toY, 800.0);
        QCOMPARE(positive.background.color.alpha(), 0);
        // A zero month reaches down to minY too.
        QCOMPARE(data.groups[5].rods[0].background.toY, -500.0);
    }

    // Entries come in newest first and must leave the builder oldest first, so that time runs from
    // left to right.
    void yearlyBarsRunOldestFirst()
    {
        QList<YearStat> years{yearEntry(2024, 40), yearEntry(2023, 30), yearEntry(2022, 20), yearEntry(2021, 10)};
        // The average row is no year of its own and must take no part in groups or scale. If its
        // 999 counted, the lift would be 49 instead of 40 / 20 = 2.
        YearStat average = yearEntry(-1, 999);
        average.isAverage = true;
        years << average;
        const ChartBarInputs in = YearChartBuilderBar::buildInputs(years, 0);
        QCOMPARE(in.spotGroups.size(), 4);
        QCOMPARE(in.spotGroups.first()[0], QPointF(2021, 10));
        QCOMPARE(in.spotGroups.last()[0], QPointF(2024, 40));
        QCOMPARE(in.touchLift, 2);
        QCOMPARE(YearChartBuilderBar::buildInputs({yearEntry(2024, 5), average}, 0).spotGroups.size(), 1);

        QList<YearStat> five;
        for (int y = 2024; y >= 2020; --y)
            five << yearEntry(y, y - 2000);
        YearChartBarWidget view(YearChartBuilderBar::buildInputs(five, 0), 3);
        const BarChartData data = view.chart()->data();
        QStringList labels;
        for (const BarGroup& g : data.groups)
            labels << data.bottom.builder(g.x).text;
        // Every second year is labelled, starting with the first. The others return an empty text
        // but keep their group.
        QCOMPARE(labels, (QStringList{"2020", "", "2022", "", "2024"}));
    }

    // A month filter gets day labels on alternate days, written with two digits. A free range gets
    // none, and for bars the plot then reaches the bottom edge of the widget.
    void dailyBottomLabels()
    {
        DailyChartBarWrapper month(
            DailyChartBuilderBar::buildInputs(DateFilter::create(2024, 4), std::nullopt, {}, 0), 3);
        const BarChartData data = month.chart()->data();
        QVERIFY(data.bottom.show);
        QStringList labels;
        for (int i = 0; i < 6; ++i)
            labels << data.bottom.builder(data.groups[i].x).text;
        QCOMPARE(labels, (QStringList{"01", "", "03", "", "05", ""}));
        QCOMPARE(data.bottom.builder(data.groups[0].x).fontSize, 12.0);

        const DateFilter range = rangeOf(QDate(2024, 4, 1), 20);
        DailyChartBarWrapper custom(DailyChartBuilderBar::buildInputs(range, std::nullopt, {}, 0), 3);
        QVERIFY(!custom.chart()->data().bottom.show);
        QCOMPARE(custom.chart()->plotRect().bottom(), double(custom.chart()->height()));
        const auto line =
            DailyChartBuilderLine::buildChartData(range, std::nullopt, {dayEntry(2024, 4, 2, 5)}, 0);
        QVERIFY(!line->bottom.show);
        const auto monthLine = DailyChartBuilderLine::buildChartData(DateFilter::create(2024, 4), std::nullopt,
                                                                     {dayEntry(2024, 4, 2, 5)}, 0);
        QVERIFY(monthLine->bottom.show);
        QCOMPARE(monthLine->bottom.builder(QDate(2024, 4, 5).startOfDay().toSecsSinceEpoch()).text,
                 QStringLiteral("05"));
        QVERIFY(!DailyChartBuilderLine::buildChartData(DateFilter::create(2024, 4), std::nullopt, {}, 0));
    }

    // Follows one view through mouse, keyboard and new data. The steps build on each other, since
    // each one starts from the group touched before it.
    void touchLiftsAndDarkensByMouse()
    {
        const QList<DayStat> days{dayEntry(2024, 4, 3, 1234.5), dayEntry(2024, 4, 9, 300)};
        auto view = std::make_unique<DailyChartBarWrapper>(
            DailyChartBuilderBar::buildInputs(DateFilter::create(2024, 4), std::nullopt, days, 0), 3);
        // Must come before any mouse move, because centerOf needs the final geometry.
        QVERIFY(showView(view.get()));
        BarChartWidget* chart = view->chart();
        QCOMPARE(chart->data().groups[0].rods[0].color, faint());

        // The top group: dark, not lifted (its lift would reach maxY), its own amount.
        QTest::mouseMove(chart, centerOf(chart, 2));
        QCOMPARE(view->touchedIndex(), 2);
        QVERIFY(settle(chart));
        QCOMPARE(chart->data().groups[2].rods[0].color, getBillColor(0, true));
        QCOMPARE(chart->shownValue(2, 0), 1234.5);
        QCOMPARE(texts(chart->tooltipLines()),
                 (QStringList{"2024-04-03", S::spend() + " " + formatMoney(1234.5)}));
        QVERIFY(chart->rect().contains(chart->tooltipRect().toRect()));

        // Another group rises by the lift and still shows its own amount.
        QTest::mouseMove(chart, centerOf(chart, 8));
        QCOMPARE(view->touchedIndex(), 8);
        QVERIFY(settle(chart));
        // 300 plus the lift of 61 gives 361. The tooltip still has to show the real 300, so its
        // text cannot be taken from the drawn height.
        QCOMPARE(chart->shownValue(8, 0), 361.0);
        QCOMPARE(chart->data().groups[2].rods[0].color, getBillColor(0));
        QCOMPARE(texts(chart->tooltipLines()).last(), S::spend() + " " + formatMoney(300));

        // A zero day is faint until touched.
        QCOMPARE(chart->data().groups[0].rods[0].color, faint());
        QTest::mouseMove(chart, centerOf(chart, 0));
        QVERIFY(settle(chart));
        QCOMPARE(chart->data().groups[0].rods[0].color, getBillColor(0, true));
        // A day without an amount rises by the whole lift, 0 + 61, which makes it visible while
        // touched.
        QCOMPARE(chart->shownValue(0, 0), 61.0);

        // Keys move the touch; Esc lets it go and the group falls back.
        chart->setFocus();
        // The keyboard continues from the group the mouse touched last: from 0 to 1.
        QTest::keyClick(chart, Qt::Key_Right);
        QCOMPARE(view->touchedIndex(), 1);
        QTest::keyClick(chart, Qt::Key_Escape);
        QCOMPARE(view->touchedIndex(), -1);
        QVERIFY(settle(chart));
        // The value is read after the animation has ended; before that the bar could still be on
        // its way down.
        QCOMPARE(chart->shownValue(0, 0), 0.0);

        // New inputs keep the touched group.
        QTest::mouseMove(chart, centerOf(chart, 8));
        view->setInputs(DailyChartBuilderBar::buildInputs(DateFilter::create(2024, 4), std::nullopt, days, 0));
        QCOMPARE(view->touchedIndex(), 8);
        QCOMPARE(chart->data().groups[8].rods[0].color, getBillColor(0, true));
    }

    // Checks who adds a balance line. With both series the monthly and yearly bars and the daily
    // line chart add one, while the daily bars stop after income.
    void tooltipsOfBothSeries()
    {
        const QList<DayStat> days{dayEntry(2024, 4, 3, 100, 400)};
        DailyChartBarWrapper daily(
            DailyChartBuilderBar::buildInputs(DateFilter::create(2024, 4), std::nullopt, days, -1), 3);
        QCOMPARE(texts(daily.buildTooltipItem(2)),
                 (QStringList{"2024-04-03", "Expense " + formatMoney(100), "Income " + formatMoney(400)}));

        const DateFilter year = DateFilter::create(2024, -1);
        MonthChartBarWidget monthly(MonthChartBuilderBar::buildInputs(year, {monthEntry(3, 100, 400)}, -1), 3);
        const QStringList lines = texts(monthly.buildTooltipItem(2));
        QCOMPARE(lines.size(), 4);
        QCOMPARE(lines.first(), QStringLiteral("3/2024"));
        QCOMPARE(lines.last(), "Balance " + formatMoney(300));

        MonthChartBarWidget balance(MonthChartBuilderBar::buildInputs(year, {monthEntry(3, 500, 100)}, -2), 3);
        // 100 - 500 = -400: a negative balance is shown with its sign.
        QCOMPARE(texts(balance.buildTooltipItem(2)).last(), "Balance " + formatMoney(-400));

        YearChartBarWidget yearly(YearChartBuilderBar::buildInputs({yearEntry(2023, 100, 400)}, -1), 3);
        QCOMPARE(texts(yearly.buildTooltipItem(0)).size(), 4);
        QCOMPARE(texts(yearly.buildTooltipItem(0)).first(), QStringLiteral("2023"));

        // The line charts: the touched day, then three lines with the balance.
        const auto items = DailyChartBuilderLine::buildTooltipItem(-1);
        const qint64 x = QDate(2024, 4, 3).startOfDay().toSecsSinceEpoch();
        // A spot here holds its series, its index in that series and its point. The date comes
        // from x, the amounts from y, and the balance is 400 - 100 = 300.
        QCOMPARE(texts(items({TouchedSpot{0, 2, QPointF(x, 100)}, TouchedSpot{1, 2, QPointF(x, 400)}})),
                 (QStringList{"2024-04-03", "Expense " + formatMoney(100), "Income " + formatMoney(400),
                              "Balance " + formatMoney(300)}));
        QVERIFY(items({}).isEmpty());
        // The label follows the selected series and not the position of the spot: series 0 reads
        // "Income" because 1 was passed.
        QCOMPARE(texts(MonthChartBuilderLine::spendIncomeLineTooltipItem(2024, 1, {TouchedSpot{0, 6, QPointF(7, 8)}})),
                 (QStringList{"7/2024", "Income " + formatMoney(8)}));
    }

    void lineChartTouchShowsTheDay()
    {
        const QList<DayStat> days{dayEntry(2024, 4, 3, 100)};
        std::unique_ptr<QWidget> host(new QWidget);
        host->resize(900, 400);
        // The builder returns a general widget, so the cast tells whether a line chart was made.
        // With no entries, as at the end of this test, the cast must give null.
        auto* chart = qobject_cast<LineChartWidget*>(
            DailyChartBuilderLine::buildDailyChart(host.get(), DateFilter::create(2024, 4), std::nullopt, days, 0));
        QVERIFY(chart);
        chart->resize(876, 300);
        host->show();
        QVERIFY(QTest::qWaitForWindowExposed(host.get()));
        // Index 2 is 3 April, the only day with an amount, and the pointer is placed right on its
        // spot.
        QTest::mouseMove(chart, chart->spotPosition(0, 2).toPoint());
        QCOMPARE(chart->touchedSpots().size(), 1);
        QCOMPARE(texts(chart->tooltipLines()), (QStringList{"2024-04-03", "Expense " + formatMoney(100)}));
        QVERIFY(chart->plotRect().right() <= chart->width() - 24);
        QVERIFY(!qobject_cast<LineChartWidget*>(
            DailyChartBuilderLine::buildDailyChart(host.get(), DateFilter::create(2024, 4), std::nullopt, {}, 0)));
    }
};

// The moc file is included below because a Q_OBJECT class defined in a .cpp needs its generated
// code in the same translation unit.
ZV_TEST_MAIN(TestStatTimeCharts)
#include "tst_stat_time_charts.moc"
