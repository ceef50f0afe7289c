/*
 * Tests the yearly share card from statistics to the items shown, along with its loader and its
 * colour themes. Most of the figures are built by hand and turned into a YearCardConfig, whose
 * items are then looked up by their translated titles. The loader tests go further: they store
 * installment plans in a temporary database, sign a user in, and check how the plans are merged
 * with the bills. Clock, database and signed-in account are set up afresh around each test,
 * because the code under test reads them as shared state.
 */
#include "core/zv_money_formatter.h"
#include "db/installment_dao.h"
#include "i18n/s.h"
#include "model/user.h"
#include "net/account_manager.h"
#include "support/bill_builder.h"
#include "support/fake_clock.h"
#include "support/local_date_time.h"
#include "support/temp_database.h"
#include "support/test_main.h"
#include "ui/share/year_card_config.h"
#include "ui/share/year_card_loader.h"
#include "ui/share/year_card_theme.h"

#include <QSignalSpy>
#include <QSqlQuery>

using namespace zv;
using namespace zv::test;

namespace {

// Used for the signed-in user and as owner of the plans, so that the loader finds the plans under
// the account it loads for.
const QString kUser = QStringLiteral("u-card");

// The ledger defaults to 1, since the tests that use this helper look at names and order only.
std::shared_ptr<const Category> category(qint64 id, const QString& name, qint64 bookId = 1)
{
    auto c = std::make_shared<Category>(name, 0);
    c->id = id;
    c->bookId = bookId;
    return c;
}

Bill spend(qint64 id, double money, qint64 time)
{
    return makeBill(id, Bill::kSpend, money, time);
}

// Builds the same user on each call, so a test can call it again to get the expected registration
// time. The time is in seconds, while FakeClock takes milliseconds.
User registeredUser()
{
    User user(kUser);
    user.time = localDateTime(2020, 1, 1, 8).toSecsSinceEpoch();
    return user;
}

/// A year's result whose totals are the given income and expense.
TimeRangeStatistics totals(double income, double expense)
{
    // Leaves the bills and category lists empty. Totals and bills are separate inputs, so a test
    // can set one without the other.
    TimeRangeStatistics t;
    t.stat.pureIncome = income;
    t.stat.pureSpend = expense;
    return t;
}

// The plan starts on 1 March of the given year and costs money plus fee. It has no ledger of its
// own here: bookId goes into its category, and a plan without bookId gets no category at all.
Installment plan(qint64 id, double money, double fee, std::optional<qint64> bookId, int year = 2024)
{
    Installment p;
    p.dataId = id;
    p.userid = kUser;
    p.startInSec = localDateTime(year, 3, 1, 10).toSecsSinceEpoch();
    p.totalMoney = money;
    p.totalFee = fee;
    InstallmentData data;
    if (bookId) {
        Category c(QStringLiteral("Phone"), 0);
        c.id = 70 + id;
        c.bookId = *bookId;
        data.category = c;
        data.cateid = c.id;
    }
    p.data = data;
    return p;
}

QStringList titles(const QList<CardDataItem>& items)
{
    QStringList out;
    for (const CardDataItem& i : items)
        out << i.title;
    return out;
}

// Gives a text that no card shows when the title is missing, so a comparison tells a missing item
// from one with an empty value. If a title occurs twice, the first one counts.
QString valueOf(const QList<CardDataItem>& items, const QString& title)
{
    for (const CardDataItem& i : items) {
        if (i.title == title)
            return i.value;
    }
    return QStringLiteral("<absent>");
}

} // namespace

