/*
 * Checks how bar charts move to new values, place their labels and follow a theme change. The
 * charts are shown in real windows, because animation depends on being visible and label places
 * depend on the final size. The tests read back the value being drawn and the label rectangles
 * instead of comparing pixels. Layout is measured with the bars at rest, and the label tests run
 * over several widths and value sets.
 */
#include "support/test_main.h"
#include "ui/kit/chart/bar_chart_widget.h"
#include "ui/kit/chart/value_bar_chart.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/theme_helper.h"

#include <QScopeGuard>
#include <QTest>

#include <algorithm>
#include <cmath>

using namespace zv;

namespace {

// Makes one group with one rod per value, so value i is always read back as group i, rod 0, while
// the x values count from 1.
BarChartData chartOf(const QList<double>& values, double maxY)
{
    BarChartData data;
    int x = 1;
    for (double v : values)
        data.groups << BarGroup{x++, {BarRod{v, Qt::red}}};
    data.maxY = maxY;
    return data;
}

} // namespace

class TestBarChartWidget : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void aShownChartMovesToNewDataIn150Ms()
    {
        // maxY stays 40 in both data sets, so only the rods have a reason to move.
        BarChartWidget chart(chartOf({10, 20}, 40), 2);
        chart.resize(400, 200);
        chart.show();
        // The window must be exposed before the new data comes, as a hidden chart takes new values
        // without moving.
        QVERIFY(QTest::qWaitForWindowExposed(&chart));
        QCOMPARE(chart.shownValue(0, 0), 10.0);

        chart.setData(chartOf({30, 20, 8}, 40));
        QVERIFY(chart.isAnimating());
        // The data is the new one at once; only the drawing moves.
        QCOMPARE(chart.data().groups.at(0).rods.at(0).value, 30.0);
        // No event has been handled since setData(), so the drawing is still near the old value of
        // 10.
        QVERIFY(chart.shownValue(0, 0) < 30.0);
        // It passes through the values between (a loaded machine may show
        // its first step late, never a jump to the end).
        QTRY_VERIFY_WITH_TIMEOUT(chart.shownValue(0, 0) > 10.0, 1000);
        // On a slow machine the move may be over by now, so the values in between are checked only
        // while it still runs.
        if (chart.isAnimating()) {
            QVERIFY2(chart.shownValue(0, 0) < 30.0, qPrintable(QString::number(chart.shownValue(0, 0))));
            QVERIFY(chart.shownValue(2, 0) < 8.0); // a new rod grows from 0
        }
        // The limit is far above the 150 ms of the move, to leave room for a busy machine.
        QTRY_VERIFY_WITH_TIMEOUT(!chart.isAnimating(), 1000);
        QCOMPARE(chart.shownValue(0, 0), 30.0);
        QCOMPARE(chart.shownValue(1, 0), 20.0);
        QCOMPARE(chart.shownValue(2, 0), 8.0);
    }

    void sameValuesOrAHiddenChartDoNotMove()
    {
        BarChartWidget chart(chartOf({10}, 40), 2);
        chart.resize(400, 200);
        chart.setData(chartOf({25}, 40)); // not shown
        QVERIFY(!chart.isAnimating());
        QCOMPARE(chart.shownValue(0, 0), 25.0);
        chart.show();
        QVERIFY(QTest::qWaitForWindowExposed(&chart));
        BarChartData touched = chartOf({25}, 40);
        // The value stays 25, so there is nothing to move even though the chart is visible now.
        touched.groups[0].rods[0].color = Qt::blue; // a touch recolours only
        chart.setData(touched);
        QVERIFY(!chart.isAnimating());
        QCOMPARE(chart.shownValue(0, 0), 25.0);
    }

    void rodLabelsNeverRunIntoEachOther_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<QList<double>>("values");
        // A year of a category's months, as the single statistics page shows them.
        const QList<double> year{49, 63, 77, 91, 105, 0, 73, 87, 101, 55, 69, 751};
        QTest::newRow("phone") << 380 << year;
        QTest::newRow("tablet") << 760 << year;
        // Twelve equal bars put all their labels at one height, where only width can keep them
        // apart.
        QTest::newRow("even months on a phone") << 380 << QList<double>(12, 100);
    }
    void rodLabelsNeverRunIntoEachOther()
    {
        QFETCH(int, width);
        QFETCH(QList<double>, values);
        // The pages leave a fifth over the highest bar.
        BarChartData data = chartOf(values, *std::max_element(values.begin(), values.end()) * 1.2);
        // The amounts are captured by value, so the function doesn't depend on the test's local
        // list. An amount of 0 gives an empty text.
        data.rodLabel = [values](int i) {
            return AxisLabel{values.at(i) > 0 ? QString::number(values.at(i), 'f', 2) : QString(), Qt::red, 10, 0};
        };
        BarChartWidget chart(data, 2);
        chart.resize(width, 200);
        chart.show();
        QVERIFY(QTest::qWaitForWindowExposed(&chart));
        // Label places follow the rods, so they are read only when nothing moves.
        QTRY_VERIFY(!chart.isAnimating());
        const QList<QRectF> rects = chart.rodLabelRects();
        QCOMPARE(rects.size(), values.size());
        for (int i = 0; i < rects.size(); ++i) {
            // Every amount has its label, inside the chart and over its own rod.
            QCOMPARE(rects.at(i).isEmpty(), values.at(i) <= 0);
            if (rects.at(i).isEmpty())
                continue;
            QVERIFY(QRectF(chart.rect()).contains(rects.at(i)));
            QVERIFY(std::abs(rects.at(i).center().x() - chart.groupCenterX(i)) < 1);
            QVERIFY(rects.at(i).bottom() <= chart.rodRect(i, 0).top());
            // Comparing with the earlier labels only covers each pair once.
            for (int j = 0; j < i; ++j)
                QVERIFY2(!rects.at(i).intersects(rects.at(j)),
                         qPrintable(QStringLiteral("labels %1 and %2 overlap").arg(j).arg(i)));
        }
    }

    void bottomLabelsKeepApart_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("suffix");
        QTest::addColumn<int>("fontSize");
        QTest::addColumn<int>("shownAtFullSize"); // -1: fewer or smaller
        // At 900 px a month has at most 75 px; at 300 px it has at most 25, where the suffixed
        // labels can't all keep the full size.
        QTest::newRow("months, desktop") << 900 << QStringLiteral("\u6708") << 12 << 12;
        QTest::newRow("months, phone") << 300 << QStringLiteral("\u6708") << 12 << -1;
        QTest::newRow("months, narrow card") << 160 << QStringLiteral("\u6708") << 12 << -1;
        QTest::newRow("short numbers, phone") << 300 << QString() << 10 << 12;
    }
    void bottomLabelsKeepApart()
    {
        QFETCH(int, width);
        QFETCH(QString, suffix);
        QFETCH(int, fontSize);
        QFETCH(int, shownAtFullSize);
        BarChartData data = chartOf(QList<double>(12, 10), 20);
        data.bottomTitle = [suffix](int i) { return QString::number(i + 1) + suffix; };
        data.bottomFontSize = fontSize;
        BarChartWidget chart(data, 2);
        chart.resize(width, 200);
        chart.show();
        QVERIFY(QTest::qWaitForWindowExposed(&chart));
        const QList<QRectF> rects = chart.bottomLabelRects();
        QCOMPARE(rects.size(), 12);
        QList<int> shown;
        // A label left out keeps its place in the list as an empty rectangle, so i stays the group
        // index.
        for (int i = 0; i < rects.size(); ++i) {
            if (rects.at(i).isEmpty())
                continue;
            QVERIFY(std::abs(rects.at(i).center().x() - chart.groupCenterX(i)) < 1);
            // Never smaller than 4/5 of the size asked for.
            QVERIFY2(rects.at(i).height() >= QFontMetricsF([&] {
                         QFont f = chart.font();
                         f.setPixelSize(int(std::lround(fontSize * 0.8)));
                         return f;
                     }()).height() - 0.01,
                     qPrintable(QString::number(rects.at(i).height())));
            // The gap is measured to the last label shown, which after thinning need not be the
            // neighbouring month.
            if (!shown.isEmpty())
                QVERIFY2(rects.at(i).left() - rects.at(shown.last()).right() >= 6,
                         qPrintable(QStringLiteral("labels %1 and %2 touch").arg(shown.last() + 1).arg(i + 1)));
            shown << i;
        }
        // The first month is always labelled, and thinning keeps an even step.
        QVERIFY(!shown.isEmpty());
        QCOMPARE(shown.first(), 0);
        // Labels 0, 3, 6 and 9 would pass with a step of 3. With fewer than three labels there is
        // no step to compare.
        for (qsizetype k = 2; k < shown.size(); ++k)
            QCOMPARE(shown.at(k) - shown.at(k - 1), shown.at(1) - shown.at(0));
        if (shownAtFullSize > 0) {
            QCOMPARE(int(shown.size()), shownAtFullSize);
            QFont full = chart.font();
            full.setPixelSize(fontSize);
            // An equal height shows that the font wasn't shrunk to make all twelve labels fit.
            QCOMPARE(rects.at(0).height(), QFontMetricsF(full).height());
        }
    }

    /// A value chart shown while the theme changes writes its day names in
    /// the new theme's colour, as a chart made in it does; the bars keep the
    /// colours their owner gave them.
    void valueChartLabelsFollowAThemeChange()
    {
        // The theme is global, so it has to go back to light even when a failed check leaves the
        // test early.
        const auto lightAgain = qScopeGuard([] { ThemeHelper::applyTheme(AppTheme::build(false)); });
        ValueBarChart chart;
        chart.setBars({ValueBar{QStringLiteral("Mon"), 12, Qt::red, QStringLiteral("12"), Qt::red, false}});
        chart.resize(200, 120);
        chart.show();
        QVERIFY(QTest::qWaitForWindowExposed(&chart));
        const QColor light = chart.chartStyle().xLabelColor;
        ThemeHelper::applyTheme(AppTheme::build(true));
        const ValueBarChart made;
        // If both themes had the same label colour, the next check would pass without the chart
        // having changed at all.
        QVERIFY(made.chartStyle().xLabelColor != light);
        QTRY_COMPARE(chart.chartStyle().xLabelColor, made.chartStyle().xLabelColor);
        QCOMPARE(chart.bars().first().color, QColor(Qt::red));
    }
};

ZV_TEST_MAIN(TestBarChartWidget)
#include "tst_bar_chart_widget.moc"
