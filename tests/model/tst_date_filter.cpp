/*
 * Checks how a date filter turns a month, a year, a range or no choice at all into a key, a value,
 * day bounds in epoch seconds and titles, and how a period is cut into a list of such filters by
 * month. The table-driven tests come in pairs: a _data slot fills the rows, and the slot named
 * like it fetches them by column name. Where a result depends on today, the test body puts a fake
 * clock in place before it asks the filter. Expected moments are built from local calendar dates,
 * so expectation and result must share one time zone.
 */
#include "core/date_time_extension.h"
#include "i18n/s.h"
#include "model/filter/date_filter.h"
#include "model/filter/month_windows.h"
#include "support/fake_clock.h"
#include "support/local_date_time.h"
#include "support/test_main.h"
#include "support/zone_guard.h"

#include <algorithm>

using namespace zv;
using zv::test::localDateTime;

namespace {

// The time parts default to midnight. A period's last second can therefore be written as 23:59:59
// of its last day or as the next midnight minus 1, and the rows use both forms.
qint64 sec(int y, int m, int d, int h = 0, int min = 0, int s = 0)
{
    return localDateTime(y, m, d, h, min, s).toSecsSinceEpoch();
}

// Goes through the setter, so both ends are given together, unlike broken(), which writes one
// field directly.
DateFilter range(const QDateTime& s, const QDateTime& e)
{
    DateFilter f;
    f.setTimeRangeFilter(s, e);
    return f;
}

// A filter with a start but no end, which the range setter cannot express. The tests expect it to
// report the value "-1", to be titled "ErrorDate" and to leave the target's year and month alone
// when copied.
DateFilter broken()
{
    DateFilter f;
    f.start = localDateTime(2026, 3, 5);
    return f;
}

// A text filter with any key, for the server parameter.
class KeyFilter final : public BaseFilter<QString>
{
public:
    // Takes the strings by value and moves them in, so the filter owns its text and the static
    // rows below stay valid.
    KeyFilter(QString key, QString value) : m_key(std::move(key)), m_value(std::move(value)) {}
    QString getKey() const override { return m_key; }
    QString getValue() const override { return m_value; }

private:
    QString m_key;
    QString m_value;
};

} // namespace