class TestYearCardConfig : public QObject
{
    Q_OBJECT

private:
    // Recreated by init() for each test, so neither the time nor stored rows carry over from one
    // test or data row to the next.
    std::unique_ptr<FakeClock> clock;
    std::unique_ptr<TempDatabase> db;

private Q_SLOTS:
    // Expected amounts such as 18000.00 are written with a point before the decimals, so the
    // separators are fixed before any test formats money.
    void initTestCase() { ZVMoneyFormatter::setSeparators(QStringLiteral("."), QStringLiteral(",")); }
    void init()
    {
        // The card for 2024 is looked at in January 2025, so the day count since registration can
        // be told apart from one that stops at the end of the card's year.
        clock = std::make_unique<FakeClock>(localDateTime(2025, 1, 10, 9).toMSecsSinceEpoch());
        db = std::make_unique<TempDatabase>(QStringLiteral("yearcard"));
        AccountManager::instance().resetForTest();
    }
    void cleanup()
    {
        // Takes things down in the reverse order of init(): account, database, clock.
        AccountManager::instance().resetForTest();
        db.reset();
        clock.reset();
    }

    // The verdict depends on income minus expense, and its two limits are not alike. Above 10000
    // is rich, so exactly 10000 is still zero; -10000 or less is poor, so exactly -10000 already
    // counts. The rows one cent to the side, 10000.01 and -9999.99, pin down both edges.
    void verdict_data()
    {
        QTest::addColumn<double>("income");
        QTest::addColumn<double>("expense");
        QTest::addColumn<int>("dataMode");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("hint");
        QTest::addColumn<QString>("icon");
        QTest::newRow("balance 12000")
            << 30000.0 << 18000.0 << 1 << S::share_card_type_rich() << S::share_card_type_rich_hint()
            << QStringLiteral("assets/share/year_card_type_rich.png");
        QTest::newRow("exactly 10000")
            << 10000.0 << 0.0 << 1 << S::share_card_type_zero() << S::share_card_type_zero_hint()
            << QStringLiteral("assets/share/year_card_type_zero.png");
        QTest::newRow("just above 10000")
            << 10000.01 << 0.0 << 1 << S::share_card_type_rich() << S::share_card_type_rich_hint()
            << QStringLiteral("assets/share/year_card_type_rich.png");
        QTest::newRow("-10000") << 0.0 << 10000.0 << 1 << S::share_card_type_poor()
                                << S::share_card_type_poor_hint()
                                << QStringLiteral("assets/share/year_card_type_poor.png");
        QTest::newRow("-9999.99") << 0.01 << 10000.0 << 1 << S::share_card_type_zero()
                                  << S::share_card_type_zero_hint()
                                  << QStringLiteral("assets/share/year_card_type_zero.png");
        // Hiding the totals affects what is listed, not how the balance is judged: 30000 - 18000 =
        // 12000 stays rich.
        QTest::newRow("totals hidden, still wealthy")
            << 30000.0 << 18000.0 << 2 << S::share_card_type_rich() << S::share_card_type_rich_hint()
            << QStringLiteral("assets/share/year_card_type_rich.png");
        QTest::newRow("no bills") << 0.0 << 0.0 << 1 << S::share_card_type_zero()
                                  << S::share_card_type_zero_hint()
                                  << QStringLiteral("assets/share/year_card_type_zero.png");
    }
    void verdict()
    {
        QFETCH(double, income);
        QFETCH(double, expense);
        QFETCH(int, dataMode);
        YearCardConfig config =
            YearCardConfig::fromTimeRangeStat(2024, totals(income, expense), registeredUser());
        config.dataMode = dataMode;
        const YearCardConfig::Verdict v = config.getType();
        QTEST(v.name, "name");
        QTEST(v.hint, "hint");
        QTEST(v.icon, "icon");
        // The verdict is always the last item, its hint as the title.
        const CardDataItem last = config.getItems().last();
        // The name of the verdict takes the place of the value, so the fields come in the order
        // icon, value, title.
        QCOMPARE(last, (CardDataItem{v.icon, v.name, v.hint}));
    }

