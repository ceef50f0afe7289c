/*
 * Checks the date helpers, number and chart formatting, and the language-dependent date texts.
 * Expected moments are built from local calendar fields through localDateTime, so they follow the
 * zone in force, while a FakeClock supplies "now" for the helpers that depend on it. Three pieces
 * of state reach beyond a single call: the currency hook in CoreHooks, the language loaded through
 * S, and the zone set by ZoneGuard. Tests that use them must set them before calling the helper
 * under test.
 */
#include "core/core_hooks.h"
#include "core/date_time_extension.h"
#include "core/date_utils.h"
#include "core/kv.h"
#include "i18n/app_locale.h"
#include "i18n/s.h"
#include "support/fake_clock.h"
#include "support/local_date_time.h"
#include "support/test_main.h"
#include "support/zone_guard.h"

using namespace zv;
using zv::test::localDateTime;

namespace {

// Gives local calendar fields as seconds since the epoch, the unit most helpers here take. The
// zone is read at the time of the call, so a test that changes it must do so first.
qint64 sec(int y, int mo, int d, int h = 0, int mi = 0, int s = 0)
{
    return localDateTime(y, mo, d, h, mi, s).toSecsSinceEpoch();
}

} // namespace

class TestDateUtils : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { KV::initAt(zv::test::TestEnvironment::newFolder("date_utils")); }
    // Runs after each test and each data row, so the currency sign set by one chartValues row does
    // not reach the next.
    void cleanup() { CoreHooks::reset(); }

    void lastDateOfMonth_data()
    {
        QTest::addColumn<int>("year");
        QTest::addColumn<int>("month");
        QTest::addColumn<int>("days");
        QTest::newRow("leap february") << 2024 << 2 << 29;
        QTest::newRow("common february") << 2023 << 2 << 28;
        // 1900 divides by 100 but not by 400, so February keeps 28 days.
        QTest::newRow("century not leap") << 1900 << 2 << 28;
        QTest::newRow("december") << 2025 << 12 << 31;
        QTest::newRow("april") << 2025 << 4 << 30;
        // Month numbers past 12 roll over instead of failing: 2025 with month 13 means January
        // 2026, which has 31 days.
        QTest::newRow("month 13 is next january") << 2025 << 13 << 31;
    }

    void lastDateOfMonth()
    {
        QFETCH(int, year);
        QFETCH(int, month);
        QFETCH(int, days);
        QCOMPARE(getLastDateOfMonth(year, month), days);
    }

    // The result is a position, not a yes or no: -1 before the month, 0 inside it and 1 after it.
    // February 2024 is a leap month, so its last second falls on the 29th.
    void inMonth_data()
    {
        QTest::addColumn<qint64>("time");
        QTest::addColumn<int>("expected");
        QTest::newRow("last second") << sec(2024, 2, 29, 23, 59, 59) << 0;
        QTest::newRow("next second") << sec(2024, 3, 1) << 1;
        QTest::newRow("first second") << sec(2024, 2, 1) << 0;
        QTest::newRow("second before") << sec(2024, 2, 1) - 1 << -1;
        QTest::newRow("middle") << sec(2024, 2, 14, 12) << 0;
    }

    void inMonth()
    {
        QFETCH(qint64, time);
        QFETCH(int, expected);
        QCOMPARE(isInMonth(2024, 2, time), expected);
    }

    void dayBounds()
    {
        const qint64 t = sec(2025, 2, 3, 9, 5, 7);
        QCOMPARE(getStartOfDay(t), sec(2025, 2, 3));
        // The end of a day is its last full second, not the next midnight, so a range test against
        // it has to include the bound.
        QCOMPARE(getEndOfDay(t), sec(2025, 2, 3, 23, 59, 59));
        QCOMPARE(getStartOfDay(sec(2025, 2, 3)), sec(2025, 2, 3));
    }

    void sameDayTests()
    {
        QVERIFY(isSameDay(sec(2025, 2, 3), sec(2025, 2, 3, 23, 59, 59)));
        QVERIFY(!isSameDay(sec(2025, 2, 3, 23, 59, 59), sec(2025, 2, 4)));
        QVERIFY(isSameMonth(sec(2025, 2, 1), sec(2025, 2, 28, 23)));
        // The month number is equal but the year is not, so comparing months alone would fail
        // here.
        QVERIFY(!isSameMonth(sec(2025, 2, 1), sec(2024, 2, 1)));
        QVERIFY(isSameYear(sec(2025, 1, 1), sec(2025, 12, 31, 23, 59, 59)));
        QVERIFY(!isSameYear(sec(2025, 1, 1), sec(2025, 1, 1) - 1));
        QVERIFY(isSameDay2(localDateTime(2025, 2, 3, 1), localDateTime(2025, 2, 3, 22)));
        // The same moment seen in UTC is still the local day.
        QVERIFY(isSameDay2(localDateTime(2025, 2, 3, 1).toUTC(), localDateTime(2025, 2, 3, 22)));
    }

    void relativeDays()
    {
        zv::test::FakeClock clock;
        // Half a minute past midnight separates calendar days from elapsed time: 2 February
        // 23:59:59 is only 31 seconds ago, yet it counts as yesterday.
        clock.setNow(localDateTime(2025, 2, 3, 0, 0, 30));
        QVERIFY(isToday(sec(2025, 2, 3, 23, 59, 59)));
        QVERIFY(isYesterday(sec(2025, 2, 2)));
        QVERIFY(isYesterday(sec(2025, 2, 2, 23, 59, 59)));
        QVERIFY(!isYesterday(sec(2025, 2, 3)));
        QVERIFY(!isYesterday(sec(2025, 2, 1, 23, 59, 59)));
        QVERIFY(isTheDayBeforeYesterday(sec(2025, 2, 1, 12)));
        QVERIFY(!isTheDayBeforeYesterday(sec(2025, 2, 2)));
    }

    // Weekdays run from 1 for Monday to 7 for Sunday. The result is the latest such day that is
    // not after today, and it keeps the time of day of "now" rather than going to midnight.
    void startOfWeek_data()
    {
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<int>("weekday");
        QTest::addColumn<QDateTime>("expected");
        QTest::newRow("monday on a monday")
            << localDateTime(2025, 2, 3, 9, 5, 7) << 1 << localDateTime(2025, 2, 3, 9, 5, 7);
        QTest::newRow("monday on a sunday")
            << localDateTime(2025, 2, 9, 9, 5, 7) << 1 << localDateTime(2025, 2, 3, 9, 5, 7);
        // Saturday is day 6 and the week starts on day 7, so the step back wraps around: (6 - 7 +
        // 7) % 7 = 6 days, from the 8th to the 2nd.
        QTest::newRow("sunday on a saturday")
            << localDateTime(2025, 2, 8, 18) << 7 << localDateTime(2025, 2, 2, 18);
        QTest::newRow("saturday on a friday")
            << localDateTime(2025, 2, 7, 18) << 6 << localDateTime(2025, 2, 1, 18);
        QTest::newRow("out of range reads monday")
            << localDateTime(2025, 2, 5, 8) << 0 << localDateTime(2025, 2, 3, 8);
    }

    void startOfWeek()
    {
        QFETCH(QDateTime, now);
        QFETCH(int, weekday);
        QFETCH(QDateTime, expected);
        zv::test::FakeClock clock;
        clock.setNow(now);
        const QDateTime start = getStartOfWeek(weekday);
        QCOMPARE(start, expected);
        // The end is six calendar days after the start at the same time of day, not the last
        // second of the week.
        QCOMPARE(getEndOfWeek(start), expected.addDays(6));
    }

    /// Days of 23 and 25 hours: stepping by 86,400 seconds would skip the
    /// Sunday of the spring change and land twice on the Sunday of the autumn
    /// change.
    void daylightSavingChanges()
    {
        // The zone has to change before any local time below is built, since those times are
        // worked out in the zone then in force.
        zv::test::ZoneGuard zone("America/New_York");
        zv::test::FakeClock clock;

        // 2025-03-09 has 23 hours (02:00 -> 03:00).
        clock.setNow(localDateTime(2025, 3, 10, 0, 30));
        QCOMPARE(clock.now().offsetFromUtc(), -4 * 3600); // the zone really changed
        QVERIFY(isYesterday(sec(2025, 3, 9, 0, 10)));
        QVERIFY(isYesterday(sec(2025, 3, 9, 23, 50)));
        QVERIFY(!isYesterday(sec(2025, 3, 8, 23, 50)));
        QVERIFY(isTheDayBeforeYesterday(sec(2025, 3, 8, 23, 50)));
        // Taking 86,400 seconds from 10 March 00:30 would give 8 March 23:30, because the 9th is
        // an hour short. Stepping by calendar day lands on the 9th at 00:30.
        QCOMPARE(getStartOfWeek(7), localDateTime(2025, 3, 9, 0, 30));
        QCOMPARE(getStartOfWeek(1), localDateTime(2025, 3, 10, 0, 30));
        // The six days cross the change and the clock time still reads 00:30, although one hour
        // less has passed.
        QCOMPARE(getEndOfWeek(localDateTime(2025, 3, 8, 0, 30)), localDateTime(2025, 3, 14, 0, 30));
        // 23 hours are 82,800 seconds; one less, 82,799, because the end is the last second of the
        // day itself.
        QCOMPARE(getEndOfDay(sec(2025, 3, 9, 12)) - getStartOfDay(sec(2025, 3, 9, 12)), 23 * 3600 - 1);

        // 2025-11-02 has 25 hours (02:00 -> 01:00).
        clock.setNow(localDateTime(2025, 11, 2, 23, 30));
        QVERIFY(isYesterday(sec(2025, 11, 1, 12)));
        // Taking 86,400 seconds from 23:30 on this long day gives 00:30 of the same Sunday, which
        // would wrongly make today count as yesterday.
        QVERIFY(!isYesterday(sec(2025, 11, 2, 0, 10)));
        QCOMPARE(getStartOfWeek(6), localDateTime(2025, 11, 1, 23, 30));
        QCOMPARE(getEndOfDay(sec(2025, 11, 2, 12)) - getStartOfDay(sec(2025, 11, 2, 12)), 25 * 3600 - 1);
        // In UTC this moment is already 1 November, 03:59:59, so the -1 shows that the month is
        // judged in local time.
        QCOMPARE(isInMonth(2025, 11, sec(2025, 10, 31, 23, 59, 59)), -1);
        QCOMPARE(isInMonth(2025, 11, sec(2025, 11, 1)), 0);
    }

    void fixedTexts()
    {
        const QDateTime dt = localDateTime(2025, 2, 3, 9, 5, 7);
        const qint64 t = dt.toSecsSinceEpoch();
        QCOMPARE(twoDigits(5), QStringLiteral("05"));
        // The width is a minimum: longer numbers are kept whole, not cut.
        QCOMPARE(twoDigits(123), QStringLiteral("123"));
        QCOMPARE(fourDigits(42), QStringLiteral("0042"));
        // The minus sign is not counted in the four digits.
        QCOMPARE(fourDigits(-42), QStringLiteral("-0042"));
        QCOMPARE(format2Date(dt), QStringLiteral("2025-02-03"));
        QCOMPARE(format2Date(dt, std::nullopt), QStringLiteral("2025-02-03"));
        QCOMPARE(format2Date(dt, QStringLiteral(".")), QStringLiteral("2025.02.03"));
        // A separator passed as QString() joins the parts directly, while std::nullopt or no
        // argument gives the dash.
        QCOMPARE(format2Date(dt, QString()), QStringLiteral("20250203"));
        QCOMPARE(time2Date(t, QStringLiteral("/")), QStringLiteral("2025/02/03"));
        QCOMPARE(time2DateTime(t), QStringLiteral("2025-02-03 09:05:07"));
        QCOMPARE(time2DateTimeNoSecond(t), QStringLiteral("2025-02-03 09:05"));
        QCOMPARE(time2ShortDate(t), QStringLiteral("02-03"));
        QCOMPARE(date2Short(dt), QStringLiteral("02-03"));
        QCOMPARE(format2Time(dt), QStringLiteral("09:05"));
        QCOMPARE(time2DateTime(sec(2025, 12, 31, 23, 0, 0)), QStringLiteral("2025-12-31 23:00:00"));
    }

    void roundTwoDecimals_data()
    {
        QTest::addColumn<double>("x");
        QTest::addColumn<double>("expected");
        // 0.125 is exact in binary, so times 100 it is a true tie, 12.5, and ties go away from
        // zero: 13, then 0.13. The negative row mirrors this.
        QTest::newRow("exact tie up") << 0.125 << 0.13;
        QTest::newRow("negative tie away") << -0.125 << -0.13;
        // 1.005 has no exact binary form; times 100 it comes to just under 100.5, so it rounds to
        // 100 and gives 1.0, not 1.01.
        QTest::newRow("product below the tie") << 1.005 << 1.0;
        QTest::newRow("plain") << 3.14159 << 3.14;
    }

    void roundTwoDecimals()
    {
        QFETCH(double, x);
        QFETCH(double, expected);
        // QCOMPARE on doubles allows a small difference. Seventeen significant digits tell any two
        // distinct doubles apart, so comparing the texts makes the check exact.
        QCOMPARE(QString::number(formatDouble(x), 'g', 17), QString::number(expected, 'g', 17));
    }

    void chartValues_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<int>("decimals");
        QTest::addColumn<bool>("withSign");
        QTest::addColumn<QString>("sign");
        QTest::addColumn<QString>("expected");
        QTest::newRow("below a thousand") << 950.0 << 1 << true << ""
                                          << "950.0";
        QTest::newRow("thousands") << 12345.0 << 1 << true << ""
                                   << "12.3K";
        QTest::newRow("millions negative") << -2500000.0 << 1 << true << ""
                                           << "-2.5M";
        // 999.96 is below 1000, so it takes the branch without a suffix and only then rounds to
        // one decimal. That gives 1000.0, not 1.0K.
        QTest::newRow("branch on the value before rounding") << 999.96 << 1 << true << ""
                                                             << "1000.0";
        QTest::newRow("exactly a thousand") << 1000.0 << 1 << true << ""
                                            << "1.0K";
        // The size is judged without the minus sign, so -1000 gets the same suffix as 1000.
        QTest::newRow("negative thousand") << -1000.0 << 1 << true << ""
                                           << "-1.0K";
        QTest::newRow("base currency sign") << 12345.0 << 1 << true << "$"
                                            << "$12.3K";
        QTest::newRow("minus before sign") << -2500000.0 << 2 << true << "$"
                                           << "-$2.50M";
        // The hook supplies "$" here too, but withSign is false and the text leaves it out. With
        // no decimals 12.345 becomes 12.
        QTest::newRow("sign not wanted") << 12345.0 << 0 << false << "$"
                                         << "12K";
    }

    void chartValues()
    {
        QFETCH(double, value);
        QFETCH(int, decimals);
        QFETCH(bool, withSign);
        QFETCH(QString, sign);
        QFETCH(QString, expected);
        // formatChartValue takes no currency argument and gets the sign from this hook, so it has
        // to be set before the call.
        CoreHooks::commonCurrencySign = [sign] { return sign; };
        QCOMPARE(formatChartValue(value, decimals, withSign), expected);
    }

    /// The names follow the language loaded last, also after a switch.
    void weekNamesFollowTheLanguage()
    {
        S::load(AppLocale(QStringLiteral("en")));
        QCOMPARE(getWeeks(), (QStringList{"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"}));
        // A list of names kept from the first getWeeks call would still be English after this
        // load.
        S::load(AppLocale(QStringLiteral("zh")));
        QCOMPARE(getWeeks(), (QStringList{"周一", "周二", "周三", "周四", "周五", "周六", "周日"}));
        // The locale texts follow the language loaded last.
        QCOMPARE(DateTimeExtension::formattedYear(localDateTime(2025, 2, 3)), QStringLiteral("2025年"));
        S::load(AppLocale(QStringLiteral("en")));
        QCOMPARE(DateTimeExtension::formattedDate(localDateTime(2025, 2, 3)), QStringLiteral("2/3/2025"));
    }

    void localeTexts_data()
    {
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<QStringList>("expected");
        // The territory is the United Kingdom, yet the month is expected before the day: the order
        // follows the language, not the country's own short date format.
        QTest::newRow("english") << QLocale(QLocale::English, QLocale::UnitedKingdom)
                                 << QStringList{"2025", "2/2025", "2/3/2025", "2/3", "Feb", "3"};
        QTest::newRow("chinese") << QLocale(QLocale::Chinese, QLocale::China)
                                 << QStringList{"2025年", "2025/2", "2025/2/3", "2/3", "2月", "3日"};
    }

    void localeTexts()
    {
        QFETCH(QLocale, locale);
        QFETCH(QStringList, expected);
        const QDateTime dt = localDateTime(2025, 2, 3, 9, 5, 7);
        // The order must match the expected lists: year, month, date, month and day, short month,
        // day of month.
        const QStringList got{DateTimeExtension::formattedYear(dt, locale),
                              DateTimeExtension::formattedMonth(dt, locale),
                              DateTimeExtension::formattedDate(dt, locale),
                              DateTimeExtension::formattedMonthDate(dt, locale),
                              DateTimeExtension::formattedMonthShort(dt, locale),
                              DateTimeExtension::formattedDayOfMonth(dt, locale)};
        QCOMPARE(got, expected);
    }
};

ZV_TEST_MAIN(TestDateUtils)
#include "tst_date_utils.moc"
