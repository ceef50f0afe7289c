/*
 * Checks the installment arithmetic without any page: splitting a total, generating a plan's
 * bills, finding the next repayment date and counting the periods already past. Data tables feed
 * the functions, plan() builds the input for the bill tests, and money2 turns amounts into text
 * for comparison. The split comes first because the amounts expected of generatePlanBills follow
 * the same rules, for principal and for averaged interest. Dates are passed in as arguments,
 * except for one call that reads a fake clock.
 */
#include "ui/cycle/installment/installment_utils.h"

#include "i18n/app_locale.h"
#include "i18n/s.h"
#include "support/fake_clock.h"
#include "support/local_date_time.h"
#include "support/test_main.h"

using namespace zv;
using namespace zv::test;

namespace {

// newInstance already provides data, since the rules are written through it at once. No category
// or remark is set; a test that needs them adds them itself.
Installment plan(const QDateTime& start, int periods, double money, double fee, const QString& leftType,
                 const QString& feeType)
{
    Installment p = Installment::newInstance();
    p.startInSec = start.toSecsSinceEpoch();
    p.totalCount = periods;
    p.totalMoney = money;
    p.totalFee = fee;
    p.data->lefttype = leftType;
    p.data->feetype = feeType;
    return p;
}

// Comparing text with two decimals keeps the tiny errors of double arithmetic out of the results.
QString money2(double v)
{
    return QString::number(v, 'f', 2);
}

} // namespace

class TestInstallmentUtils final : public QObject
{
    Q_OBJECT

private slots:
    // What the pair means depends on the rule. For first and rndf it is the first period, then
    // each of the others; for last and rnd it is each of the others, then the last. The first and
    // last rules cut the share to cents, while rndf and rnd round it.
    void split_data()
    {
        QTest::addColumn<double>("total");
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("rule");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        // 200 / 3 is cut to 66.66; three of them make 199.98, and the missing 0.02 goes to the
        // first period.
        QTest::newRow("200/3 first") << 200.0 << 3 << "first"
                                     << "66.68"
                                     << "66.66";
        QTest::newRow("200/3 last") << 200.0 << 3 << "last"
                                    << "66.66"
                                    << "66.68";
        // Here the share is rounded to 66.67; two of them make 133.34, which leaves 66.66 for the
        // first period.
        QTest::newRow("200/3 rndf") << 200.0 << 3 << "rndf"
                                    << "66.66"
                                    << "66.67";
        QTest::newRow("200/3 rnd") << 200.0 << 3 << "rnd"
                                   << "66.67"
                                   << "66.66";
        QTest::newRow("100/3 first") << 100.0 << 3 << "first"
                                     << "33.34"
                                     << "33.33";
        QTest::newRow("100/3 rnd") << 100.0 << 3 << "rnd"
                                   << "33.33"
                                   << "33.34";
        // An unknown rule yields zeros when the total does not divide evenly. The next row shows
        // that an even split ignores the rule.
        QTest::newRow("100/3 unknown rule") << 100.0 << 3 << "x"
                                            << "0.00"
                                            << "0.00";
        QTest::newRow("1200/12 exact, any rule") << 1200.0 << 12 << "x"
                                                 << "100.00"
                                                 << "100.00";
        QTest::newRow("100/6 first") << 100.0 << 6 << "first"
                                     << "16.70"
                                     << "16.66";
        // Rounding up can leave the odd period smaller: 5 x 16.67 = 83.35, and 100 - 83.35 =
        // 16.65.
        QTest::newRow("100/6 rndf") << 100.0 << 6 << "rndf"
                                    << "16.65"
                                    << "16.67";
        QTest::newRow("100/6 rnd") << 100.0 << 6 << "rnd"
                                   << "16.67"
                                   << "16.65";
        // Double precision decides: 0.285 is stored below itself.
        QTest::newRow("0.57/2 rndf") << 0.57 << 2 << "rndf"
                                     << "0.29"
                                     << "0.28";
        // Two shares of 0.29 would be exact, yet cutting yields 0.28 and the first period takes
        // 0.58 - 0.28 = 0.30. The rounding rule in the next row does give 0.29 twice.
        QTest::newRow("0.58/2 first") << 0.58 << 2 << "first"
                                      << "0.30"
                                      << "0.28";
        QTest::newRow("0.58/2 rndf") << 0.58 << 2 << "rndf"
                                     << "0.29"
                                     << "0.29";
        // Rounding up would leave a negative remainder: truncation applies.
        QTest::newRow("0.20/12 rndf") << 0.20 << 12 << "rndf"
                                      << "0.09"
                                      << "0.01";
        // Rounded to 0.01, eleven shares would come to 0.11, more than the total. Cut to 0.00,
        // they leave the whole 0.10 to the first period.
        QTest::newRow("0.10/12 rndf") << 0.10 << 12 << "rndf"
                                      << "0.10"
                                      << "0.00";
        // The gap grows with the count: 129 x 7.69 = 992.01, so the last period pays 7.99.
        QTest::newRow("1000/130 rnd") << 1000.0 << 130 << "rnd"
                                      << "7.69"
                                      << "7.99";
    }