// Holds no fields: each slot builds its own filters and, where today matters, its own clock or
// zone guard, so the slots do not depend on the order they run in.
class TestDateFilter : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // A default filter holds no choice, yet it still answers with a start bound, the epoch at 0,
    // and with the key "date" that ranges use too.
    void allTime()
    {
        test::FakeClock clock(localDateTime(2026, 5, 14, 10).toMSecsSinceEpoch());
        const DateFilter f;
        QVERIFY(f.isAll());
        QCOMPARE(f.getKey(), QStringLiteral("date"));
        QCOMPARE(f.getValue(), QStringLiteral("-1"));
        QCOMPARE(f.getStartDayInSec(), qint64(0));
        QCOMPARE(f.getEndDayInSec(), clock.nowMs() / 100 - 1);
        QCOMPARE(f.getTitle(), S::all());
        QCOMPARE(f.getTitleForStat(), S::all());
    }

    // Start and end are both inclusive, as first and last second of the period. December 2025 thus
    // ends at midnight of 1 January 2026 minus 1, which also crosses the year.
    void bounds_data()
    {
        QTest::addColumn<DateFilter>("filter");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        QTest::addColumn<qint64>("start");
        QTest::addColumn<qint64>("end");

        QTest::newRow("December 2025") << DateFilter::create(2025, 12) << "month"
                                       << "2025,12" << sec(2025, 12, 1) << sec(2026, 1, 1) - 1;
        QTest::newRow("May 2026") << DateFilter::create(2026, 5) << "month"
                                  << "2026,5" << sec(2026, 5, 1) << sec(2026, 5, 31, 23, 59, 59);
        // 2024 has a 29 February, so a month length fixed at 28 days would end this row 86400
        // seconds early.
        QTest::newRow("February of a leap year")
            << DateFilter::create(2024, 2) << "month"
            << "2024,2" << sec(2024, 2, 1) << sec(2024, 2, 29, 23, 59, 59);
        // A month of -1 passed to create() means the whole year, and the value then carries the
        // year alone.
        QTest::newRow("year by create") << DateFilter::create(2024, -1) << "year"
                                        << "2024" << sec(2024, 1, 1) << sec(2024, 12, 31, 23, 59, 59);
        QTest::newRow("year") << DateFilter::newYearFilter(2025) << "year"
                              << "2025" << sec(2025, 1, 1) << sec(2026, 1, 1) - 1;
        // The expected bounds for the range below: 18:30 on the 5th moves back to midnight, and
        // 6:15 on the 7th moves forward to 23:59:59. The value text carries these widened seconds,
        // not the moments that were passed in.
        const qint64 s = sec(2026, 3, 5), e = sec(2026, 3, 7, 23, 59, 59);
        QTest::newRow("range ignores times of day")
            << range(localDateTime(2026, 3, 5, 18, 30), localDateTime(2026, 3, 7, 6, 15)) << "date"
            << QStringLiteral("%1,%2").arg(s).arg(e) << s << e;
        DateFilter day;
        // Takes epoch seconds rather than a QDateTime. Any moment within the day will do: 13:14:15
        // is widened to 0:00:00 through 23:59:59 of 5 March.
        day.setSingleDayFilter(sec(2026, 3, 5, 13, 14, 15));
        QTest::newRow("single day") << day << "date"
                                    << QStringLiteral("%1,%2").arg(s).arg(sec(2026, 3, 5, 23, 59, 59)) << s
                                    << sec(2026, 3, 5, 23, 59, 59);
        // The mirror image of broken(). The missing start falls back to 0, while the end that is
        // there is still widened, from 9:00 to the last second of 7 March.
        DateFilter endOnly;
        endOnly.end = localDateTime(2026, 3, 7, 9);
        // The end of -1 is a marker and not an expected bound. No fake clock exists while the rows
        // are built, so bounds() replaces the marker with a value from its own clock.
        QTest::newRow("broken range, start only") << broken() << "date"
                                                  << "-1" << s << qint64(-1);
        QTest::newRow("broken range, end only") << endOnly << "date"
                                                << "-1" << qint64(0) << e;
    }

    void bounds()
    {
        // The row with only a start takes its end from the current time, so the filter and the
        // expectation must read the same clock.
        test::FakeClock clock(localDateTime(2026, 5, 14, 10).toMSecsSinceEpoch());
        QFETCH(DateFilter, filter);
        QFETCH(qint64, end);
        QFETCH(QString, key);
        QFETCH(QString, value);
        QFETCH(qint64, start);
        QCOMPARE(filter.getKey(), key);
        QCOMPARE(filter.getValue(), value);
        QCOMPARE(filter.getStartDayInSec(), start);
        QCOMPARE(filter.getEndDayInSec(), end == -1 ? clock.nowMs() / 100 - 1 : end);
    }

    void boundsFollowCalendarDaysAcrossDaylightSaving()
    {
        // Must come before the first local date is built, because the conversion to epoch seconds
        // depends on the zone in force.
        zv::test::ZoneGuard zone("Europe/Berlin");
        // 29 March 2026 has 23 hours in Berlin.
        DateFilter f;
        // Noon to noon on one date would be an empty span if the times counted. As calendar days
        // it covers the whole 29th.
        f.setTimeRangeFilter(localDateTime(2026, 3, 29, 12), localDateTime(2026, 3, 29, 12));
        const qint64 start = f.getStartDayInSec();
        const qint64 end = f.getEndDayInSec();
        const qint64 nextMidnight = localDateTime(2026, 3, 30).toSecsSinceEpoch();
        const qint64 ownMidnight = localDateTime(2026, 3, 29).toSecsSinceEpoch();
        // March contains the short day too, so its end must come from the midnight of 1 April: the
        // month lasts 31 * 86400 - 3600 = 2674800 seconds.
        const qint64 marchEnd = DateFilter::create(2026, 3).getEndDayInSec();
        const qint64 aprilStart = localDateTime(2026, 4, 1).toSecsSinceEpoch();
        QCOMPARE(start, ownMidnight);
        QCOMPARE(end, nextMidnight - 1);
        // 23 * 3600 - 1 = 82799. An end computed as start plus 86399 would land at 00:59:59 on 30
        // March and overlap the next day.
        QCOMPARE(end - start, qint64(23 * 3600 - 1));
        QCOMPARE(marchEnd, aprilStart - 1);
    }

    // The clock stands in January so that stepping back one month has to cross into the previous
    // year.
    void factories()
    {
        test::FakeClock clock(localDateTime(2026, 1, 20, 8).toMSecsSinceEpoch());
        const DateFilter noArgs = DateFilter::newMonthFilter();
        QCOMPARE(noArgs.year, 2026);
        QCOMPARE(noArgs.month, 1);
        // A month of 0 counts as not given, and the year 2024 is then dropped as well: the result
        // is the clock's January 2026, not a month of 2024.
        const DateFilter monthZero = DateFilter::newMonthFilter(2024, 0);
        QCOMPARE(monthZero.year, 2026);
        QCOMPARE(monthZero.month, 1);
        const DateFilter given = DateFilter::newMonthFilter(2024, 7);
        QCOMPARE(given.year, 2024);
        QCOMPARE(given.month, 7);

        // From January 2026 the month before is 2025,12. Lowering the month alone would give
        // 2026,0.
        const DateFilter last = DateFilter::newLastMonthFilter();
        QCOMPARE(last.year, 2025);
        QCOMPARE(last.month, 12);
        QVERIFY(last.isLastMonth());
        QCOMPARE(last.getTitle(), S::date_filter_last_month());

        // Counts back from its arguments and not from the clock: 2026,5 gives 2026,4 although
        // today is in January.
        const DateFilter beforeMay = DateFilter::convertLastMonth(2026, 5);
        QCOMPARE(beforeMay.year, 2026);
        QCOMPARE(beforeMay.month, 4);

        // A year filter is marked by month -1 and has no start moment; its bounds are worked out
        // from the year when asked for.
        const DateFilter year = DateFilter::newYearFilter(2023);
        QVERIFY(year.isYearFilter());
        QCOMPARE(year.month, -1);
        QVERIFY(!year.start);
    }

    void titles_data()
    {
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<DateFilter>("filter");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("statTitle");

        // The expected texts come from the shared formatters, so the rows do not tie the test to
        // one language or date format.
        const auto year = [](int y) { return DateTimeExtension::formattedYear(localDateTime(y, 1, 1)); };
        const auto month = [](int y, int m) {
            return DateTimeExtension::formattedMonth(localDateTime(y, m, 1));
        };
        // The 31st is chosen because February has no such day. Finding the last month must still
        // give February and must not spill over into March.
        const QDateTime march31 = localDateTime(2026, 3, 31, 22);
        QTest::newRow("this month") << march31 << DateFilter::create(2026, 3) << S::date_filter_this_month()
                                    << month(2026, 3);
        QTest::newRow("February on 31 March")
            << march31 << DateFilter::create(2026, 2) << S::date_filter_last_month() << month(2026, 2);
        // The month number equals today's but the year does not, so the title has to be the
        // formatted month and not "this month".
        QTest::newRow("same month last year")
            << march31 << DateFilter::create(2025, 3) << month(2025, 3) << month(2025, 3);
        QTest::newRow("December in January") << localDateTime(2026, 1, 1) << DateFilter::create(2025, 12)
                                             << S::date_filter_last_month() << month(2025, 12);
        // Two months back across the change of year, next to the December row that is one month
        // back: the relative title stops after one month.
        QTest::newRow("November in January") << localDateTime(2026, 1, 1) << DateFilter::create(2025, 11)
                                             << month(2025, 11) << month(2025, 11);
        QTest::newRow("this year") << march31 << DateFilter::newYearFilter(2026) << S::date_filter_this_year()
                                   << year(2026);
        QTest::newRow("last year") << march31 << DateFilter::newYearFilter(2025) << S::date_filter_last_year()
                                   << year(2025);
        QTest::newRow("older year") << march31 << DateFilter::newYearFilter(2020) << year(2020) << year(2020);
        DateFilter two;
        two.convertThis2Year();
        QTest::newRow("this and last year")
            << march31 << two << year(2025) + " ~ " + year(2026)
            << DateTimeExtension::formattedDate(localDateTime(2025, 1, 1)) + " ~ " +
                   DateTimeExtension::formattedDate(localDateTime(2026, 12, 31));
        // The list title of a custom range is a fixed text, and the dates appear in the statistics
        // title alone. The 9:00 of the start leaves no trace there.
        const DateFilter custom = range(localDateTime(2026, 3, 5, 9), localDateTime(2026, 3, 7));
        QTest::newRow("custom range") << march31 << custom << S::date_title_custom()
                                      << DateTimeExtension::formattedDate(localDateTime(2026, 3, 5)) + " ~ " +
                                             DateTimeExtension::formattedDate(localDateTime(2026, 3, 7));
        QTest::newRow("broken range") << march31 << broken() << "ErrorDate" << S::statistics_title();
    }

    void titles()
    {
        QFETCH(QDateTime, now);
        QFETCH(DateFilter, filter);
        QFETCH(QString, title);
        QFETCH(QString, statTitle);
        // Set for each row from its "now" column, before a title is asked for, since the relative
        // titles compare the filter with today.
        test::FakeClock clock(now.toMSecsSinceEpoch());
        QCOMPARE(filter.getTitle(), title);
        QCOMPARE(filter.getTitleForStat(), statTitle);
    }

    void this2YearIsTheExactRangeOfToday()
    {
        test::FakeClock clock(localDateTime(2026, 6, 1).toMSecsSinceEpoch());
        DateFilter f;
        f.convertThis2Year();
        QVERIFY(f.isThis2Year());
        QCOMPARE(*f.start, localDateTime(2025, 1, 1));
        // The stored end is the midnight that begins 31 December. The last second of that day
        // appears when the bound is asked for, as the check below shows.
        QCOMPARE(*f.end, localDateTime(2026, 12, 31));
        QCOMPARE(f.getEndDayInSec(), sec(2027, 1, 1) - 1);
        // One second after the stored end already makes it another range: the test compares exact
        // moments, although the day bounds would be the same.
        QVERIFY(!range(localDateTime(2025, 1, 1), localDateTime(2026, 12, 31, 0, 0, 1)).isThis2Year());
        // The filter keeps its dates while today moves on. In 2027 the two years would be 2026 and
        // 2027, so 2025 to 2026 no longer matches.
        clock.setNow(localDateTime(2027, 1, 1));
        QVERIFY(!f.isThis2Year());
    }

    // The kinds exclude each other: the year 2026 contains May 2026, but a year filter is not
    // "this month" and a month filter is not "this year".
    void kindTestsAgainstToday()
    {
        test::FakeClock clock(localDateTime(2026, 5, 14).toMSecsSinceEpoch());
        QVERIFY(DateFilter::create(2026, 5).isThisMonth());
        QVERIFY(!DateFilter::newYearFilter(2026).isThisMonth());
        QVERIFY(DateFilter::create(2026, 4).isLastMonth());
        // April matches last month by number, but the year is 2025, so the comparison must take
        // both into account.
        QVERIFY(!DateFilter::create(2025, 4).isLastMonth());
        QVERIFY(DateFilter::newYearFilter(2026).isThisYear());
        QVERIFY(!DateFilter::create(2026, 5).isThisYear());
        QVERIFY(DateFilter::newYearFilter(2025).isLastYear());
    }

    // The targets start out as another kind than the source, so that leftovers of the old kind
    // would show.
    void copyTakesKindAndValues()
    {
        const QDateTime s = localDateTime(2026, 3, 5, 9), e = localDateTime(2026, 3, 7, 18);

        DateFilter fromYear = range(s, e);
        fromYear.copy(DateFilter::newYearFilter(2024));
        QVERIFY(fromYear.isYearFilter());
        QCOMPARE(fromYear.year, 2024);
        QCOMPARE(fromYear.month, -1);
        // The range fields must be cleared along with setting the year, or the target would hold a
        // year and a range at once.
        QVERIFY(!fromYear.start && !fromYear.end);

        DateFilter fromAll = range(s, e);
        fromAll.copy(DateFilter());
        QVERIFY(fromAll.isAll());

        // The other direction, from month to range. The times 9:00 and 18:00 are kept in the
        // fields; widening to whole days is left to the bound getters.
        DateFilter fromRange = DateFilter::create(2026, 1);
        fromRange.copy(range(s, e));
        QVERIFY(fromRange.isRangeFilter());
        QCOMPARE(*fromRange.start, s);
        QCOMPARE(*fromRange.end, e);

        // A source with only one end is not taken over: the target keeps its January 2026 instead
        // of turning into half a range.
        DateFilter fromBroken = DateFilter::create(2026, 1);
        fromBroken.copy(broken());
        QCOMPARE(fromBroken.year, 2026);
        QCOMPARE(fromBroken.month, 1);

        // The copy is independent of its source.
        DateFilter source = DateFilter::create(2026, 2);
        DateFilter mine;
        mine.copy(source);
        source.setMonthFilter(2020, 9);
        QCOMPARE(mine.year, 2026);
        QCOMPARE(mine.month, 2);
    }

    // The counts cover the time that has passed: a finished month or year counts in full, the
    // current one up to and including today.
    void averages_data()
    {
        QTest::addColumn<DateFilter>("filter");
        QTest::addColumn<int>("days");
        QTest::addColumn<int>("months");
        // Today is 10 May 2026.
        QTest::newRow("February 2024") << DateFilter::create(2024, 2) << 29 << 12;
        // On 10 May the month has 10 days and the year 5 months so far, not 31 and 12.
        QTest::newRow("current month") << DateFilter::create(2026, 5) << 10 << 5;
        // May again, but of 2025, which is over: matching the month number alone would wrongly
        // give 10 and 5.
        QTest::newRow("same month of another year") << DateFilter::create(2025, 5) << 31 << 12;
    }

    void averages()
    {
        // 23:00 checks that the tenth day counts as a whole day and that the late hour does not
        // add another.
        test::FakeClock clock(localDateTime(2026, 5, 10, 23).toMSecsSinceEpoch());
        QFETCH(DateFilter, filter);
        QFETCH(int, days);
        QFETCH(int, months);
        QCOMPARE(filter.getDayCountOfMonthFilter(), days);
        QCOMPARE(filter.getMonthCountOfYearFilter(), months);
        // These two do not depend on the row. They show that a year filter counts its months by
        // the same rule as a month filter.
        QCOMPARE(DateFilter::newYearFilter(2026).getMonthCountOfYearFilter(), 5);
        QCOMPARE(DateFilter::newYearFilter(2025).getMonthCountOfYearFilter(), 12);
    }

    void buildFilterParams_data()
    {
        QTest::addColumn<QList<const BaseFilter<QString>*>>("filters");
        QTest::addColumn<QString>("json");

        // The rows store plain pointers, and the test body runs after this function has returned,
        // so the filters must be static to outlive it.
        static const DateFilter may = DateFilter::create(2026, 5);
        static const DateFilter year = DateFilter::newYearFilter(2025);
        static const DateFilter june = DateFilter::create(2026, 6);
        // The value is a, quote, b, backslash, c. In JSON the quote and the backslash each gain a
        // backslash in front.
        static const KeyFilter quoted(QStringLiteral("kw"), QStringLiteral("a\"b\\c"));
        static const KeyFilter book(QStringLiteral("book"), QStringLiteral("12"));
        QTest::newRow("one month") << QList<const BaseFilter<QString>*>{&may} << "{\"month\":\"2026,5\"}";
        // A null entry is skipped and leaves neither a key nor a stray comma behind.
        QTest::newRow("only an empty entry") << QList<const BaseFilter<QString>*>{nullptr} << "{}";
        QTest::newRow("empty list") << QList<const BaseFilter<QString>*>{} << "{}";
        QTest::newRow("keeps the callers' order") << QList<const BaseFilter<QString>*>{&year, nullptr, &book}
                                                  << "{\"year\":\"2025\",\"book\":\"12\"}";
        // May and June share the key "month". The value becomes 2026,6, but the pair stays ahead
        // of "book", where May had put it.
        QTest::newRow("later value replaces, first position stays")
            << QList<const BaseFilter<QString>*>{&may, &book, &june}
            << "{\"month\":\"2026,6\",\"book\":\"12\"}";
        QTest::newRow("values are escaped")
            << QList<const BaseFilter<QString>*>{&quoted} << "{\"kw\":\"a\\\"b\\\\c\"}";
    }

    void buildFilterParams()
    {
        QFETCH(QList<const BaseFilter<QString>*>, filters);
        QFETCH(QString, json);
        // Compares the text itself, so the order of the keys and the absence of spaces count as
        // well.
        QCOMPARE(BaseFilter<QString>::buildFilterParams(filters), json);
    }

    // Oldest and newest are the times of the outermost bills, start and end the chosen period. The
    // last column tells whether the period cuts into the first and last month, so that these
    // become ranges instead of month filters.
    void monthWindowsTileThePeriod_data()
    {
        QTest::addColumn<qint64>("oldest");
        QTest::addColumn<qint64>("newest");
        QTest::addColumn<qint64>("start");
        QTest::addColumn<qint64>("end");
        QTest::addColumn<int>("count");
        QTest::addColumn<bool>("edgesAreRanges");
        // An end far beyond the bills in the rows; together with a start of 0 it leaves the months
        // uncut.
        const qint64 all = sec(2100, 1, 1);
        QTest::newRow("one month") << sec(2025, 3, 2) << sec(2025, 3, 30) << qint64(0) << all << 1 << false;
        // The oldest bill falls in the last second of November and the newest in the first second
        // of February, so November, December, January and February are all needed: 4 windows.
        QTest::newRow("year change") << sec(2024, 11, 30, 23, 59, 59) << sec(2025, 2, 1) << qint64(0) << all
                                     << 4 << false;
        // December 2024 to June 2025 makes 7 windows. The first begins on 15 December and the last
        // ends on 10 June at 23:59:59, with five whole months between them.
        QTest::newRow("cut at both ends")
            << sec(2024, 12, 20) << sec(2025, 6, 5) << sec(2024, 12, 15) << sec(2025, 6, 11) - 1 << 7 << true;
        // This period has limits too, but they fall on month borders, so the outer windows stay
        // month filters.
        QTest::newRow("period of whole months")
            << sec(2025, 1, 9) << sec(2025, 3, 9) << sec(2025, 1, 1) << sec(2025, 4, 1) - 1 << 3 << false;
        QTest::newRow("leap February")
            << sec(2024, 2, 29, 23) << sec(2024, 3, 1) << qint64(0) << all << 2 << false;
        // An oldest time after the newest means there is no bill, and the result is an empty list.
        QTest::newRow("nothing") << sec(2025, 3, 2) << sec(2025, 3, 1) << qint64(0) << all << 0 << false;
    }

    void monthWindowsTileThePeriod()
    {
        QFETCH(qint64, oldest);
        QFETCH(qint64, newest);
        QFETCH(qint64, start);
        QFETCH(qint64, end);
        QFETCH(int, count);
        QFETCH(bool, edgesAreRanges);
        // Both directions must give the same windows; only their order in the list differs.
        for (const bool oldestFirst : {false, true}) {
            const QList<DateFilter> windows = MonthWindows::between(oldest, newest, start, end, oldestFirst);
            QCOMPARE(windows.size(), count);
            // Must leave before first() and last() are called, which need a list that is not
            // empty.
            if (!count)
                continue;
            // In order, no gap and no overlap, the oldest and newest bill inside.
            QList<DateFilter> ordered = windows;
            // Brings the newest-first list into rising order, so that one set of checks serves
            // both directions.
            if (!oldestFirst)
                std::reverse(ordered.begin(), ordered.end());
            // Bounds are inclusive, so a window has to start exactly one second after the one
            // before it ends. A difference of 0 would count a second twice, and 2 would lose one.
            for (qsizetype i = 1; i < ordered.size(); ++i)
                QCOMPARE(ordered.at(i).getStartDayInSec(), ordered.at(i - 1).getEndDayInSec() + 1);
            QVERIFY(ordered.first().getStartDayInSec() <= oldest);
            QVERIFY(ordered.first().getStartDayInSec() >= start);
            QVERIFY(ordered.last().getEndDayInSec() >= newest);
            QVERIFY(ordered.last().getEndDayInSec() <= end);
            QCOMPARE(ordered.first().isRangeFilter(), edgesAreRanges);
            QCOMPARE(ordered.last().isRangeFilter(), edgesAreRanges);
            // Leaves out both edges, which may be ranges. Writing i + 1 < size() also lets the
            // loop pass over lists of one or two windows.
            for (qsizetype i = 1; i + 1 < ordered.size(); ++i)
                QVERIFY(ordered.at(i).isMonthFilter());
        }
    }
};

// The moc include below has to stay, because the Q_OBJECT class is declared in a source file and
// not in a header.
ZV_TEST_MAIN(TestDateFilter)
#include "tst_date_filter.moc"
