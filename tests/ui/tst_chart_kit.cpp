/*
 * Checks the chart kit from plain numbers up to live widgets. The first tests feed values through
 * data tables into the label formatters and the step functions, then go on to the builders that
 * turn steps and points into titles, series and tooltips. The later ones hand built chart data to
 * a bar or line widget, give it a size, send keys or pointer moves and read back the touched
 * index, spots and rectangles. The expected pixel positions depend on that size, so the resize
 * comes before geometry is read.
 */
#include "support/test_main.h"
#include "ui/kit/chart/bar_chart_widget.h"
#include "ui/kit/chart/chart_build_utils.h"
#include "ui/kit/chart/chart_helper.h"
#include "ui/kit/chart/chart_painting.h"
#include "ui/kit/chart/line_chart_widget.h"

#include <QFontMetricsF>
#include <QTest>

using namespace zv;

namespace {

// Collects the axis texts a chart would show, by running the value steps through the title builder
// and dropping empty texts. Titles without an interval fall back to a fifth of maxY, so for 0 to
// 1000 the builder is still asked at steps of 200 and an empty result really comes from the
// builder.
QStringList leftLabels(const AxisTitles& titles, double minY, double maxY)
{
    QStringList out;
    for (double v : ChartPainting::valueSteps(minY, maxY, titles.interval.value_or(maxY / 5))) {
        const QString text = titles.builder(v).text;
        if (!text.isEmpty())
            out << text;
    }
    return out;
}

// Two series share the x values 1, 2 and 3, so one touch catches two spots. The second series
// holds both the lowest y (5) and the highest (40), which fixes the vertical bounds. The tooltip
// prints the number of spots it was given, which lets a test see what reached the builder.
LineChartData threePointLines()
{
    LineChartData data;
    data.series = buildLineBarDataList({{{1, 10}, {2, 30}, {3, 20}}, {{1, 5}, {2, 6}, {3, 40}}},
                                       {Qt::red, Qt::green}, 1);
    data.touch = buildLineTouchData(
        [](const QList<TouchedSpot>& spots) {
            return QList<TooltipLine>{{QString::number(spots.size()) + " spots"}};
        },
        1);
    return data;
}

} // namespace

