// 18. The statistics time charts painted at 1280x800: a daily bar chart of
// 365 days with spending and income side by side, and a monthly chart of two
// lines. Each iteration paints the whole chart into an image; the budget is
// one frame (16 ms).

#include "bench_charts.h"

#include "bench_timing.h"

#include "model/filter/date_filter.h"
#include "model/stat/day_stat.h"
#include "model/stat/month_stat.h"
#include "ui/kit/chart/line_chart_widget.h"
#include "ui/statistics/daily_chart_bar_wrapper.h"
#include "ui/statistics/daily_chart_builder_bar.h"
#include "ui/statistics/month_chart_builder_line.h"

#include <QDateTime>
#include <QImage>
#include <QPainter>

#include <memory>

namespace zv::bench {

namespace {

constexpr QSize kSize(1280, 800);

// The image is allocated and filled before the clock starts. The painter lives inside the timed
// lambda, so its construction and its end on destruction count as part of the paint.
double paintOnce(QWidget* widget)
{
    QImage image(kSize, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    return timed([&] {
        QPainter painter(&image);
        widget->render(&painter);
    });
}

// `make` runs once, before the loop, so building the data and the widget is never timed and every
// iteration repaints the same widget. Creating a widget needs a running QApplication.
template <typename Make> void paintLoop(benchmark::State& state, Make make)
{
    std::unique_ptr<QWidget> widget = make();
    widget->resize(kSize);
    double total = 0;
    for (auto _ : state) {
        const double t = paintOnce(widget.get());
        state.SetIterationTime(t);
        total += t;
    }
    // The times are in seconds, as SetIterationTime expects, hence the factor 1000; the check
    // avoids dividing by zero iterations.
    if (state.iterations() > 0)
        state.counters["mean_ms"] = total / double(state.iterations()) * 1000;
}

void dailyBars365(benchmark::State& state)
{
    paintLoop(state, [] {
        QList<DayStat> days;
        const QDate first(2025, 1, 1);
        for (int i = 0; i < 365; ++i) {
            // Noon keeps each timestamp well inside its local day, away from clock changes around
            // midnight.
            DayStat s(QString(), QDateTime(first.addDays(i), QTime(12, 0)).toSecsSinceEpoch());
            // Spending stays within 20 to 419 and jumps between neighbours: day 10 gives 390, day
            // 11 gives 27.
            s.stat.pureSpend = 20 + (i * 37) % 400;
            // Income falls on every 15th day only, from 3000 at i = 0 to 3360 at i = 360.
            s.stat.pureIncome = i % 15 == 0 ? 3000 + i : 0;
            days << s;
        }
        DateFilter range;
        range.setTimeRangeFilter(first.startOfDay(), first.addDays(364).startOfDay());
        return std::unique_ptr<QWidget>(DailyChartBuilderBar::buildDailyChart(nullptr, range, std::nullopt, days, -1, 1.6));
    });
}

void monthlyLines(benchmark::State& state)
{
    paintLoop(state, [] {
        QList<MonthStat> months;
        for (int m = 1; m <= 12; ++m) {
            MonthStat s(QString(), m);
            // Spending rises from 4310 to 7720 while income falls from 8830 to 6960, so the lines
            // cross between months 10 and 11.
            s.stat.pureSpend = 4000 + m * 310;
            s.stat.pureIncome = 9000 - m * 170;
            months << s;
        }
        auto data = MonthChartBuilderLine::buildChartData(DateFilter::create(2025, -1), months, -1);
        return std::unique_ptr<QWidget>(new LineChartWidget(std::move(*data), 1.6));
    });
}

} // namespace

void registerChartBenchmarks()
{
    // No iteration count is fixed, so the library chooses it from the manually reported times.
    benchmark::RegisterBenchmark("chart_paint/daily_bars_365_two_series", dailyBars365)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("chart_paint/monthly_two_lines", monthlyLines)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
}

} // namespace zv::bench