    void itemsFollowDataMode()
    {
        TimeRangeStatistics t = totals(30000, 18000);
        // No amounts are set for the categories, so their order alone decides: the first is shown
        // as the largest and the last as the smallest. The caller has to pass them sorted by
        // descending spending.
        t.spendCateStats = QList<CategoryStat>{CategoryStat(category(1, QStringLiteral("Rent"))),
                                               CategoryStat(category(2, QStringLiteral("Food"))),
                                               CategoryStat(category(3, QStringLiteral("Books")))};
        const qint64 day1 = localDateTime(2024, 5, 1, 9).toSecsSinceEpoch();
        const qint64 day1Late = localDateTime(2024, 5, 1, 23).toSecsSinceEpoch();
        const qint64 day2 = localDateTime(2024, 6, 2, 9).toSecsSinceEpoch();
        // Two bills on one local day, one on another, whatever their types.
        t.bills =
            QList<Bill>{spend(1, 120, day1), makeBill(2, Bill::kIncome, 900, day1Late), spend(3, 30, day2)};
        YearCardConfig config = YearCardConfig::fromTimeRangeStat(2024, t, registeredUser());
        // 9:00 and 23:00 on 1 May make one day and 2 June the second, while all three bills count.
        // The income of 900 counts as a bill and for its day but not as spending, so the largest
        // expense is 120.
        QCOMPARE(config.recordDayCount, 2);
        QCOMPARE(config.billCount, 3);
        QCOMPARE(config.maxSpend, 120.0);
        QCOMPARE(config.minSpend, 30.0);

        const QStringList all{S::total_spend(),
                              S::total_income(),
                              S::share_card_max_category(),
                              S::share_card_min_category(),
                              S::share_card_max_spend(),
                              S::share_card_min_spend(),
                              S::share_card_bill_count(),
                              S::share_card_record_daycount(),
                              S::share_card_type_rich_hint()};
        // The order is part of the check, and no mode has been set yet, so this is also what a
        // fresh config shows.
        QCOMPARE(titles(config.getItems()), all);
        const QList<CardDataItem> items = config.getItems();
        QCOMPARE(valueOf(items, S::share_card_max_category()), QStringLiteral("Rent"));
        QCOMPARE(valueOf(items, S::share_card_min_category()), QStringLiteral("Books"));
        // A count and its word stand apart in English.
        QCOMPARE(valueOf(items, S::share_card_bill_count()), QStringLiteral("3 bills"));
        QCOMPARE(valueOf(items, S::share_card_record_daycount()), QStringLiteral("2 days"));
        // The total comes from the statistics. Adding up the two expenses above would give 150.
        QCOMPARE(valueOf(items, S::total_spend()), QStringLiteral("18000.00"));

        config.dataMode = YearCardConfig::kHideTotals;
        // Hiding drops the first two titles, spending and income, and keeps the rest in order.
        // Switching back must restore them, so the items are built from the mode at each call.
        QCOMPARE(titles(config.getItems()), all.mid(2));
        config.dataMode = YearCardConfig::kShowTotals;
        QCOMPARE(titles(config.getItems()), all);
    }

    void registrationFromUser()
    {
        const YearCardConfig config = YearCardConfig::fromTimeRangeStat(2024, {}, registeredUser());
        QCOMPARE(config.regTime, registeredUser().time.value());
        // 2020-01-01 08:00 to 2025-01-10 09:00.
        QCOMPARE(config.usedDayCount, 1836);
        QCOMPARE(config.year, 2024);
    }

