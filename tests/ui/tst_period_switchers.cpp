/*
 * Checks two controls that choose a period: a scrolling strip of year and month chips, and a pair
 * of arrows that move a window of years. The strip works through a PeriodHolder: a click writes
 * the new period there, and the strip also follows changes that others make to it. The year switch
 * keeps its own window and reports each move through a callback. Both open at the current date, so
 * a fake clock holds it at 10 June 2025, and the expected texts are English unless a test loads
 * another language.
 */
#include "i18n/app_locale.h"
#include "i18n/s.h"
#include "support/fake_clock.h"
#include "support/local_date_time.h"
#include "support/test_main.h"
#include "ui/kit/display/scroll_edge_fade.h"
#include "ui/kit/picker/month_slider.h"
#include "ui/kit/picker/month_switch_arrow_button.h"
#include "ui/kit/picker/period_holder.h"
#include "ui/kit/picker/range_year_switch_widget.h"

#include <QAbstractButton>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>

using namespace zv;
using namespace zv::test;

using Window = RangeYearSwitchWidget::Window;

class TestPeriodSwitchers : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Loaded once for the whole class, so a test that switches language has to switch back.
    void initTestCase() { S::load(AppLocale(QStringLiteral("en"))); }
    // Runs before each data row as well as each plain test. The time is built as local time, so
    // the date is 10 June in whatever zone the machine uses.
    void init() { m_clock = std::make_unique<FakeClock>(localDateTime(2025, 6, 10, 9).toMSecsSinceEpoch()); }
    void cleanup() { m_clock.reset(); }

    void sliderChips_data()
    {
        QTest::addColumn<QDate>("today");
        QTest::addColumn<int>("months");
        QTest::addColumn<QStringList>("head");
        // Six months of 2025 plus eleven full years make 6 + 11 * 12 = 138. Each year chip comes
        // first, followed by its months from newest to oldest.
        QTest::newRow("10 June 2025")
            << QDate(2025, 6, 10) << 138 << QStringList{"2025",   "2025,6", "2025,5", "2025,4", "2025,3",
                                                        "2025,2", "2025,1", "2024",   "2024,12"};
        // 1 + 132 = 133 months. The day of the month, here the 31st, plays no part.
        QTest::newRow("January: one month, then last year from December")
            << QDate(2026, 1, 31) << 133 << QStringList{"2026", "2026,1", "2025", "2025,12", "2025,11"};
        // The largest count, 12 + 132 = 144, as no month of the current year is left out.
        QTest::newRow("December") << QDate(2025, 12, 1) << 144 << QStringList{"2025", "2025,12", "2025,11"};
    }
    void sliderChips()
    {
        QFETCH(QDate, today);
        QFETCH(int, months);
        QFETCH(QStringList, head);
        const QList<DateFilter> filters = MonthSlider::buildFilters(today);
        int years = 0;
        int monthCount = 0;
        for (const DateFilter& f : filters) {
            years += f.isYearFilter() ? 1 : 0;
            monthCount += f.isMonthFilter() ? 1 : 0;
        }
        // The current year and the eleven before it, whatever the month.
        QCOMPARE(years, 12);
        QCOMPARE(monthCount, months);
        QStringList values;
        for (int i = 0; i < head.size(); ++i)
            values << filters[i].getValue();
        QCOMPARE(values, head);
        // Oldest last: January of the year eleven years back.
        QCOMPARE(filters.last().getValue(), QStringLiteral("%1,1").arg(today.year() - 11));
    }

    void sliderOnTheClock()
    {
        PeriodHolder period(DateFilter::create(2025, 6));
        MonthSlider slider(&period);
        slider.resize(800, MonthSlider::kHeight);
        slider.show();
        QVERIFY(QTest::qWaitForWindowExposed(&slider));
        // 12 year chips and 138 month chips for June 2025.
        QCOMPARE(slider.chips().size(), 150);
        QCOMPARE(slider.height(), 48);
        QCOMPARE(slider.chips()[0]->text(), QStringLiteral("2025"));
        QCOMPARE(slider.chips()[1]->text(), QStringLiteral("6/2025"));
        QVERIFY(slider.chips()[1]->isChecked());
        // The newest chips are at the left end, so the strip opens unscrolled with the selected
        // chip in view.
        QCOMPARE(slider.strip()->horizontalScrollBar()->value(), 0);
    }

    void sliderShowsThatMoreChipsFollow()
    {
        PeriodHolder period(DateFilter::create(2025, 6));
        MonthSlider slider(&period);
        // Far too narrow for 150 chips, so there is something to scroll and to fade.
        slider.resize(400, MonthSlider::kHeight);
        slider.show();
        QVERIFY(QTest::qWaitForWindowExposed(&slider));
        ScrollEdgeFade* fade = slider.edgeFade();
        QVERIFY(fade);
        QVERIFY(fade->isVisible());
        // At the newest chips only the far edge fades, at the oldest only the near one.
        QVERIFY(fade->fadesRight());
        QVERIFY(!fade->fadesLeft());
        QScrollBar* bar = slider.strip()->horizontalScrollBar();
        // Halfway along, chips are hidden on both sides, so both edges have to fade.
        bar->setValue(bar->maximum() / 2);
        QTRY_VERIFY(fade->fadesLeft() && fade->fadesRight());
        bar->setValue(bar->maximum());
        QTRY_VERIFY(fade->fadesLeft() && !fade->fadesRight());
        // The cut edge fades into what the strip lies on.
        const auto edge = [&slider] { return slider.grab().toImage().pixelColor(1, slider.height() / 2); };
        // The bar is still at its maximum, so the left edge is the one that fades. Pure magenta is
        // 255, 0, 255; the looser limits below allow for a pixel that is not yet fully faded.
        slider.setBackdrop([] { return QColor(Qt::magenta); });
        QTRY_VERIFY2(edge().red() > 200 && edge().green() < 60 && edge().blue() > 200,
                     qPrintable(edge().name()));
    }

    void sliderSelection_data()
    {
        QTest::addColumn<QString>("period"); // a filter value or "range"
        QTest::addColumn<int>("selected");   // -1: none
        QTest::newRow("this month") << "2025,6" << 1;
        QTest::newRow("this year") << "2025" << 0;
        // Index 0 is 2025, 1 to 6 are June down to January, 7 is 2024, and so 8 is December 2024.
        QTest::newRow("last December") << "2024,12" << 8;
        QTest::newRow("a custom range selects none") << "range" << -1;
        // The strip ends at January 2014, eleven years back.
        QTest::newRow("a month older than the strip") << "2001,3" << -1;
    }
    void sliderSelection()
    {
        QFETCH(QString, period);
        QFETCH(int, selected);
        DateFilter filter;
        // Tested first, because "range" has no comma and would otherwise be read as a year.
        if (period == "range")
            filter.setTimeRangeFilter(localDateTime(2025, 1, 3), localDateTime(2025, 2, 9));
        else if (period.contains(','))
            filter = DateFilter::create(period.section(',', 0, 0).toInt(), period.section(',', 1).toInt());
        else
            filter = DateFilter::newYearFilter(period.toInt());
        PeriodHolder holder(filter);
        MonthSlider slider(&holder);
        QList<int> checked;
        for (int i = 0; i < slider.chips().size(); ++i) {
            if (slider.chips()[i]->isChecked())
                checked << i;
        }
        // Comparing the whole list also proves that no second chip is checked.
        QCOMPARE(checked, selected < 0 ? QList<int>() : QList<int>{selected});
    }

    void sliderPick()
    {
        DateFilter range;
        range.setTimeRangeFilter(localDateTime(2025, 1, 3), localDateTime(2025, 2, 9));
        // Starts from a custom range, so no chip is selected before the first click.
        PeriodHolder holder(range);
        MonthSlider slider(&holder);
        slider.resize(900, MonthSlider::kHeight);
        slider.show();
        QVERIFY(QTest::qWaitForWindowExposed(&slider));
        QSignalSpy changes(&holder, &PeriodHolder::changed);
        // A month chip replaces the range.
        QTest::mouseClick(slider.chips()[2], Qt::LeftButton);
        QCOMPARE(changes.size(), 1);
        // Chip 2 is May 2025, after the year and June.
        QCOMPARE(holder.period().getValue(), QStringLiteral("2025,5"));
        QVERIFY(slider.chips()[2]->isChecked());
        QVERIFY(!slider.chips()[1]->isChecked());
        // The chip already selected changes nothing.
        QTest::mouseClick(slider.chips()[2], Qt::LeftButton);
        QCOMPARE(changes.size(), 1);
        QVERIFY(slider.chips()[2]->isChecked());
        // The strip follows changes made elsewhere.
        holder.setPeriod(DateFilter::newYearFilter(2024));
        // Chip 7 is the year 2024, behind 2025 and its six months.
        QVERIFY(slider.chips()[7]->isChecked());
        QVERIFY(!slider.chips()[2]->isChecked());
    }

    void switchSteps_data()
    {
        // The distance from the first year to the last, so 4 covers five years and one tap moves
        // the window by five. A limit of 0 or -1 means that there is none.
        QTest::addColumn<int>("span");
        QTest::addColumn<int>("minYear");
        QTest::addColumn<int>("maxYear");
        QTest::addColumn<QString>("taps");       // L and R
        QTest::addColumn<QList<int>>("reports"); // first, last pairs
        QTest::addColumn<QString>("title");
        QTest::addColumn<bool>("leftEnabled");
        QTest::addColumn<bool>("rightEnabled");
        // The window opens with the current year as its last: 2025 - 4 = 2021. That is also the
        // upper limit, so right is disabled, and opening reports nothing.
        QTest::newRow("asset trend opening")
            << 4 << -1 << 2025 << "" << QList<int>() << "2021-2025" << true << false;
        QTest::newRow("left, left, right")
            << 4 << -1 << 2025 << "LLR" << QList<int>{2016, 2020, 2011, 2015, 2016, 2020} << "2016-2020"
            << true << true;
        QTest::newRow("right at the upper limit does nothing")
            << 4 << -1 << 2025 << "R" << QList<int>() << "2021-2025" << true << false;
        QTest::newRow("left, right: back to the opening window")
            << 4 << -1 << 2025 << "LR" << QList<int>{2016, 2020, 2021, 2025} << "2021-2025" << true << false;
        // An upper limit of 2030 does not move the opening window, which still ends at 2025. Right
        // gives 2026-2030 and left returns to 2021-2025, whose first year is above 2019, so both
        // arrows stay enabled.
        QTest::newRow("lower limit stops the first year")
            << 4 << 2019 << 2030 << "RL" << QList<int>{2026, 2030, 2021, 2025} << "2021-2025" << true << true;
        // One step left would start at 2016; the limit lifts that to 2018 and the window keeps its
        // five years. Left is then disabled, so the second tap adds no report.
        QTest::newRow("lower limit reached disables left")
            << 4 << 2018 << 0 << "LL" << QList<int>{2018, 2022} << "2018-2022" << false << true;
        // A span of 2 steps by three years: from 2023-2025 to 2026-2028, then 2029-2031, then
        // back.
        QTest::newRow("no limits") << 2 << 0 << 0 << "RRL" << QList<int>{2026, 2028, 2029, 2031, 2026, 2028}
                                   << "2026-2028" << true << true;
        // First and last are the same year, so the title shows it once, without a dash.
        QTest::newRow("span 0: one year")
            << 0 << 0 << 2025 << "L" << QList<int>{2024, 2024} << "2024" << true << true;
    }
    void switchSteps()
    {
        QFETCH(int, span);
        QFETCH(int, minYear);
        QFETCH(int, maxYear);
        QFETCH(QString, taps);
        QFETCH(QList<int>, reports);
        QFETCH(QString, title);
        QFETCH(bool, leftEnabled);
        QFETCH(bool, rightEnabled);
        QList<int> got;
        // Each report is flattened into two numbers, so the list shows both the windows and how
        // many reports came.
        RangeYearSwitchWidget w({.span = span, .minYear = minYear, .maxYear = maxYear},
                                [&got](const QPair<int, int>& p) { got << p.first << p.second; });
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        for (QChar tap : taps)
            QTest::mouseClick(tap == 'L' ? static_cast<QWidget*>(w.leftArrow()) : w.rightArrow(),
                              Qt::LeftButton);
        QCOMPARE(got, reports);
        QCOMPARE(w.title(), title);
        QCOMPARE(w.findChild<QLabel*>()->text(), title);
        QCOMPARE(w.leftArrow()->isEnabled(), leftEnabled);
        QCOMPARE(w.rightArrow()->isEnabled(), rightEnabled);
    }

    void windowRule_data()
    {
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("minYear");
        QTest::addColumn<int>("maxYear");
        QTest::addColumn<int>("wantFirst");
        QTest::addColumn<int>("wantLast");
        QTest::newRow("inside") << 2015 << 2010 << 2025 << 2015 << 2019;
        // The lower limit moves the whole window: 2010 to 2014 still covers five years.
        QTest::newRow("before the lower limit") << 2005 << 2010 << 2025 << 2010 << 2014;
        // The upper limit only shortens it: 2023 + 4 = 2027 is cut to 2025 and the first year
        // stays.
        QTest::newRow("last cut at the upper limit") << 2023 << 0 << 2025 << 2023 << 2025;
        // Both ends land on 2025, so a window never becomes empty or reversed.
        QTest::newRow("first past the upper limit") << 2030 << 0 << 2025 << 2025 << 2025;
        QTest::newRow("no limits") << 1900 << -1 << -1 << 1900 << 1904;
    }
    void windowRule()
    {
        QFETCH(int, first);
        QFETCH(int, minYear);
        QFETCH(int, maxYear);
        QFETCH(int, wantFirst);
        QFETCH(int, wantLast);
        // The rule is a static function, so it is tested without a widget and without the current
        // date.
        const Window w = Window::clamp(first, {.span = 4, .minYear = minYear, .maxYear = maxYear});
        QCOMPARE(w.first, wantFirst);
        QCOMPARE(w.last, wantLast);
    }

    void switchTitleInChinese()
    {
        S::load(AppLocale(QStringLiteral("zh")));
        RangeYearSwitchWidget w({.span = 4, .minYear = -1, .maxYear = 2025}, {});
        const QString title = w.title();
        // Restored before the comparison, because a failing QCOMPARE leaves the function at once
        // and later tests would run in Chinese.
        S::load(AppLocale(QStringLiteral("en")));
        QCOMPARE(title, QString::fromUtf8("2021年-2025年"));
    }

private:
    // Set only between init and cleanup, so each test and each data row gets a clock of its own.
    std::unique_ptr<FakeClock> m_clock;
};

ZV_TEST_MAIN(TestPeriodSwitchers)
#include "tst_period_switchers.moc"
