/*
 * Tests how the period of the statistics page is stepped, chosen and applied. The lower cases call
 * the static rules of DateFilterPickWidget or click the arrows of a single row, whose guard and
 * change callbacks record what happened. The upper ones put a bar or title on a StatPageState and
 * check that a change lands in the state and causes exactly one reload. A fake clock standing at
 * 15 March 2024 supplies "today", so the expected years and the default month follow from it. The
 * clock, the database and the user hook are set up anew for each case.
 */
#include "core/core_hooks.h"
#include "i18n/s.h"
#include "model/book.h"
#include "model/filter/book_filter.h"
#include "model/filter/date_filter.h"
#include "support/fake_clock.h"
#include "support/local_date_time.h"
#include "support/temp_database.h"
#include "support/test_main.h"
#include "ui/kit/option/switch_button.h"
#include "ui/kit/picker/date_picker_title_widget.h"
#include "ui/kit/picker/month_switch_arrow_button.h"
#include "ui/statistics/date_filter_pick_widget.h"
#include "ui/statistics/stat_date_filter_pick_widget.h"
#include "ui/statistics/stat_page_state.h"
#include "ui/statistics/stat_title_widget2.h"

#include <QSignalSpy>

using namespace zv;
using namespace zv::test;

namespace {

// Builds three kinds of book: day 0 leaves the config unset, day 1 gives a config without a start
// text, and a later day gives one such as "m10" for 10.
Book bookStartingOn(qint64 id, int day)
{
    Book book(id, QStringLiteral("u-me"));
    book.name = QStringLiteral("Book %1").arg(id);
    if (day > 0)
        book.config = BookConfig(day > 1 ? std::optional<QString>(QStringLiteral("m%1").arg(day)) : std::nullopt);
    return book;
}

// Turns a step result into comparable text, with "none" for an absent filter. The month is not
// padded, so March reads "2024-3". Range and all-time filters have no form of their own here, so
// pass only years and months.
QString periodText(const std::optional<DateFilter>& f)
{
    if (!f)
        return QStringLiteral("none");
    if (f->isYearFilter())
        return QString::number(f->year);
    return QStringLiteral("%1-%2").arg(f->year).arg(f->month);
}

} // namespace

class TestStatPeriodSwitcher : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<FakeClock> clock;
    std::unique_ptr<TempDatabase> db;