    void split()
    {
        QFETCH(double, total);
        QFETCH(int, count);
        QFETCH(QString, rule);
        QFETCH(QString, first);
        QFETCH(QString, second);
        const auto r = getInstallmentLeftValue(total, count, rule);
        QCOMPARE(money2(r.first), first);
        QCOMPARE(money2(r.second), second);
    }

    void planDatesClampToShortMonths_data()
    {
        QTest::addColumn<QDateTime>("start");
        QTest::addColumn<QList<QDateTime>>("expected");
        // The first bill keeps the start's time of day, while later ones fall at midnight. Each
        // date is worked out from the start's day and not from the previous bill: after 30
        // September comes 31 October.
        QTest::newRow("31 Aug 2025") << localDateTime(2025, 8, 31, 8, 30)
                                     << QList<QDateTime>{
                                            localDateTime(2025, 8, 31, 8, 30), localDateTime(2025, 9, 30),
                                            localDateTime(2025, 10, 31), localDateTime(2025, 11, 30)};
        QTest::newRow("31 Jan 2024, leap")
            << localDateTime(2024, 1, 31, 10, 15)
            << QList<QDateTime>{localDateTime(2024, 1, 31, 10, 15), localDateTime(2024, 2, 29),
                                localDateTime(2024, 3, 31), localDateTime(2024, 4, 30)};
        QTest::newRow("15 Dec crosses the year")
            << localDateTime(2024, 12, 15, 9)
            << QList<QDateTime>{localDateTime(2024, 12, 15, 9), localDateTime(2025, 1, 15),
                                localDateTime(2025, 2, 15), localDateTime(2025, 3, 15)};
    }

    void planDatesClampToShortMonths()
    {
        QFETCH(QDateTime, start);
        QFETCH(QList<QDateTime>, expected);
        const QList<Bill> bills = generatePlanBills(plan(start, 4, 100, 0, "first", "ave"));
        // Checked before the loop, which indexes four bills.
        QCOMPARE(bills.size(), 4);
        for (int i = 0; i < 4; ++i)
            QCOMPARE(QDateTime::fromSecsSinceEpoch(bills[i].time), expected[i]);
    }