    // Covers how the largest and smallest expense are picked and written. Without an expense both
    // show 0.00, and the two count items disappear only if there are no bills at all, so a lone
    // income keeps them.
    void expenses_data()
    {
        QTest::addColumn<QList<Bill>>("bills");
        QTest::addColumn<QString>("largest");
        QTest::addColumn<QString>("smallest");
        QTest::addColumn<bool>("hasCounts");
        const qint64 t = localDateTime(2024, 4, 4, 12).toSecsSinceEpoch();
        QTest::newRow("no bills") << QList<Bill>{} << QStringLiteral("0.00") << QStringLiteral("0.00")
                                  << false;
        QTest::newRow("income only") << QList<Bill>{makeBill(1, Bill::kIncome, 500, t)}
                                     << QStringLiteral("0.00") << QStringLiteral("0.00") << true;
        QTest::newRow("only one of 12,000,000") << QList<Bill>{spend(1, 12000000, t)}
                                                << QStringLiteral("12.0M") << QStringLiteral("12.0M") << true;
        // Each amount is written by its own size: 2,500,000 is shortened to 2.5M, while 999,999
        // beside it stays in full. The limit itself is not shortened, as the next row shows.
        QTest::newRow("2,500,000 and 999,999")
            << QList<Bill>{spend(1, 2500000, t), spend(2, 999999, t)} << QStringLiteral("2.5M")
            << QStringLiteral("999999.00") << true;
        QTest::newRow("exactly a million is money")
            << QList<Bill>{spend(1, 1000000, t)} << QStringLiteral("1000000.00")
            << QStringLiteral("1000000.00") << true;
        // Were the transfer counted as spending, the largest would be 5000.00 instead of 40.00.
        QTest::newRow("debt interest counts, transfers do not")
            << QList<Bill>{makeBill(1, Bill::kDebtInterestOut, 40, t), makeBill(2, Bill::kTransfer, 5000, t)}
            << QStringLiteral("40.00") << QStringLiteral("40.00") << true;
    }
    void expenses()
    {
        QFETCH(QList<Bill>, bills);
        TimeRangeStatistics t;
        t.bills = bills;
        const YearCardConfig config = YearCardConfig::fromTimeRangeStat(2024, t, registeredUser());
        const QList<CardDataItem> items = config.getItems();
        QTEST(valueOf(items, S::share_card_max_spend()), "largest");
        QTEST(valueOf(items, S::share_card_min_spend()), "smallest");
        QFETCH(bool, hasCounts);
        QCOMPARE(titles(items).contains(S::share_card_bill_count()), hasCounts);
        QCOMPARE(titles(items).contains(S::share_card_record_daycount()), hasCounts);
        // The statistics here have bills but no category list, so the category items must be left
        // out and not shown empty.
        QVERIFY(!titles(items).contains(S::share_card_max_category()));
    }

    // Each row is set against one bill of 5000 and the ledgers 1 and 2. A plan replaces the
    // largest expense if its cost with the fee is higher: 8000 + 400 = 8400 does, 4000 + 100 =
    // 4100 does not. Plans from ledger 3, without a category or from 2023 are passed over whatever
    // their size.
    void installments_data()
    {
        QTest::addColumn<QList<Installment>>("plans");
        QTest::addColumn<double>("largest");
        QTest::newRow("plan beats a bill") << QList<Installment>{plan(1, 8000, 400, 1)} << 8400.0;
        QTest::newRow("the largest plan")
            << QList<Installment>{plan(1, 6000, 0, 1), plan(2, 9000, 10, 2)} << 9010.0;
        QTest::newRow("other ledger ignored") << QList<Installment>{plan(1, 8000, 400, 3)} << 5000.0;
        QTest::newRow("no category ignored")
            << QList<Installment>{plan(1, 8000, 400, std::nullopt)} << 5000.0;
        QTest::newRow("smaller plan leaves the bill") << QList<Installment>{plan(1, 4000, 100, 1)} << 5000.0;
        QTest::newRow("plan of another year") << QList<Installment>{plan(1, 8000, 400, 1, 2023)} << 5000.0;
    }
    void installments()
    {
        QFETCH(QList<Installment>, plans);
        QVERIFY(InstallmentDao().saveAll(plans, true).ok());
        // The loader needs a signed-in user and fails without one, so this has to come before
        // load().
        QVERIFY(AccountManager::instance().onPreLogin(registeredUser(), QStringLiteral("login-token")));
        ShareCardParams params;
        params.year = 2024;
        params.bookIds = {1, 2};
        params.statistics.bills =
            QList<Bill>{spend(1, 5000, localDateTime(2024, 2, 2, 12).toSecsSinceEpoch())};
        const YearCardLoader::Result result = YearCardLoader::load(params);
        QVERIFY2(result.config.has_value(), qPrintable(result.error));
        QTEST(result.config->maxSpend, "largest");
        // Plans can raise the largest expense but never touch the smallest: even the plan of 4100
        // leaves it at 5000.
        QCOMPARE(result.config->minSpend, 5000.0);
    }