private Q_SLOTS:
    void init()
    {
        // The clock is installed before the database and removed after it, so the database lives
        // entirely under the fake time.
        clock = std::make_unique<FakeClock>(localDateTime(2024, 3, 15, 10).toMSecsSinceEpoch());
        db = std::make_unique<TempDatabase>(QStringLiteral("statswitch"));
        // The same id that bookStartingOn gives its books as owner.
        CoreHooks::userId = [] { return QStringLiteral("u-me"); };
    }
    void cleanup()
    {
        // The hooks are static and would otherwise carry the fake user into the next case.
        CoreHooks::reset();
        db.reset();
        clock.reset();
    }

    void arrowSteps_data()
    {
        QTest::addColumn<DateFilter>("from");
        QTest::addColumn<bool>("previous");
        QTest::addColumn<QDateTime>("latest");
        QTest::addColumn<QString>("expected");

        // An invalid date stands for "no latest date" in the table, and arrowSteps turns it into
        // nullopt.
        const QDateTime none;
        const QDateTime march15 = localDateTime(2024, 3, 15, 0);
        const QDateTime aug20 = localDateTime(2025, 8, 20, 0);
        // Stepping a month carries into the year in both directions: 2024-1 goes back to 2023-12,
        // and 2023-12 goes on to 2024-1.
        QTest::newRow("previous from January") << DateFilter::create(2024, 1) << true << none << "2023-12";
        QTest::newRow("next from December") << DateFilter::create(2023, 12) << false << none << "2024-1";
        // The limit is compared by month, not by day: a latest date of 15 March still lets the
        // whole of March be chosen.
        QTest::newRow("next into the latest month") << DateFilter::create(2024, 2) << false << march15 << "2024-3";
        QTest::newRow("next past the latest month") << DateFilter::create(2024, 3) << false << march15 << "none";
        // Year filters are held to the year of the latest date, so 2025 is refused when that date
        // lies in 2024.
        QTest::newRow("next past the latest year") << DateFilter::newYearFilter(2024) << false << march15
                                                   << "none";
        QTest::newRow("July to August 2025") << DateFilter::create(2025, 7) << false << aug20 << "2025-8";
        QTest::newRow("nothing after August 2025") << DateFilter::create(2025, 8) << false << aug20 << "none";
        QTest::newRow("previous year") << DateFilter::newYearFilter(2024) << true << march15 << "2023";
        // Year 0 is the lower end; a step back would give -1 and is refused even without a latest
        // date.
        QTest::newRow("no year below 0") << DateFilter::newYearFilter(0) << true << none << "none";
        // The all-time filter has no neighbour to step to, with or without a limit.
        QTest::newRow("no step on all time") << DateFilter() << false << none << "none";
    }

    void arrowSteps()
    {
        QFETCH(DateFilter, from);
        QFETCH(bool, previous);
        QFETCH(QDateTime, latest);
        QFETCH(QString, expected);
        const std::optional<QDateTime> last = latest.isValid() ? std::optional<QDateTime>(latest) : std::nullopt;
        QCOMPARE(periodText(DateFilterPickWidget::stepped(from, previous, last)), expected);
    }

    void arrowsOnlyForYearsAndMonths_data()
    {
        QTest::addColumn<DateFilter>("date");
        QTest::addColumn<bool>("arrows");
        QTest::addColumn<QString>("title");

        DateFilter range;
        // Starts and ends inside different months, so it cannot be taken for a plain month.
        range.setTimeRangeFilter(localDateTime(2024, 1, 5, 0), localDateTime(2024, 2, 9, 0));
        QTest::newRow("month") << DateFilter::create(2024, 3) << true << DateFilter::create(2024, 3).getTitleForStat();
        QTest::newRow("year") << DateFilter::newYearFilter(2023) << true
                              << DateFilter::newYearFilter(2023).getTitleForStat();
        QTest::newRow("range") << range << false << range.getTitleForStat();
        QTest::newRow("all") << DateFilter() << false << S::all();
    }

    void arrowsOnlyForYearsAndMonths()
    {
        QFETCH(DateFilter, date);
        QFETCH(bool, arrows);
        QFETCH(QString, title);
        DateFilterPickWidget row(date, nullptr, {}, true);
        // The accessors test false when the row was built without arrows.
        QCOMPARE(bool(row.previousArrow()), arrows);
        QCOMPARE(bool(row.nextArrow()), arrows);
        QCOMPARE(row.title(), title);
        if (date.isRangeFilter())
            QVERIFY(title.contains(QStringLiteral(" ~ ")));
    }

    // The guard runs before the step and can veto it. It receives the direction, true for
    // previous, and the change callback fires only when it returns true.
    void guardIsAskedFirst()
    {
        QList<bool> asked;
        QList<DateFilter> changes;
        // Captured by reference, so one row can be tried first with a refusing guard and then with
        // a consenting one.
        bool allow = false;
        DateFilterPickWidget row(
            DateFilter::create(2024, 3), nullptr, [&](const DateFilter& f) { changes << f; }, true, std::nullopt,
            [&](bool previous) {
                asked << previous;
                return allow;
            });
        row.previousArrow()->click();
        QCOMPARE(asked, QList<bool>{true});
        QVERIFY(changes.isEmpty());
        allow = true;
        // The refused click left the row at March, so this step forward arrives at April rather
        // than back at March.
        row.nextArrow()->click();
        QCOMPARE(asked, (QList<bool>{true, false}));
        QCOMPARE(changes.size(), 1);
        QCOMPARE(periodText(changes.first()), QStringLiteral("2024-4"));
    }

    void chooserYears()
    {
        // Without a latest date the choosers run ahead of the clock's year 2024: ten years for
        // years, two for months. A given date replaces that margin, and both then end at its own
        // year.
        QCOMPARE(DateFilterPickWidget::yearChooserLastYear(std::nullopt), 2034);
        QCOMPARE(DateFilterPickWidget::monthChooserLastYear(std::nullopt), 2026);
        const QDateTime march15 = localDateTime(2024, 3, 15, 0);
        QCOMPARE(DateFilterPickWidget::yearChooserLastYear(march15), 2024);
        QCOMPARE(DateFilterPickWidget::monthChooserLastYear(march15), 2024);
    }

    // The extra line with the real dates appears only for a month filter whose books agree on a
    // custom start day. A year filter, books with different start days and a book without a config
    // get none.
    void rangeLineOnlyForSharedCustomMonths()
    {
        BookFilter tenth(bookStartingOn(1, 10));
        QVERIFY(DateFilterPickWidget::rangeLine(DateFilter::create(2024, 3), &tenth));
        DateFilterPickWidget row(DateFilter::create(2024, 3), &tenth, {}, true);
        QVERIFY(!row.rangeText().isEmpty());
        QCOMPARE(row.rangeText(), *BookConfig::getRangDisplay(tenth.getBookConfig(), 2024, 3, true));
        QVERIFY(!DateFilterPickWidget::rangeLine(DateFilter::newYearFilter(2024), &tenth));

        // One book starts its month on the 10th and the other has the plain config, so no single
        // range would be true for both.
        BookFilter mixed(bookStartingOn(1, 10));
        mixed.addBook(bookStartingOn(2, 1));
        QVERIFY(!DateFilterPickWidget::rangeLine(DateFilter::create(2024, 3), &mixed));
        BookFilter natural(bookStartingOn(3, 0));
        QVERIFY(!DateFilterPickWidget::rangeLine(DateFilter::create(2024, 3), &natural));
    }

    // Taps at 0, 200 and 350 ms: the second falls within the guard.
    void pageBarGuardsBursts()
    {
        StatPageState state;
        state.setDateFilter(DateFilter::create(2024, 3));
        // Attached after the starting month is set, so it counts only what the bar causes.
        QSignalSpy reloads(&state, &StatPageState::refreshChanged);
        StatDateFilterPickWidget bar(state);
        bar.row()->nextArrow()->click();
        QCOMPARE(periodText(state.dateFilter()), QStringLiteral("2024-4"));
        clock->advanceMs(200);
        bar.row()->nextArrow()->click();
        QCOMPARE(periodText(state.dateFilter()), QStringLiteral("2024-4"));
        // This comes 350 ms after the accepted tap but only 150 ms after the refused one, so a
        // refused tap must not prolong the wait.
        clock->advanceMs(150);
        bar.step(true);
        QCOMPARE(periodText(state.dateFilter()), QStringLiteral("2024-3"));
        // Three attempts, two accepted: the refused one must not reload the page either.
        QCOMPARE(reloads.size(), 2);
        QCOMPARE(state.refreshCount(), 2);
        QCOMPARE(bar.row()->title(), DateFilter::create(2024, 3).getTitleForStat());
    }

    void titleSwitchAppliesAtOnce()
    {
        StatPageState state;
        state.setDateFilter(DateFilter::create(2023, 3));
        StatTitleWidget2 title(state);
        // The title is never shown, so it needs a size before the segments have rectangles to
        // click in.
        title.resize(title.sizeHint());
        SwitchButton* segments = title.picker()->segments();
        QCOMPARE(segments->selectedIndex(), 0);
        QTest::mouseClick(segments, Qt::LeftButton, {}, segments->itemRect(1).center());
        QCOMPARE(periodText(state.dateFilter()), QStringLiteral("2023"));
        QCOMPARE(state.refreshCount(), 1);
        // Asked for again instead of reusing the old pointer, so the check holds even when the
        // change has rebuilt the picker.
        segments = title.picker()->segments();
        QCOMPARE(segments->selectedIndex(), 1);
        // No time guard on this path.
        QTest::mouseClick(segments, Qt::LeftButton, {}, segments->itemRect(0).center());
        // Going back to months keeps the year 2023 of the filter, although the clock stands in
        // 2024.
        QCOMPARE(periodText(state.dateFilter()), QStringLiteral("2023-3"));
        QCOMPARE(state.refreshCount(), 2);
    }

    void filterResultReloadsOnce()
    {
        StatPageState state;
        // A fresh state starts at the month of the clock, with no member chosen.
        QCOMPARE(periodText(state.dateFilter()), QStringLiteral("2024-3"));
        QVERIFY(state.memberFilter().members().isEmpty());
        QSignalSpy reloads(&state, &StatPageState::refreshChanged);
        BookFilter books(bookStartingOn(7, 0));
        books.addBook(bookStartingOn(8, 0));
        // Date and books change together but must be announced once, or the page would load twice
        // for one confirmed filter.
        state.applyFilters(DateFilter::newYearFilter(2022), &books, nullptr);
        QCOMPARE(reloads.size(), 1);
        QCOMPARE(periodText(state.dateFilter()), QStringLiteral("2022"));
        QCOMPARE(state.bookFilter().ids(), (QSet<qint64>{7, 8}));
        // Passing nothing still reloads once, and the absent date leaves the year 2022 in place.
        state.applyFilters(std::nullopt, nullptr, nullptr);
        QCOMPARE(reloads.size(), 2);
        QCOMPARE(periodText(state.dateFilter()), QStringLiteral("2022"));
    }
};

ZV_TEST_MAIN(TestStatPeriodSwitcher)
#include "tst_stat_period_switcher.moc"