    void planAmountsAndDescriptions_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("both");
        QTest::addColumn<QString>("principalOnly");
        QTest::newRow("zh") << "zh" << QString::fromUtf16(u"\u672c\u91d1 66.66 + \u5229\u606f 6.00")
                            << QString::fromUtf16(u"\u672c\u91d1 66.66");
        // The preview is read in the interface's language, English words included.
        QTest::newRow("en") << "en" << "Principal 66.66 + Interest 6.00" << "Principal 66.66";
    }

    void planAmountsAndDescriptions()
    {
        QFETCH(QString, language);
        QFETCH(QString, both);
        QFETCH(QString, principalOnly);
        // Must come before the bills are generated, because their descriptions are put together in
        // the loaded language.
        QVERIFY(S::load(AppLocale(language)));
        // Principal is 66.66, 66.66 and 66.68, with the remainder last. The whole interest of 6
        // falls on the first period, which makes 72.66.
        Installment p = plan(localDateTime(2025, 8, 31, 8, 30), 3, 200, 6, "last", "first");
        Category cat;
        cat.id = 77;
        p.data->category = cat;
        p.data->remark = QStringLiteral("Phone");
        const QList<Bill> bills = generatePlanBills(p);
        QCOMPARE(bills.size(), 3);
        QCOMPARE(money2(bills[0].money), QStringLiteral("72.66"));
        QCOMPARE(bills[0].descinfo, std::optional<QString>(both));
        QCOMPARE(money2(bills[1].money), QStringLiteral("66.66"));
        // A period without interest names the principal alone, with no "+ 0.00" part.
        QCOMPARE(bills[1].descinfo, std::optional<QString>(principalOnly));
        QCOMPARE(money2(bills[2].money), QStringLiteral("66.68"));
        // These hold for each period alike; category and remark are copied from the plan's data.
        for (const Bill& b : bills) {
            QCOMPARE(b.type, Bill::kSpend);
            QCOMPARE(b.status, Bill::kStatusSynced);
            QCOMPARE(b.cateid, std::optional<qint64>(77));
            QCOMPARE(b.remark, std::optional<QString>(QStringLiteral("Phone")));
        }
    }

    void interestRules_data()
    {
        QTest::addColumn<QString>("leftType");
        QTest::addColumn<QString>("feeType");
        QTest::addColumn<QStringList>("fees");
        // Averaged interest has a remainder too: 10 / 3 gives 3.33, and leftType decides which
        // period takes the extra 0.01.
        QTest::newRow("ave first") << "first"
                                   << "ave" << QStringList{"3.34", "3.33", "3.33"};
        QTest::newRow("ave last") << "last"
                                  << "ave" << QStringList{"3.33", "3.33", "3.34"};
        QTest::newRow("last") << "first"
                              << "last" << QStringList{"0.00", "0.00", "10.00"};
        // With an unknown fee rule the interest is left out of every bill, and no error is raised.
        QTest::newRow("unknown fee rule") << "first"
                                          << "none" << QStringList{"0.00", "0.00", "0.00"};
    }

    void interestRules()
    {
        QFETCH(QString, leftType);
        QFETCH(QString, feeType);
        QFETCH(QStringList, fees);
        // Principal 300 divides evenly, so each bill's money above 100 is its interest.
        const QList<Bill> bills =
            generatePlanBills(plan(localDateTime(2025, 1, 5), 3, 300, 10, leftType, feeType));
        QStringList got;
        for (const Bill& b : bills)
            got << money2(b.money - 100);
        QCOMPARE(got, fees);
    }

    void planStopsAt120Periods()
    {
        const QList<Bill> bills =
            generatePlanBills(plan(localDateTime(2025, 1, 5), 150, 1000, 50, "last", "last"));
        // The preview is cut at 120 but the split still uses all 150 periods: 1000 / 150 is cut to
        // 6.66. The remainder would make period 150 pay 1000 - 149 x 6.66 = 7.66, plus the
        // interest of 50.
        QCOMPARE(bills.size(), 120);
        // The last period is not shown: neither the remainder nor the interest appears.
        for (const Bill& b : bills)
            QCOMPARE(money2(b.money), QStringLiteral("6.66"));
        // Exactly 120 periods are still shown in full.
        QCOMPARE(generatePlanBills(plan(localDateTime(2025, 1, 5), 120, 1000, 0, "first", "ave")).size(),
                 120);
    }

    void emptyPeriodHasNoDescription()
    {
        const QList<Bill> bills = generatePlanBills(plan(localDateTime(2025, 1, 5), 2, 0, 0, "first", "ave"));
        QCOMPARE(bills.size(), 2);
        // With neither principal nor interest there is nothing to describe, so the field stays
        // unset instead of holding an empty text.
        QVERIFY(!bills[0].descinfo);
        QCOMPARE(bills[0].money, 0.0);
        // A plan without a category gives its bills the id -1.
        QCOMPARE(bills[0].cateid, std::optional<qint64>(-1));
    }

    void nextRepaymentDate_data()
    {
        QTest::addColumn<QDateTime>("start");
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<QDate>("expected");
        QTest::newRow("day 30, 10 Feb")
            << localDateTime(2025, 1, 30, 9) << localDateTime(2025, 2, 10, 12) << QDate(2025, 2, 28);
        // The plan's own day is compared, not the shortened one: 28 is before 30, so the date is
        // still this month's, cut to 28 February.
        QTest::newRow("day 30, 28 Feb")
            << localDateTime(2025, 1, 30, 9) << localDateTime(2025, 2, 28, 12) << QDate(2025, 2, 28);
        // Before the start, the search begins at the start itself and gives the month after it.
        QTest::newRow("future start")
            << localDateTime(2025, 9, 20) << localDateTime(2025, 8, 1) << QDate(2025, 10, 20);
        QTest::newRow("day 31, leap Feb")
            << localDateTime(2024, 1, 31) << localDateTime(2024, 2, 10) << QDate(2024, 2, 29);
        // A repayment day equal to today counts as passed, so the answer moves on a month.
        QTest::newRow("on the day: next month")
            << localDateTime(2024, 1, 15) << localDateTime(2024, 3, 15, 8) << QDate(2024, 4, 15);
        QTest::newRow("December to January")
            << localDateTime(2024, 1, 15) << localDateTime(2024, 12, 20) << QDate(2025, 1, 15);
    }

    void nextRepaymentDate()
    {
        QFETCH(QDateTime, start);
        QFETCH(QDateTime, now);
        QFETCH(QDate, expected);
        // The result is a midnight, whatever time of day the start and now have.
        QCOMPARE(getInstallmentNextRepeatDate(start.toSecsSinceEpoch(), now),
                 QDateTime(expected, QTime(0, 0)));
        // The overload without a time reads the current clock, so the fake one must still be alive
        // during the call below.
        FakeClock clock(now.toMSecsSinceEpoch());
        QCOMPARE(getInstallmentNextRepeatDate(start.toSecsSinceEpoch()), QDateTime(expected, QTime(0, 0)));
    }

    void executedPeriods_data()
    {
        QTest::addColumn<QDate>("today");
        QTest::addColumn<QDate>("start");
        QTest::addColumn<int>("count");
        // A period counts once its date lies before today. From 1 March that is 1 March alone, as
        // 1 April is still ahead.
        QTest::newRow("31 Mar from 1 Mar") << QDate(2025, 3, 31) << QDate(2025, 3, 1) << 1;
        // 31 March and 30 April count; 31 May is today and does not.
        QTest::newRow("31 May from 31 Mar") << QDate(2025, 5, 31) << QDate(2025, 3, 31) << 2;
        QTest::newRow("15 May from 15 Mar") << QDate(2025, 5, 15) << QDate(2025, 3, 15) << 2;
        QTest::newRow("15 May from 16 Mar") << QDate(2025, 5, 15) << QDate(2025, 3, 16) << 2;
        // One day earlier than the 15 March row, so 14 May has passed as well and the count rises
        // to three.
        QTest::newRow("15 May from 14 Mar") << QDate(2025, 5, 15) << QDate(2025, 3, 14) << 3;
        QTest::newRow("today") << QDate(2025, 5, 15) << QDate(2025, 5, 15) << 0;
        QTest::newRow("future start") << QDate(2025, 5, 15) << QDate(2025, 6, 1) << 0;
        QTest::newRow("across the year") << QDate(2025, 1, 10) << QDate(2024, 11, 10) << 2;
    }

    void executedPeriods()
    {
        QFETCH(QDate, today);
        QFETCH(QDate, start);
        QFETCH(int, count);
        // The function takes the start first, while the table lists today first.
        QCOMPARE(countInstallmentExecutedPeriods(start, today), count);
    }
};

// The class lives in a .cpp file, so its generated moc code has to be included below for the
// program to link.
ZV_TEST_MAIN(TestInstallmentUtils)
#include "tst_installment_utils.moc"
