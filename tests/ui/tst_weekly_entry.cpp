/*
 * Covers the weekly card on the home page from the stored code up to the widgets. A code kept per
 * book picks a period and a kind of value; the helper turns it into a date range and loads bills
 * into WeeklyEntryData, which the chart, the card and the month list then use. HomeState publishes
 * the code in force and holds the loaded data. Time comes from a fake clock and bills from a
 * temporary database, and init() rebuilds both, along with the shared singletons, in an order that
 * matters.
 */
#include "core/date_utils.h"
#include "core/kv.h"
#include "core/user_api_configs.h"
#include "core/zv_money_formatter.h"
#include "db/bill_dao.h"
#include "i18n/s.h"
#include "model/home/home_state.h"
#include "model/home/weekly_entry_data.h"
#include "net/account_manager.h"
#include "net/book_manager.h"
#include "support/bill_builder.h"
#include "support/fake_clock.h"
#include "support/local_date_time.h"
#include "support/temp_database.h"
#include "support/test_main.h"
#include "support/zone_guard.h"
#include "ui/home/mainbilllist/main_bill_list_for_mobile.h"
#include "ui/home/weekly/weekly_chart_widget.h"
#include "ui/home/weekly/weekly_entry_helper.h"
#include "ui/home/weekly/weekly_entry_setting_sheet.h"
#include "ui/home/weekly/weekly_entry_widget.h"
#include "ui/kit/modal_overlay.h"
#include "ui/kit/option/switch_button.h"
#include "ui/kit/page_helpers.h"
#include "ui/kit/zv_secondary_button.h"
#include "ui/namedpages/named_pages.h"

#include <QLabel>
#include <QSqlQuery>
#include <QToolButton>

using namespace zv;
using namespace zv::test;

namespace {

const QString kWeeklyUid = QStringLiteral("20001");
// Stands for a book other than the current one, to show that its bills and its code are kept
// apart.
constexpr qint64 kOtherBook = 777;

// Noon on a fixed day. The expected ranges are counted from here: the last seven days, for
// example, run from 4 to 10 June.
QDateTime weeklyNow()
{
    // Tuesday.
    return localDateTime(2025, 6, 10, 12);
}

// Days are numbered from Monday as 1 to Sunday as 7, in chart order, so a week that starts on
// Saturday reads 6, 7, 1 and so on.
QList<int> weekdaysOf(const WeeklyEntryData& data)
{
    QList<int> days;
    for (const WeeklyChartPoint& p : data.chartData())
        days << p.day;
    return days;
}

QList<double> valuesOf(const WeeklyEntryData& data)
{
    QList<double> values;
    for (const WeeklyChartPoint& p : data.chartData())
        values << p.value;
    return values;
}

// Clicks the middle of the item with a real mouse event, so the switch must already be laid out at
// its proper size.
void clickSwitch(SwitchButton* button, int index)
{
    QTest::mouseClick(button, Qt::LeftButton, {}, button->itemRect(index).center());
}

} // namespace

class TestWeeklyEntry : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<TempDatabase> db;
    std::unique_ptr<FakeClock> clock;

    // Type 0 is spending and type 1 is income. The default book of -2 is a marker for the current
    // book, looked up at the time of the call; any other value is used as it is. User and book are
    // read from the singletons, so this works only after init() has signed in.
    static Bill bill(qint64 id, int type, double money, const QDateTime& time, qint64 book = -2)
    {
        Bill b = makeBill(id, type, money, time.toSecsSinceEpoch());
        b.userid = AccountManager::instance().userId();
        b.bookId = book == -2 ? BookManager::instance().getCurrentBookId() : book;
        return b;
    }

    static void save(const QList<Bill>& bills) { QVERIFY(BillDao().saveAll(bills).ok()); }

    static void setWeekStart(const QString& value)
    {
        QVERIFY(UserApiConfigs::saveConfigs(QJsonObject{{QStringLiteral("weekstart"), value}}));
    }

    // Null has two meanings here: the load failed, which also logs a warning, or the code is
    // hidden and there was nothing to load. Tests that need data verify the pointer first.
    static std::shared_ptr<WeeklyEntryData> load(int code)
    {
        auto result = WeeklyEntryHelper::loadData(code, BookManager::instance().getCurrentBookId());
        if (!result)
            qWarning() << result.error();
        return result ? result.value() : nullptr;
    }