class TestChartKit : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test runs the _data slot first and then the slot of the same name once per row. Column
    // names and types must match the QFETCH lines below.
    void compactNumber_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("thousands") << 1500.0 << "1.5K";
        QTest::newRow("whole thousands") << 2000.0 << "2K";
        QTest::newRow("plain") << 250.0 << "250";
        QTest::newRow("one decimal") << 12.34 << "12.3";
        QTest::newRow("negative") << -2500.0 << "-2.5K";
        QTest::newRow("billions") << 2.5e9 << "2.5B";
        QTest::newRow("millions") << 3.2e6 << "3.2M";
        // 1295.5 is 1.2955 thousands and rounds up to 1.3.
        QTest::newRow("rounded up") << 1295.5 << "1.3K";
        QTest::newRow("zero") << 0.0 << "0";
        // One decimal turns -0.04 into zero, and the sign has to go with it.
        QTest::newRow("tiny negative is no -0") << -0.04 << "0";
    }
    void compactNumber()
    {
        QFETCH(double, value);
        QFETCH(QString, text);
        QCOMPARE(chartCompactNumber(value), text);
    }

    void axisNumber_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<double>("interval");
        QTest::addColumn<QString>("text");
        // The label is four steps up: 4 x 259.1 = 1036.4. It stays plain because the step is far
        // below a thousand.
        QTest::newRow("a fifth of a top") << 1036.4 << 259.1 << "1036.4";
        QTest::newRow("whole step, plain") << 1000.0 << 250.0 << "1000";
        // Decimals follow the step, not the value: 2500 is 2.5K, so 5000 is written 5.0K and
        // matches its neighbours 2.5K and 7.5K.
        QTest::newRow("thousands step keeps its decimal") << 5000.0 << 2500.0 << "5.0K";
        QTest::newRow("whole thousands") << 3000.0 << 1000.0 << "3K";
        // A step of 1.25K needs two decimals, so 3750 keeps both.
        QTest::newRow("two decimals of a unit") << 3750.0 << 1250.0 << "3.75K";
        QTest::newRow("large step") << 119000.0 << 23800.0 << "119.0K";
        QTest::newRow("millions") << 1.5e6 << 0.5e6 << "1.5M";
        // The step also picks the unit. A step of 100000 is 0.1M, so half a million reads 0.5M
        // rather than 500K.
        QTest::newRow("a tenth of a million reads in millions") << 5e5 << 1e5 << "0.5M";
        QTest::newRow("a quarter of a million") << 1e6 << 2.5e5 << "1.00M";
        QTest::newRow("negative") << -3400.0 << 1700.0 << "-3.4K";
        QTest::newRow("cents") << 0.75 << 0.25 << "0.75";
        // 1806.66 is 1.80666K and does not fit into two decimals, so the label is rounded instead:
        // 7.22664K becomes 7.2K, and in the next row 118.97K becomes 119K.
        QTest::newRow("an odd step: two figures") << 7226.64 << 1806.66 << "7.2K";
        QTest::newRow("an odd large step") << 118970.0 << 23794.0 << "119K";
        // An interval of zero gives no step to follow, so the text equals the compact form.
        QTest::newRow("no step: compact") << 1500.0 << 0.0 << "1.5K";
    }
    void axisNumber()
    {
        QFETCH(double, value);
        QFETCH(double, interval);
        QFETCH(QString, text);
        QCOMPARE(chartAxisNumber(value, interval), text);
    }

    void autoIntervalIsRound_data()
    {
        QTest::addColumn<double>("minY");
        QTest::addColumn<double>("maxY");
        QTest::addColumn<double>("step");
        QTest::newRow("a fifth is round") << 0.0 << 1000.0 << 200.0;
        // A fifth of the span is rounded up to a round step: 1200 / 5 = 240 becomes 250.
        QTest::newRow("two and a half") << 0.0 << 1200.0 << 250.0;
        QTest::newRow("five") << 0.0 << 1295.5 << 500.0;
        QTest::newRow("large") << 0.0 << 119000.0 << 25000.0;
        // The span counts, not the top: 8500 / 5 = 1700 goes up to 2000.
        QTest::newRow("below zero") << -8500.0 << 0.0 << 2000.0;
        // Equal bounds must give 0 rather than a made-up step.
        QTest::newRow("no span") << 5.0 << 5.0 << 0.0;
    }
    void autoIntervalIsRound()
    {
        QFETCH(double, minY);
        QFETCH(double, maxY);
        QFETCH(double, step);
        QCOMPARE(ChartPainting::autoInterval(minY, maxY), step);
    }

    void roundStep_data()
    {
        QTest::addColumn<double>("raw");
        QTest::addColumn<double>("step");
        QTest::newRow("round stays") << 200.0 << 200.0;
        // Steps are 1, 2, 2.5, 5 or 10 times a power of ten, and rounding goes up. 259.1 is 2.591
        // x 100, just past 2.5, so it becomes 500.
        QTest::newRow("a fifth of an odd top") << 259.1 << 500.0;
        QTest::newRow("up to two") << 1.3 << 2.0;
        QTest::newRow("up to two and a half") << 2.1 << 2.5;
        QTest::newRow("up to ten") << 5.3 << 10.0;
        // The same rule holds below one: 0.023 is 2.3 hundredths and goes up to 2.5 hundredths.
        QTest::newRow("cents") << 0.023 << 0.025;
        QTest::newRow("large") << 267691.0 << 500000.0;
        QTest::newRow("none") << 0.0 << 0.0;
        QTest::newRow("negative is none") << -5.0 << 0.0;
    }
    void roundStep()
    {
        QFETCH(double, raw);
        QFETCH(double, step);
        QCOMPARE(ChartPainting::roundStep(raw), step);
    }

    void leftTitlesSkipZeroAndNeedAnInterval()
    {
        // A page's step of a fifth of its top (259.1) becomes a round one.
        const AxisTitles titles = buildLeftChartTitle(Qt::gray, 259.1);
        QCOMPARE(titles.reserved, 45.0);
        QCOMPARE(titles.interval.value_or(0), 500.0);
        // The steps are 0, 500 and 1000, since 1500 lies above the top. Zero has an empty text and
        // falls out of the list.
        QCOMPARE(leftLabels(titles, 0, 1295.5), (QStringList{"500", "1000"}));
        QCOMPARE(leftLabels(buildLeftChartTitle(Qt::gray, 600.0), 0, 3000), (QStringList{"1K", "2K", "3K"}));
        const AxisLabel zero = titles.builder(0);
        QVERIFY(zero.text.isEmpty());
        const AxisLabel label = titles.builder(500);
        QCOMPARE(label.fontSize, 10.0);
        QCOMPARE(label.space, 4.0);
        QCOMPARE(label.color, QColor(Qt::gray));

        const AxisTitles none = buildLeftChartTitle(Qt::gray, 0.0);
        // A zero interval leaves the optional unset, so code that reads it must be ready for no
        // value.
        QVERIFY(!none.interval);
        QVERIFY(leftLabels(none, 0, 1000).isEmpty());
        QVERIFY(buildLeftChartTitle(Qt::gray, std::nullopt).builder(200).text.isEmpty());
    }

    void lineSeriesAndMarkers()
    {
        const QList<LineSeries> thin =
            buildLineBarDataList({{{1, 1}}, {{1, 2}}}, {Qt::red, Qt::green}, 1);
        QCOMPARE(thin.size(), 2);
        QCOMPARE(thin[1].color, QColor(Qt::green));
        QCOMPARE(thin[0].dotRadius, 2.0);
        QCOMPARE(thin[0].smoothness, 0.28);
        QCOMPARE(thin[0].overshootThreshold, std::optional<double>(10));
        QVERIFY(thin[0].fillBelow);
        // An alpha of 51 is a fifth of 255.
        QCOMPARE(thin[0].fillColor.alpha(), 51);
        // The dot does not shrink in proportion: half the last argument takes the radius from 2.0
        // to 1.5, not to 1.0.
        QCOMPARE(buildLineBarDataList({{{1, 1}}}, {Qt::red}, 0.5)[0].dotRadius, 1.5);

        const auto small = defaultTouchedIndicators(0.5)(thin[0], 0);
        QCOMPARE(small.lineWidth, 2.0);
        QCOMPARE(small.dotRadius, 4.0);
        QCOMPARE(small.lineColor, QColor(Qt::red));
        QCOMPARE(small.dotStrokeWidth, 0.0);
        const auto large = defaultTouchedIndicators(2)(thin[1], 0);
        QCOMPARE(large.lineWidth, 4.0);
        QCOMPARE(large.dotRadius, 8.0);
    }

    void barCornersAndTooltipValue()
    {
        QCOMPARE(ChartHelper::getBarBorderRadius(), (BarRadius{2, 2, 0, 0}));
        QCOMPARE(ChartHelper::getBarBorderRadius(false), (BarRadius{0, 0, 2, 2}));
        QCOMPARE(getBarToolTipValue(300, false, 61, 1295.5), 300.0);
        // With the flag set, 61 is taken off again: 361 - 61 = 300. The next line shows the
        // exception, where a value equal to the maximum is returned whole.
        QCOMPARE(getBarToolTipValue(361, true, 61, 1295.5), 300.0);
        QCOMPARE(getBarToolTipValue(1295.5, true, 61, 1295.5), 1295.5);
    }

    void tooltipBoxStaysInsideAndNeverCutsAnAmount()
    {
        QFont font;
        const QRectF area(0, 0, 400, 200);
        const QList<TooltipLine> lines{{"2024-03-05"}, {"Expense 12.00"}};
        const QRectF centred = ChartPainting::tooltipRect(font, lines, QPointF(200, 150), area);
        QVERIFY(centred.width() <= 120);
        QCOMPARE(centred.center().x(), 200.0);
        // The box ends 24 above the point, here at y = 126.
        QCOMPARE(centred.bottom(), 150.0 - 24);
        // Centred above this point, the box would leave the area on the right and at the top, so
        // it has to move on both axes.
        const QRectF atEdge = ChartPainting::tooltipRect(font, lines, QPointF(395, 10), area);
        QVERIFY(area.contains(atEdge));
        // A long amount is one word: the box widens rather than cutting it.
        const QString amount = QStringLiteral("-1,234,567,890,123.00");
        QFont tipFont = font;
        tipFont.setPixelSize(12);
        const QRectF wide = ChartPainting::tooltipRect(font, {{amount}}, QPointF(200, 150), area);
        QVERIFY(wide.width() >= QFontMetricsF(tipFont).horizontalAdvance(amount));
    }

    void barRodsKeepTheirWidthsBackgroundsAndSlack()
    {
        BarChartData data;
        data.maxY = 100;
        data.rodSpace = 0;
        BarRod a{50, Qt::red, 6.0, ChartHelper::getBarBorderRadius()};
        a.background = BackgroundRod{true, 0, 100, Qt::transparent};
        data.groups << BarGroup{1, {a}} << BarGroup{2, {BarRod{80, Qt::red, 6.0}}};
        BarChartWidget chart(data, 2);
        chart.resize(400, 200);
        QCOMPARE(chart.rodRect(0, 0).width(), 6.0);
        const double cx = chart.groupCenterX(1);
        // The rod reaches 3 from its centre and 4 more still count as a hit, so 7 away hits and 8
        // away gives -1. The result is the group's position in the list, not its x value, which is
        // 2 here.
        QCOMPARE(chart.groupAt(QPointF(cx + 3 + 4, 100)), 1);
        QCOMPARE(chart.groupAt(QPointF(cx + 3 + 5, 100)), -1);
        QCOMPARE(chart.groupAt(QPointF(cx - 7, 100)), 1);
    }

    void keysMoveAndClearTheTouch()
    {
        BarChartData data;
        data.maxY = 10;
        QList<int> heard;
        // The callback writes into heard by reference, so heard is declared before the chart and
        // outlives it.
        data.touch = buildBarTouchData([](int) { return QString("tip"); }, [&](int i) { heard << i; });
        for (int i = 0; i < 3; ++i)
            data.groups << BarGroup{i, {BarRod{double(i + 1), Qt::red}}};
        BarChartWidget chart(data, 2);
        chart.resize(300, 150);
        QTest::keyClick(&chart, Qt::Key_Right);
        QCOMPARE(chart.touchedGroup(), 0);
        QTest::keyClick(&chart, Qt::Key_Right);
        QTest::keyClick(&chart, Qt::Key_Right);
        QTest::keyClick(&chart, Qt::Key_Right);
        // The first Right press chose group 0. Three more stop at the last group, 2, and do not
        // wrap round.
        QCOMPARE(chart.touchedGroup(), 2);
        QTest::keyClick(&chart, Qt::Key_Left);
        QCOMPARE(chart.touchedGroup(), 1);
        QVERIFY(!chart.tooltipRect().isEmpty());
        QTest::keyClick(&chart, Qt::Key_Escape);
        QCOMPARE(chart.touchedGroup(), -1);
        QVERIFY(chart.tooltipRect().isEmpty());
        QCOMPARE(heard.last(), -1);

        LineChartWidget lines(threePointLines(), 2);
        lines.resize(300, 150);
        QTest::keyClick(&lines, Qt::Key_Left);
        QCOMPARE(lines.touchedSpots().size(), 2);
        // Without an earlier touch, Left starts from the last point, while Right in the bar chart
        // started from the first.
        QCOMPARE(lines.touchedSpots().first().spotIndex, 2);
        QTest::keyClick(&lines, Qt::Key_Escape);
        QVERIFY(lines.touchedSpots().isEmpty());
    }

    void lineTouchCatchesTheNearestPointWithin10Px()
    {
        LineChartWidget chart(threePointLines(), 2);
        chart.resize(400, 200);
        chart.show();
        QVERIFY(QTest::qWaitForWindowExposed(&chart));
        const QPointF middle = chart.spotPosition(0, 1);
        // Only the horizontal distance counts.
        QTest::mouseMove(&chart, QPoint(int(middle.x()) + 9, 5));
        // int() drops the fraction, so the pointer is more than 8 and at most 9 pixels from the
        // point, inside the limit of 10.
        QCOMPARE(chart.touchedSpots().size(), 2);
        QCOMPARE(chart.touchedSpots()[0], (TouchedSpot{0, 1, QPointF(2, 30)}));
        QCOMPARE(chart.touchedSpots()[1], (TouchedSpot{1, 1, QPointF(2, 6)}));
        QCOMPARE(chart.tooltipLines().first().text, QStringLiteral("2 spots"));
        QVERIFY(chart.rect().contains(chart.tooltipRect().toRect()));
        QTest::mouseMove(&chart, QPoint(int(middle.x()) + 40, 5));
        QVERIFY(chart.touchedSpots().isEmpty());
        // The bounds follow the points.
        QCOMPARE(chart.bounds().minY, 5.0);
        QCOMPARE(chart.bounds().maxY, 40.0);
        QCOMPARE(chart.bounds().minX, 1.0);
        QCOMPARE(chart.bounds().maxX, 3.0);
    }

    void aShownLineChartMovesIn150Ms()
    {
        LineChartWidget chart(threePointLines(), 2);
        chart.resize(400, 200);
        chart.show();
        QVERIFY(QTest::qWaitForWindowExposed(&chart));
        const double before = chart.spotPosition(0, 0).y();
        LineChartData next = threePointLines();
        // The bounds stay at 5 to 40, as 40 is already the top. Only the point moves, and it must
        // end on the upper edge of the plot.
        next.series[0].spots[0].setY(40);
        chart.setData(next);
        QVERIFY(chart.isAnimating());
        // The limit is far above the expected running time, so a slow machine does not fail the
        // test.
        QTRY_VERIFY_WITH_TIMEOUT(!chart.isAnimating(), 1000);
        // Screen y grows downwards, so a higher value has a smaller y.
        QVERIFY(chart.spotPosition(0, 0).y() < before);
        QCOMPARE(chart.spotPosition(0, 0).y(), chart.plotRect().top());
    }
};

// The class has Q_OBJECT and is defined in a .cpp file, so the moc output is included here, after
// the full class definition.
ZV_TEST_MAIN(TestChartKit)
#include "tst_chart_kit.moc"
