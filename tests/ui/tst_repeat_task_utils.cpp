/*
 * Exercises the repeat-task helpers for four results: the date of the next run, the text
 * describing a rule, the text describing its end, and the carrying over of dates outside the
 * calendar. Each test is driven by a table: a function ending in _data declares columns and rows,
 * and Qt Test runs the body of the same name once per row. The date test sets the time zone first,
 * then the fake clock, then asks for the next run, because both steps shape what counts as today.
 * The text tests load a language before comparing, and English is loaded again after each row.
 */
#include "i18n/app_locale.h"
#include "i18n/s.h"
#include "support/fake_clock.h"
#include "support/test_main.h"
#include "support/zone_guard.h"
#include "ui/cycle/repeattask/repeat_task_utils.h"

#include <memory>

using namespace zv;
using namespace zv::test;

namespace {

// Builds a rule from only its kind and values; other fields keep what RepeatConfig gives them. The
// start date is not part of it and goes to getNextRepeatTime separately.
RepeatConfig repeatRule(const QString& type, const QStringList& values)
{
    RepeatConfig config;
    config.type = type;
    config.value = values;
    return config;
}

} // namespace

class TestRepeatTaskUtils : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls this after every row, also a failed one, so a row that loaded Chinese does not
    // leave its language to the next.
    void cleanup() { S::load(AppLocale(QStringLiteral("en"))); }

    void nextRunDate_data()
    {
        // The order and types of these columns must match the stream in the row lambda below, and
        // the names must match the QFETCH calls in the test body.
        QTest::addColumn<QString>("zone");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QStringList>("values");
        QTest::addColumn<QString>("start");
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<QDate>("expected"); // invalid: none

        const QString past = QStringLiteral("2020-01-01");
        // Only the date and time of this value matter. The test body builds the moment anew from
        // them once the row's zone is set.
        const auto at = [](int y, int m, int d, int h = 10, int min = 0) {
            return QDateTime(QDate(y, m, d), QTime(h, min));
        };
        // The default zone has no clock changes on the dates used, so rows about summer time name
        // their own zone.
        const auto row = [&](const char* name, const QString& type, const QStringList& values,
                             const QString& start, const QDateTime& now, const QDate& expected,
                             const QString& zone = QStringLiteral("Asia/Shanghai")) {
            QTest::newRow(name) << zone << type << values << start << now << expected;
        };

        // Daily.
        row("day", "day", {}, past, at(2025, 6, 10), QDate(2025, 6, 11));
        row("day across the year", "day", {}, past, at(2025, 12, 31, 23, 59), QDate(2026, 1, 1));
        // A future start replaces today as the day counted from, and is not a run itself: 15 June
        // gives 16 June.
        row("day future start", "day", {}, "2025-06-15", at(2025, 6, 10), QDate(2025, 6, 16));
        // This day lasts 25 hours in Berlin. Adding 24 hours to its midnight would end at 23:00 on
        // the 26th, so the step has to be one calendar day.
        row("day on a fall-back day", "day", {}, past, at(2025, 10, 26, 12), QDate(2025, 10, 27),
            QStringLiteral("Europe/Berlin"));
        // The opposite case, a day of 23 hours: 24 hours after its midnight is 01:00 on the 31st,
        // which the midnight check in the test body would reject.
        row("day on a spring-forward day", "day", {}, past, at(2025, 3, 30, 12), QDate(2025, 3, 31),
            QStringLiteral("Europe/Berlin"));

        // Weekly: today is never the answer.
        row("week Tue -> Thu", "week", {"2", "4"}, past, at(2025, 6, 10), QDate(2025, 6, 12));
        row("week Thu -> next Tue", "week", {"2", "4"}, past, at(2025, 6, 12), QDate(2025, 6, 17));
        row("week Fri -> next Tue", "week", {"2", "4"}, past, at(2025, 6, 13), QDate(2025, 6, 17));
        row("week Mon -> Wed", "week", {"1", "3"}, past, at(2025, 6, 9), QDate(2025, 6, 11));
        row("week Wed -> next Mon", "week", {"1", "3"}, past, at(2025, 6, 11), QDate(2025, 6, 16));
        // 11 June 2025 is a Wednesday, value 3. With no other weekday to choose, the run lands a
        // full week later.
        row("week only today's weekday", "week", {"3"}, past, at(2025, 6, 11), QDate(2025, 6, 18));
        row("week Sun -> Mon", "week", {"1", "7"}, past, at(2025, 6, 15), QDate(2025, 6, 16));
        // 15 June is a Sunday, value 7, yet the answer is the 22nd: a weekly rule looks strictly
        // after a future start, unlike the monthly and yearly rules below.
        row("week future start on its day", "week", {"7"}, "2025-06-15", at(2025, 6, 10), QDate(2025, 6, 22));
        row("week empty", "week", {}, past, at(2025, 6, 10), QDate());

        // Monthly.
        row("month 30 in February rolls over", "month", {"30"}, past, at(2025, 2, 10), QDate(2025, 3, 2));
        row("month today skipped for month end", "month", {"5", "32"}, past, at(2025, 6, 5),
            QDate(2025, 6, 30));
        // Value 32 means the last day of the month. 30 April is that day but is also today, so the
        // search moves on to May.
        row("month end on Apr 30 -> May 31", "month", {"32"}, past, at(2025, 4, 30), QDate(2025, 5, 31));
        row("month 31 in April -> May 1", "month", {"31"}, past, at(2025, 4, 10), QDate(2025, 5, 1));
        row("month end of February", "month", {"15", "32"}, past, at(2025, 2, 20), QDate(2025, 2, 28));
        // The month-end value is fitted to each month and does not roll over: treated as a plain
        // day 32, February 2025 would give 4 March.
        row("month end after Jan 31", "month", {"32"}, past, at(2025, 1, 31), QDate(2025, 2, 28));
        row("month end after Jan 31, leap year", "month", {"32"}, past, at(2024, 1, 31), QDate(2024, 2, 29));
        row("month next month's first value", "month", {"1", "15"}, past, at(2025, 6, 20), QDate(2025, 7, 1));
        row("month December -> January", "month", {"5"}, past, at(2025, 12, 20), QDate(2026, 1, 5));
        // A monthly rule accepts a future start as a run when its day matches, so the 15th is
        // returned and not 15 July.
        row("month future start is its own run", "month", {"15"}, "2025-06-15", at(2025, 6, 10),
            QDate(2025, 6, 15));
        row("month empty", "month", {}, past, at(2025, 6, 10), QDate());

        // Yearly.
        row("year later this year", "year", {"1-20", "6-1"}, past, at(2025, 5, 31), QDate(2025, 6, 1));
        row("year today passed", "year", {"1-20", "6-1"}, past, at(2025, 6, 1), QDate(2026, 1, 20));
        row("year day before", "year", {"3-15"}, past, at(2025, 3, 14), QDate(2025, 3, 15));
        row("year on the day", "year", {"3-15"}, past, at(2025, 3, 15), QDate(2026, 3, 15));
        row("year Dec 20", "year", {"12-31", "1-1"}, past, at(2025, 12, 20), QDate(2025, 12, 31));
        row("year Dec 31", "year", {"12-31", "1-1"}, past, at(2025, 12, 31), QDate(2026, 1, 1));
        // In 2023 the date 2-29 rolls over to 1 March, which is today and therefore skipped; 2024
        // has a real 29 February.
        row("year Feb 29 next leap year", "year", {"2-29"}, past, at(2023, 3, 1), QDate(2024, 2, 29));
        row("year Feb 29 rolls over", "year", {"2-29"}, past, at(2024, 3, 1), QDate(2025, 3, 1));
        // The search begins at the start, not at today. 14 February 2026 lies before 1 March 2026,
        // so the first run is in 2027.
        row("year counts from a future start", "year", {"2-14"}, "2026-03-01", at(2025, 11, 10),
            QDate(2027, 2, 14));
        row("year future start is its own run", "year", {"2-14"}, "2026-02-14", at(2025, 11, 10),
            QDate(2026, 2, 14));
        row("year empty", "year", {}, past, at(2025, 6, 10), QDate());

        // Every N days, counted from the start.
        row("bystep 10 from 25 days ago", "bystep", {"10"}, "2025-05-16", at(2025, 6, 10),
            QDate(2025, 6, 15));
        row("bystep run today is skipped", "bystep", {"15"}, "2025-05-11", at(2025, 6, 10),
            QDate(2025, 6, 25));
        row("bystep start today", "bystep", {"15"}, "2025-06-10", at(2025, 6, 10, 0, 5), QDate(2025, 6, 25));
        // A step of zero would never advance, so it is expected to act as one day.
        row("bystep 0 counts as 1", "bystep", {"0"}, "2025-06-10", at(2025, 6, 10), QDate(2025, 6, 11));
        row("bystep future start", "bystep", {"10"}, "2025-06-15", at(2025, 6, 10), QDate(2025, 6, 25));
        // The clocks go back on 26 October, between the start and today. Steps stay whole days: 20
        // October, 27 October (today, skipped), 3 November.
        row("bystep across a fall-back change", "bystep", {"7"}, "2025-10-20", at(2025, 10, 27),
            QDate(2025, 11, 3), QStringLiteral("Europe/Berlin"));
        row("bystep empty", "bystep", {}, past, at(2025, 6, 10), QDate());

        // Nothing to preview.
        row("unknown kind", "hour", {"1"}, past, at(2025, 6, 10), QDate());
        row("unreadable start", "day", {}, "soon", at(2025, 6, 10), QDate());
    }
    void nextRunDate()
    {
        QFETCH(QString, zone);
        QFETCH(QString, type);
        QFETCH(QStringList, values);
        QFETCH(QString, start);
        QFETCH(QDateTime, now);
        QFETCH(QDate, expected);
        // Must come before the clock is built: the same wall time is a different instant in
        // another zone. The guard stays in scope until the row ends.
        ZoneGuard guard(zone.toLatin1().constData());
        if (zone == QStringLiteral("Europe/Berlin")) {
            // The rows in this zone are only worth something while it keeps
            // summer time.
            QVERIFY(QDateTime(QDate(2025, 7, 1), QTime(12, 0)).offsetFromUtc() !=
                    QDateTime(QDate(2025, 12, 1), QTime(12, 0)).offsetFromUtc());
        }
        // The row's wall time, read in the zone of the row.
        FakeClock clock(QDateTime(now.date(), now.time()).toMSecsSinceEpoch());

        const std::optional<QDateTime> next = getNextRepeatTime(repeatRule(type, values), start);
        // An invalid expected date stands for no result at all, and returning here keeps the
        // checks below from reading an empty optional.
        if (!expected.isValid()) {
            QVERIFY(!next);
            return;
        }
        QVERIFY(next);
        QCOMPARE(next->date(), expected);
        // A run is dated to the start of its day, whatever time the clock shows.
        QCOMPARE(next->time(), QTime(0, 0));
    }

    void description_data()
    {
        QTest::addColumn<QString>("lang");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QStringList>("values");
        QTest::addColumn<QString>("expected");
        // Qt Test stores plain string literals as QString, so they fit the QString columns.
        QTest::newRow("week en") << "en"
                                 << "week" << QStringList{"2", "7"} << "Weekly (Tue, Sun)";
        QTest::newRow("week zh") << "zh"
                                 << "week" << QStringList{"2", "7"} << QStringLiteral("每周(周二，周日)");
        // A number that is no weekday is shown as it stands instead of being dropped.
        QTest::newRow("week outside 1..7") << "en"
                                           << "week" << QStringList{"1", "9"} << "Weekly (Mon, 9)";
        QTest::newRow("month") << "en"
                               << "month" << QStringList{"5", "32"} << "Monthly (5, End of Month)";
        QTest::newRow("month zh") << "zh"
                                  << "month" << QStringList{"1", "15", "32"}
                                  << QStringLiteral("每月(1，15，月末)");
        // Text that is no number shows as 0 here, whereas the weekly row above keeps an unknown
        // value.
        QTest::newRow("month not a number") << "en"
                                            << "month" << QStringList{"x"} << "Monthly (0)";
        QTest::newRow("year") << "en"
                              << "year" << QStringList{"3-15", "12-1"} << "Yearly (3-15, 12-1)";
        QTest::newRow("day") << "en"
                             << "day" << QStringList{} << "Daily";
        QTest::newRow("bystep") << "en"
                                << "bystep" << QStringList{"30"} << "Every 30 Days";
        QTest::newRow("bystep zh") << "zh"
                                   << "bystep" << QStringList{"7"} << QStringLiteral("每 7 天");
        QTest::newRow("bystep without a value") << "en"
                                                << "bystep" << QStringList{} << "Every N Days";
        QTest::newRow("unknown without values") << "en"
                                                << "hour" << QStringList{} << "";
    }
    void description()
    {
        QFETCH(QString, lang);
        QFETCH(QString, type);
        QFETCH(QStringList, values);
        QFETCH(QString, expected);
        // Stops the row if the language cannot be loaded, so the comparison never runs against
        // texts of another language.
        QVERIFY(S::load(AppLocale(lang)));
        QCOMPARE(getRepeatDescription(repeatRule(type, values)), expected);
    }

    void endText_data()
    {
        QTest::addColumn<QString>("lang");
        QTest::addColumn<bool>("hasEnd");
        QTest::addColumn<QString>("date");
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("expected");
        QTest::newRow("never") << "en" << false << QString() << 0 << "Never End";
        QTest::newRow("never zh") << "zh" << false << QString() << 0 << QStringLiteral("永不结束");
        QTest::newRow("count en") << "en" << true << QString() << 12 << "End after 12 runs";
        QTest::newRow("count zh") << "zh" << true << QString() << 12 << QStringLiteral("执行 12 次后结束");
        // With both limits set, the count decides the text and the date is not mentioned.
        QTest::newRow("count wins over date")
            << "en" << true << QStringLiteral("2027-01-31") << 3 << "End after 3 runs";
        // A count of -1 does not count as a limit, so the date is used.
        QTest::newRow("date zh") << "zh" << true << QStringLiteral("2027-01-31") << -1
                                 << QStringLiteral("在 2027-01-31 日后结束");
        QTest::newRow("date en") << "en" << true << QStringLiteral("2026-12-31") << -1
                                 << "End by 2026-12-31";
        // An end that exists but holds neither a usable count nor a date differs from having no
        // end, which reads as never ending.
        QTest::newRow("neither") << "en" << true << QString() << 0 << "Not Supported";
        QTest::newRow("empty date") << "zh" << true << QStringLiteral("") << -1 << QStringLiteral("暂未支持");
    }
    void endText()
    {
        QFETCH(QString, lang);
        QFETCH(bool, hasEnd);
        QFETCH(QString, date);
        QFETCH(int, count);
        QFETCH(QString, expected);
        QVERIFY(S::load(AppLocale(lang)));
        std::optional<RepeatEnd> end;
        if (hasEnd) {
            end = RepeatEnd();
            // Null and empty differ here: a null date leaves the field as RepeatEnd made it, while
            // an empty one is assigned.
            if (!date.isNull())
                end->date = date;
            end->count = count;
        }
        QCOMPARE(getRepeatEnd(end), expected);
    }

    void rollover_data()
    {
        QTest::addColumn<int>("year");
        QTest::addColumn<int>("month");
        QTest::addColumn<int>("day");
        QTest::addColumn<QDate>("expected");
        QTest::newRow("plain") << 2025 << 6 << 10 << QDate(2025, 6, 10);
        QTest::newRow("31 April") << 2025 << 4 << 31 << QDate(2025, 5, 1);
        QTest::newRow("30 February") << 2025 << 2 << 30 << QDate(2025, 3, 2);
        // One day less to carry than in 2025: February 2024 has 29 days, so day 30 becomes 1
        // March.
        QTest::newRow("30 February, leap") << 2024 << 2 << 30 << QDate(2024, 3, 1);
        QTest::newRow("month 13") << 2025 << 13 << 5 << QDate(2026, 1, 5);
        // Underflow carries backwards: day 0 is the day before the 1st, and month 0 below is
        // December of the previous year.
        QTest::newRow("day 0") << 2025 << 3 << 0 << QDate(2025, 2, 28);
        QTest::newRow("month 0") << 2025 << 0 << 1 << QDate(2024, 12, 1);
    }
    void rollover()
    {
        QFETCH(int, year);
        QFETCH(int, month);
        QFETCH(int, day);
        QFETCH(QDate, expected);
        QCOMPARE(rolloverDate(year, month, day), expected);
    }
};

ZV_TEST_MAIN(TestRepeatTaskUtils)
#include "tst_repeat_task_utils.moc"