    void loaderStates()
    {
        ShareCardParams params;
        params.year = 2024;
        {
            // Signed out: no card.
            YearCardLoader loader(params);
            QSignalSpy spy(&loader, &YearCardLoader::stateChanged);
            loader.start();
            // start() enters Loading before it returns, but the result comes later through the
            // event loop. The wait below depends on that, since it needs a signal sent after it
            // has begun.
            QCOMPARE(loader.state(), YearCardLoader::State::Loading);
            QVERIFY(spy.wait());
            QCOMPARE(loader.state(), YearCardLoader::State::Failed);
            QVERIFY(!loader.config());
        }
        QVERIFY(AccountManager::instance().onPreLogin(registeredUser(), QStringLiteral("login-token")));
        {
            YearCardLoader loader(params);
            QSignalSpy spy(&loader, &YearCardLoader::stateChanged);
            loader.start();
            QVERIFY(spy.wait());
            // Signing in is the one thing that changed since the failed load. Empty statistics and
            // no plans are enough for a card.
            QCOMPARE(loader.state(), YearCardLoader::State::Done);
            QCOMPARE(loader.config()->year, 2024);
        }
        // Plans that cannot be read end the load in an error.
        QSqlQuery(db->db()).exec(QStringLiteral("DROP TABLE user_installment"));
        const YearCardLoader::Result broken = YearCardLoader::load(params);
        QVERIFY(!broken.config);
        QVERIFY(broken.error.startsWith(QStringLiteral("installment plans")));
    }

    // Any integer is a valid index, wrapping around the five themes in both directions. C++ keeps
    // the sign in a remainder, so the expected index adds 5 first: -1 gives (-1 + 5) % 5 = 4,
    // which is red, and 7 gives 2, which is ping.
    void themes()
    {
        const QStringList names{"darkblue", "green", "ping", "wine", "red"};
        for (int i = -5; i < 11; ++i)
            QCOMPARE(YearCardTheme::getTheme(i).name, names.at(((i % 5) + 5) % 5));
        const YearCardTheme blue = YearCardTheme::getTheme(0);
        QCOMPARE(blue.color, QColor::fromRgba(0xFF2B71C2));
        // The first byte is the alpha value. Background and hint use the theme's own colour at
        // lower opacity, 0x30 and 0x96.
        QCOMPARE(blue.bgColor, QColor::fromRgba(0x302B71C2));
        QCOMPARE(blue.hintColor, QColor::fromRgba(0x962B71C2));
        // Colours left unset are what sends valueColor() and footerFill() back to the main colour,
        // which the next two checks rely on.
        QVERIFY(!blue.textColor && !blue.footerBgColor && !blue.dataItemBgColor);
        QCOMPARE(blue.valueColor(), blue.color);
        QCOMPARE(blue.footerFill(), blue.color);
        const YearCardTheme green = YearCardTheme::getTheme(1);
        QCOMPARE(green.hintColor, QColor::fromRgba(0x96555555));
        QCOMPARE(green.valueColor(), QColor::fromRgba(0xFF555555));
        const YearCardTheme wine = YearCardTheme::getTheme(3);
        QCOMPARE(wine.bgColor, QColor::fromRgba(0xFFFFDAD2));
        const YearCardTheme red = YearCardTheme::getTheme(4);
        QCOMPARE(red.color, QColor(Qt::white));
        QCOMPARE(red.bgColor, QColor::fromRgba(0xFFC20C0C));
        QCOMPARE(red.footerFill(), QColor::fromRgba(0xFF333333));
        // rgb() leaves the alpha out, so the shade is compared here and the opacity, 64 of 255,
        // separately below.
        QCOMPARE(red.itemFill().rgb(), QColor::fromRgba(0xFF222222).rgb());
        QCOMPARE(red.itemFill().alpha(), 64);
    }
};

ZV_TEST_MAIN(TestYearCardConfig)
#include "tst_year_card_config.moc"