private Q_SLOTS:
    void initTestCase() { AccountManager::installHooks(); }

    void init()
    {
        // A new folder for each test keeps codes and settings stored by one test from reaching the
        // next.
        KV::initAt(TestEnvironment::newFolder(QStringLiteral("weekly")));
        // The database first: signing in reads the books from it.
        db = std::make_unique<TempDatabase>(QStringLiteral("weekly"));
        AccountManager::instance().resetForTest();
        QVERIFY(AccountManager::instance().onPreLogin(User(kWeeklyUid), QStringLiteral("tok")));
        BookManager::instance().init();
        NamedPages::reset();
        // Fixed separators make expected texts such as "42.00" independent of the machine's
        // locale.
        ZVMoneyFormatter::setSeparators(QStringLiteral("."), QStringLiteral(","));
        clock = std::make_unique<FakeClock>(weeklyNow().toMSecsSinceEpoch());
        WeeklyEntryHelper::installCodeSource();
        // Comes after the clock and the code source because the code published for a month depends
        // on both: only the month of the present day shows the card.
        HomeState::instance().resetHomeMonth(DateFilter::create(2025, 6));
    }
    void cleanup()
    {
        // The code source and the month list step are callbacks held outside this class, so they
        // are emptied here to keep them from running in a later test.
        HomeState::instance().setWeeklyCodeSource({});
        MainBillListForMobile::weeklyStep() = {};
        NamedPages::reset();
        AccountManager::instance().resetForTest();
        // The books are set up again for the signed-out state while the database still exists; it
        // is released last.
        BookManager::instance().init();
        clock.reset();
        db.reset();
    }

    // Book 7 has nothing stored and reads as 1. Hiding is stored like any other code, so -1 must
    // come back as -1 and not as the default.
    void storedCodeIsPerBookWithDefaultOne()
    {
        QCOMPARE(WeeklyEntryHelper::showWeeklyEntry(5), 1);
        WeeklyEntryHelper::setWeeklyEntry(5, -1);
        WeeklyEntryHelper::setWeeklyEntry(6, 23);
        QCOMPARE(WeeklyEntryHelper::showWeeklyEntry(5), -1);
        QCOMPARE(WeeklyEntryHelper::showWeeklyEntry(6), 23);
        QCOMPARE(WeeklyEntryHelper::showWeeklyEntry(7), 1);
    }

    // The first digit of a code is the period, 1 for this week and 2 for the last seven days. The
    // second is the kind of value: none for spending, 2 for income, 3 for balance. So 13 is this
    // week's balance. Ends are inclusive, at 23:59:59 of the last day.
    void rangeOfCode_data()
    {
        QTest::addColumn<QString>("weekStart");
        QTest::addColumn<int>("code");
        QTest::addColumn<QDateTime>("start");
        QTest::addColumn<QDateTime>("end");
        // Counting back from Tuesday 10 June, the nearest Saturday is the 7th, and six days later
        // is Friday the 13th.
        QTest::newRow("this week from Saturday") << "sat" << 1 << localDateTime(2025, 6, 7)
                                                 << localDateTime(2025, 6, 13, 23, 59, 59);
        QTest::newRow("this week from Monday") << "mon" << 12 << localDateTime(2025, 6, 9)
                                               << localDateTime(2025, 6, 15, 23, 59, 59);
        QTest::newRow("this week from Sunday") << "sun" << 13 << localDateTime(2025, 6, 8)
                                               << localDateTime(2025, 6, 14, 23, 59, 59);
        QTest::newRow("last 7 days ignore the week start") << "sat" << 22 << localDateTime(2025, 6, 4)
                                                           << localDateTime(2025, 6, 10, 23, 59, 59);
        // An unknown code gives an empty span, with both ends at the present moment, and not an
        // error.
        QTest::newRow("code outside the table: now") << "mon" << 5 << weeklyNow() << weeklyNow();
    }
    void rangeOfCode()
    {
        QFETCH(QString, weekStart);
        QFETCH(int, code);
        QFETCH(QDateTime, start);
        QFETCH(QDateTime, end);
        setWeekStart(weekStart);
        const auto [from, to] = WeeklyEntryHelper::getWeeklyDateRange(code);
        QCOMPARE(from, start);
        QCOMPARE(to, end);
    }

    void thisWeekHasSevenPointsAndFutureDaysAreZero()
    {
        setWeekStart(QStringLiteral("sat"));
        // Two bills are inside the week and two just miss it: one in the last second of 6 June and
        // one at midnight on 14 June. The 12 of Saturday lands at index 0 and the 30 of Tuesday at
        // index 3.
        save({bill(1, 0, 12, localDateTime(2025, 6, 7, 9)), bill(2, 0, 30, localDateTime(2025, 6, 10, 8)),
              bill(3, 0, 99, localDateTime(2025, 6, 6, 23, 59, 59)), bill(4, 0, 50, localDateTime(2025, 6, 14))});
        const auto data = load(1);
        QVERIFY(data);
        QCOMPARE(data->chartData().size(), 7);
        QCOMPARE(weekdaysOf(*data), (QList<int>{6, 7, 1, 2, 3, 4, 5}));
        QCOMPARE(valuesOf(*data), (QList<double>{12, 0, 0, 30, 0, 0, 0}));
        QCOMPARE(data->chartData().at(0).type, QStringLiteral("spend"));
        QCOMPARE(data->chartData().at(6).index, 6);
        QCOMPARE(data->list().bills.size(), 2);
    }

    void lastSevenDaysStartSixDaysBack()
    {
        const auto data = load(22);
        QVERIFY(data);
        QCOMPARE(weekdaysOf(*data).first(), 3); // Wednesday 4 June
        // The label list starts with Monday at index 0, so weekday 3 takes the entry at 2.
        QCOMPARE(WeeklyChartWidget::barsOf(*data).first().xLabel, getWeeks().at(2));
    }

    // In Berlin 26 October 2025 has 25 hours. At 23:00 that day exactly 5 x 24 hours have passed
    // since the start on 22 October, so dividing elapsed time would give index 5. Counting
    // calendar days gives 4, and the 5 and the 7 stay on separate days.
    void clockChangeDayCountsOnce()
    {
        // Set before any local time is built, since the same wall clock reading is a different
        // instant in another zone. The clock is then moved as well.
        ZoneGuard zone("Europe/Berlin");
        clock->setNow(localDateTime(2025, 10, 28, 12));
        const auto [start, end] = WeeklyEntryHelper::getWeeklyDateRange(2);
        QCOMPARE(start, localDateTime(2025, 10, 22));
        QCOMPARE(end, localDateTime(2025, 10, 28, 23, 59, 59));
        save({bill(1, 0, 5, localDateTime(2025, 10, 26, 23)), bill(2, 0, 7, localDateTime(2025, 10, 27, 1))});
        const auto data = load(2);
        QVERIFY(data);
        QCOMPARE(data->chartData().size(), 7);
        QCOMPARE(valuesOf(*data), (QList<double>{0, 0, 0, 0, 5, 7, 0}));
    }

    void valuesFollowTheCode_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QList<double>>("values");
        // Index 5 is 9 June and index 6 is 10 June. On the 9th there are 40 spent and 25 earned,
        // so the balance is 25 - 40 = -15.
        QTest::newRow("spend") << 2 << "spend" << QList<double>{0, 0, 0, 0, 0, 40, 0};
        QTest::newRow("income") << 22 << "income" << QList<double>{0, 0, 0, 0, 0, 25, 100};
        QTest::newRow("balance") << 23 << "balance" << QList<double>{0, 0, 0, 0, 0, -15, 100};
    }
    void valuesFollowTheCode()
    {
        QFETCH(int, code);
        QFETCH(QString, type);
        QFETCH(QList<double>, values);
        save({bill(1, 0, 40, localDateTime(2025, 6, 9, 10)), bill(2, 1, 25, localDateTime(2025, 6, 9, 11)),
              bill(3, 1, 100, localDateTime(2025, 6, 10, 9)),
              bill(4, 0, 1000, localDateTime(2025, 6, 10, 9), kOtherBook)});
        const auto data = load(code);
        QVERIFY(data);
        QCOMPARE(valuesOf(*data), values);
        // Index 3 is a day without bills; its point carries the type all the same.
        QCOMPARE(data->chartData().at(3).type, type);
    }

    // Hidden is a success holding a null pointer, which callers must tell apart from an error.
    void hiddenCodeReadsNothing()
    {
        const auto result = WeeklyEntryHelper::loadData(-1, BookManager::instance().getCurrentBookId());
        QVERIFY(result.ok());
        QVERIFY(!result.value());
    }

    void addChecksBookAndRangeAndLeavesTheChart_data()
    {
        QTest::addColumn<qint64>("book");
        QTest::addColumn<QDateTime>("time");
        QTest::addColumn<bool>("added");
        // Qt Test builds this table before init() runs, so the current book's id cannot be read
        // yet. The -1 is a placeholder that the test turns into the -2 understood by bill().
        const qint64 current = -1;
        QTest::newRow("current book, in range") << current << localDateTime(2025, 6, 8, 10) << true;
        QTest::newRow("another book") << kOtherBook << localDateTime(2025, 6, 8, 10) << false;
        QTest::newRow("before the range") << current << localDateTime(2025, 6, 3, 23, 59, 59) << false;
        QTest::newRow("after the range") << current << localDateTime(2025, 6, 11) << false;
        QTest::newRow("the last second") << current << localDateTime(2025, 6, 10, 23, 59, 59) << true;
    }
    void addChecksBookAndRangeAndLeavesTheChart()
    {
        QFETCH(qint64, book);
        QFETCH(QDateTime, time);
        QFETCH(bool, added);
        const auto data = load(2);
        QVERIFY(data);
        const QList<WeeklyChartPoint> before = data->chartData();
        // An accepted bill changes the list and its totals, but the chart points stay as they were
        // loaded. This differs from update and remove, which also change the day's point.
        QCOMPARE(data->add(bill(50, 0, 80, time, book == -1 ? -2 : book)), added);
        QCOMPARE(data->list().bills.size(), added ? 1 : 0);
        QCOMPARE(data->list().stat.totalSpend(), added ? 80.0 : 0.0);
        QCOMPARE(data->chartData(), before);
    }

    // An update is refused for a bill that belongs to another book or whose id is not in the list.
    // Remove looks past the book: the moved copy still takes out the loaded bill, and a second try
    // finds nothing.
    void updateChecksTheBookAndRemoveDoesNot()
    {
        save({bill(1, 0, 40, localDateTime(2025, 6, 9, 10))});
        const auto data = load(2);
        QVERIFY(data);
        Bill edited = bill(1, 0, 60, localDateTime(2025, 6, 9, 10));
        Bill moved = edited;
        moved.bookId = kOtherBook;
        QVERIFY(!data->update(moved));
        QVERIFY(!data->update(bill(99, 0, 5, localDateTime(2025, 6, 9, 10))));
        QVERIFY(data->update(edited));
        // The bill of 9 June sits at index 5 of the last seven days, and its point goes from 40 to
        // 60.
        QCOMPARE(data->chartData().at(5).value, 60.0);
        QVERIFY(data->remove(moved));
        QCOMPARE(data->chartData().at(5).value, 0.0);
        QVERIFY(!data->remove(moved));
    }

    // From a thousand up the label is divided and rounded to two decimals: 12345.67 / 1000 =
    // 12.34567, shown as 12.35K. Smaller values are written out in full.
    void barLabelsAndColours_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<double>("todayValue");
        QTest::addColumn<QString>("label");
        QTest::newRow("below a thousand") << 2 << 999.99 << "999.99";
        QTest::newRow("thousands") << 2 << 1500.0 << "1.50K";
        QTest::newRow("a day total of 12,345.67") << 22 << 12345.67 << "12.35K";
        QTest::newRow("millions") << 22 << 2500000.0 << "2.50M";
    }
    void barLabelsAndColours()
    {
        QFETCH(int, code);
        QFETCH(double, todayValue);
        QFETCH(QString, label);
        // The bill has to match what the code counts: code 2 sums spending, code 22 sums income.
        const int type = code == 2 ? 0 : 1;
        save({bill(1, type, todayValue, localDateTime(2025, 6, 10, 9))});
        const auto data = load(code);
        QVERIFY(data);
        const QList<ValueBar> bars = WeeklyChartWidget::barsOf(*data);
        QCOMPARE(bars.size(), 7);
        QCOMPARE(bars.last().label, label);
        QCOMPARE(bars.last().color, getBillColor(type));
        // The first day has no bills, yet its bar takes the colour of the kind of value shown.
        QCOMPARE(bars.first().color, getBillColor(type));
        QVERIFY(!bars.last().labelBelow);
    }

    // The week does have a bill, but it is income while code 1 counts spending. With a spending
    // total of zero all seven bars remain and their labels are empty.
    void weekWithoutSpendingHasNoLabels()
    {
        save({bill(1, 1, 300, localDateTime(2025, 6, 10, 9))});
        const auto data = load(1);
        QVERIFY(data);
        const QList<ValueBar> bars = WeeklyChartWidget::barsOf(*data);
        QCOMPARE(bars.size(), 7);
        for (const ValueBar& bar : bars)
            QVERIFY(bar.label.isEmpty());
        QCOMPARE(WeeklyEntryWidget::totalText(1, data->list().stat.totalSpend()), S::common_total() + " 0.00");
    }

    // On 9 June 20 - 50 = -30, which takes the spending colour and a label below the bar; the 70
    // of 10 June takes the income colour. The card's total is the sum of both, 40. A zero day is
    // coloured like spending.
    void balanceBarsTakeTheColourOfTheirSign()
    {
        save({bill(1, 0, 50, localDateTime(2025, 6, 9, 9)), bill(2, 1, 20, localDateTime(2025, 6, 9, 10)),
              bill(3, 1, 70, localDateTime(2025, 6, 10, 10))});
        const auto data = load(23);
        QVERIFY(data);
        const QList<ValueBar> bars = WeeklyChartWidget::barsOf(*data);
        QCOMPARE(bars.at(5).value, -30.0);
        QCOMPARE(bars.at(5).color, getBillColor(0));
        QVERIFY(bars.at(5).labelBelow);
        QCOMPARE(bars.at(6).color, getBillColor(1));
        QVERIFY(!bars.at(6).labelBelow);
        // Balance labels show whatever the total, zero days included.
        QCOMPARE(bars.at(0).label, QStringLiteral("0.00"));
        QCOMPARE(bars.at(0).color, getBillColor(0));
        QCOMPARE(WeeklyEntryWidget::totalText(23, data->list().stat.jieYu()), S::common_total() + " 40.00");
    }

    // Unlike the hidden code, an unknown one still yields a data object, only with no points.
    // Title and total text are empty too.
    void codeOutsideTheTableShowsNothing()
    {
        const auto data = load(7);
        QVERIFY(data);
        QVERIFY(data->chartData().isEmpty());
        QVERIFY(WeeklyChartWidget::barsOf(*data).isEmpty());
        QCOMPARE(WeeklyEntryHelper::titleOf(7), QString());
        QCOMPARE(WeeklyEntryWidget::totalText(7, 0), QString());
    }

    // The stored code is 13 in all rows; what changes is the month on show. The clock stands in
    // June 2025, so any other month publishes -1 while the stored value is left alone.
    void paramsCodeFollowsTheBookPeriod_data()
    {
        QTest::addColumn<int>("year");
        QTest::addColumn<int>("month");
        QTest::addColumn<int>("code");
        QTest::newRow("the present month") << 2025 << 6 << 13;
        QTest::newRow("an earlier month") << 2025 << 5 << -1;
        QTest::newRow("a later month") << 2025 << 7 << -1;
    }
    void paramsCodeFollowsTheBookPeriod()
    {
        QFETCH(int, year);
        QFETCH(int, month);
        QFETCH(int, code);
        WeeklyEntryHelper::setWeeklyEntry(BookManager::instance().getCurrentBookId(), 13);
        HomeState::instance().resetHomeMonth(DateFilter::create(year, month));
        QCOMPARE(HomeState::instance().weeklyParams(), (WeeklyEntryStatParams{code, 0}));
    }

    // Display is 0 for hidden, 1 for this week and 2 for the last seven days; the data type is 0
    // for spending, 1 for income and 2 for balance. A stored code that is not in the table, such
    // as 5, opens as hidden.
    void settingSelectionOfCode_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("display");
        QTest::addColumn<int>("dataType");
        QTest::newRow("hidden") << -1 << 0 << 0;
        QTest::newRow("1") << 1 << 1 << 0;
        QTest::newRow("12") << 12 << 1 << 1;
        QTest::newRow("13") << 13 << 1 << 2;
        QTest::newRow("2") << 2 << 2 << 0;
        QTest::newRow("22") << 22 << 2 << 1;
        QTest::newRow("23") << 23 << 2 << 2;
        QTest::newRow("a stored 5") << 5 << 0 << 0;
    }
    void settingSelectionOfCode()
    {
        QFETCH(int, code);
        QFETCH(int, display);
        QFETCH(int, dataType);
        WeeklyEntrySettingSheet sheet(code, nullptr);
        QCOMPARE(sheet.display(), display);
        QCOMPARE(sheet.dataType(), dataType);
        QCOMPARE(sheet.displaySwitch()->selectedIndex(), display);
        // isVisibleTo answers as if the sheet were shown, so the sheet need not be opened here.
        QCOMPARE(sheet.dataRow()->isVisibleTo(&sheet), display != 0);
        QCOMPARE(sheet.hideHint()->isVisibleTo(&sheet), display == 0);
        // Turning the selection back into a code is checked only for shown codes, since -1 and 5
        // both map to display 0 and cannot be told apart.
        if (display != 0)
            QCOMPARE(WeeklyEntrySettingSheet::codeOf(display, dataType), code);
    }

    // A -1 under display or dataType means that switch is not touched. In the first row only the
    // period is clicked, so balance is kept and 23 becomes 13.
    void settingSheetConfirmsTheChosenCode_data()
    {
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("display");
        QTest::addColumn<int>("dataType");
        QTest::addColumn<int>("code");
        QTest::newRow("last 7 days balance to this week") << 23 << 1 << -1 << 13;
        QTest::newRow("do not display") << 23 << 0 << -1 << -1;
        QTest::newRow("hidden back to last 7 days income") << -1 << 2 << 1 << 22;
        QTest::newRow("nothing changed") << 12 << -1 << -1 << 12;
    }
    void settingSheetConfirmsTheChosenCode()
    {
        QFETCH(int, start);
        QFETCH(int, display);
        QFETCH(int, dataType);
        QFETCH(int, code);
        QList<int> confirmed;
        WeeklyEntrySettingSheet sheet(start, [&](int c) { confirmed << c; });
        // Size and show come first because the clicks below need laid-out switches. The data
        // switch is reachable only after a display other than hidden is chosen, hence the order of
        // the clicks.
        sheet.resize(400, 400);
        sheet.show();
        if (display >= 0)
            clickSwitch(sheet.displaySwitch(), display);
        if (dataType >= 0)
            clickSwitch(sheet.dataSwitch(), dataType);
        // Changing the switches reports nothing; the callback runs once, on confirm.
        QVERIFY(confirmed.isEmpty());
        QTest::mouseClick(sheet.confirmButton(), Qt::LeftButton);
        QCOMPARE(confirmed, QList<int>{code});
    }

    void hiddenCardTakesNoRoom()
    {
        WeeklyEntryHelper::setWeeklyEntry(BookManager::instance().getCurrentBookId(), -1);
        // The stored code alone does not reach HomeState, so the month is reset to have it read
        // again before the card is built.
        HomeState::instance().resetHomeMonth(DateFilter::create(2025, 6));
        WeeklyEntryWidget card;
        QCOMPARE(card.code(), -1);
        QCOMPARE(card.heightForWidth(400), 0);
        QCOMPARE(card.sizeHint().height(), 0);
    }

    void cardLoadsAndShowsTheChart()
    {
        save({bill(1, 0, 40, localDateTime(2025, 6, 9, 10)), bill(2, 0, 2, localDateTime(2025, 6, 10, 10))});
        WeeklyEntryHelper::setWeeklyEntry(BookManager::instance().getCurrentBookId(), 2);
        HomeState::instance().resetHomeMonth(DateFilter::create(2025, 6));
        WeeklyEntryWidget card;
        card.resize(400, card.heightForWidth(400));
        card.show();
        // The load ends in the event loop, so right after show() the card is still loading: no
        // chart yet and a total of 0.00. Nothing may run the loop between show() and these checks.
        QCOMPARE(card.phase(), WeeklyEntryWidget::Phase::Loading);
        QVERIFY(!card.chart());
        QCOMPARE(card.totalLabel()->text(), S::common_total() + " 0.00");
        QTRY_COMPARE(card.phase(), WeeklyEntryWidget::Phase::Loaded);
        QVERIFY(card.chart());
        QCOMPARE(card.titleLabel()->text(), S::weekly_stat_title_latest7days_spend());
        QCOMPARE(card.totalLabel()->text(), S::common_total() + " 42.00");
        QVERIFY(HomeState::instance().weeklyData());
        QVERIFY(card.heightForWidth(400) > 0);
        // A reload asked through the params loads again.
        HomeState::instance().refreshWeekly();
        // The phase goes back to loading at once, before the event loop runs. The load counter is
        // what proves a second load, since the phase could only show the same end state again.
        QCOMPARE(card.phase(), WeeklyEntryWidget::Phase::Loading);
        QTRY_COMPARE(card.loads(), 2);
    }

    // Leaving the present month shrinks the card to no height and coming back restores it with its
    // code, 12, without the code being stored again.
    void cardHidesOutsideThePresentMonth()
    {
        WeeklyEntryHelper::setWeeklyEntry(BookManager::instance().getCurrentBookId(), 12);
        HomeState::instance().resetHomeMonth(DateFilter::create(2025, 6));
        WeeklyEntryWidget card;
        card.resize(400, card.heightForWidth(400));
        card.show();
        QTRY_COMPARE(card.phase(), WeeklyEntryWidget::Phase::Loaded);
        QVERIFY(card.height() > 0);
        HomeState::instance().setHomeMonth(DateFilter::create(2025, 4));
        QCOMPARE(card.code(), -1);
        QCOMPARE(card.height(), 0);
        HomeState::instance().setHomeMonth(DateFilter::create(2025, 6));
        QCOMPARE(card.code(), 12);
        QVERIFY(card.height() > 0);
        QTRY_COMPARE(card.phase(), WeeklyEntryWidget::Phase::Loaded);
        QCOMPARE(card.titleLabel()->text(), S::weekly_stat_title_week_income());
    }

    void failedLoadShowsTheError()
    {
        // Dropping the bill table makes the query fail for real, so the error travels the whole
        // way from the database to the label.
        QSqlQuery drop(db->db());
        QVERIFY(drop.exec(QStringLiteral("DROP TABLE user_bill")));
        WeeklyEntryWidget card;
        card.resize(400, 300);
        card.show();
        QTRY_COMPARE(card.phase(), WeeklyEntryWidget::Phase::Failed);
        QVERIFY(card.errorLabel()->text().startsWith(QStringLiteral("ERROR ")));
        // "ERROR " is six characters long, so a longer text means that a message follows it.
        QVERIFY(card.errorLabel()->text().size() > 6);
        QCOMPARE(card.totalLabel()->text(), QString());
        QVERIFY(!card.chart());
    }

    void confirmInTheSheetStoresAndPublishesTheCode()
    {
        QWidget window;
        window.resize(400, 860);
        // The card is a child of the window, which deletes it. The sheet opened from it is looked
        // up under the same window.
        auto* card = new WeeklyEntryWidget(&window);
        card->setGeometry(0, 0, 400, card->heightForWidth(400));
        window.show();
        QTRY_COMPARE(card->phase(), WeeklyEntryWidget::Phase::Loaded);
        QTest::mouseClick(card->moreButton(), Qt::LeftButton);
        auto* sheet = window.findChild<WeeklyEntrySettingSheet*>();
        QVERIFY(sheet);
        // Nothing was stored for this book, so the sheet opens on the default code 1: this week,
        // spending. The two clicks below lead to 2 and 2, which is code 23.
        QCOMPARE(sheet->display(), 1);
        clickSwitch(sheet->displaySwitch(), 2);
        clickSwitch(sheet->dataSwitch(), 2);
        QTest::mouseClick(sheet->confirmButton(), Qt::LeftButton);
        QCOMPARE(WeeklyEntryHelper::showWeeklyEntry(BookManager::instance().getCurrentBookId()), 23);
        QCOMPARE(HomeState::instance().weeklyParams().code, 23);
        QCOMPARE(card->code(), 23);
        // The new code is in force as soon as confirm returns, but the sheet goes away later,
        // through the event loop, so its absence is waited for.
        QTRY_VERIFY(!window.findChild<WeeklyEntrySettingSheet*>());
        QTRY_COMPARE(card->phase(), WeeklyEntryWidget::Phase::Loaded);
        QCOMPARE(card->titleLabel()->text(), S::weekly_stat_title_latest7days_balance());
        // Other books keep their codes.
        QCOMPARE(WeeklyEntryHelper::showWeeklyEntry(kOtherBook), 1);
    }

    void monthListStepUpdatesTheLoadedData()
    {
        // Registering the page also installs the step through which the month list reports changed
        // bills; cleanup() takes it out again.
        WeeklyEntryWidget::registerPage();
        QVERIFY(NamedPages::hasBuilder(QStringLiteral("WeeklyEntryWidget")));
        auto& step = MainBillListForMobile::weeklyStep();
        QVERIFY(step);
        // Nothing loaded: nothing changes.
        QVERIFY(!step(MainBillListForMobile::BillChange::Add, bill(1, 0, 5, localDateTime(2025, 6, 10, 9))));
        // Code 1 covers 7 to 13 June, so the bills of 10 June used below are in range, and a
        // refusal can only come from the book.
        HomeState::instance().setWeeklyData(load(1));
        QVERIFY(!step(MainBillListForMobile::BillChange::Add,
                      bill(1, 0, 5, localDateTime(2025, 6, 10, 9), kOtherBook)));
        QVERIFY(step(MainBillListForMobile::BillChange::Add, bill(2, 0, 5, localDateTime(2025, 6, 10, 9))));
        QVERIFY(step(MainBillListForMobile::BillChange::Update, bill(2, 0, 8, localDateTime(2025, 6, 10, 9))));
        QCOMPARE(HomeState::instance().weeklyData()->list().stat.totalSpend(), 8.0);
        // The bill passed here names another book and is removed all the same, because removal
        // goes by the bill and not by its book.
        QVERIFY(step(MainBillListForMobile::BillChange::Remove,
                     bill(2, 0, 8, localDateTime(2025, 6, 10, 9), kOtherBook)));
        QCOMPARE(HomeState::instance().weeklyData()->list().bills.size(), 0);
    }
};

// As the test class is declared in a .cpp, the generated moc code must be included after it for
// its signals and slots to link.
ZV_TEST_MAIN(TestWeeklyEntry)
#include "tst_weekly_entry.moc"
