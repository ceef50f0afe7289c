/*
 * Checks the home budget cards for phone and desktop, from the bare arithmetic up to the live
 * widgets. Table-driven tests feed budgets straight into HomeBudgetFigures and the ring widget and
 * compare amounts, ratios and daily averages. The card tests instead store a budget and bills in a
 * temporary database, host a card and wait until its content appears. They share singletons such
 * as HomeState, BookManager and KV, so init() and cleanup() reset much of that state and some
 * tests undo their own switches. A refresh stamp has to be recorded for a month before a card
 * loads it, which keeps the load local.
 */
#include "core/event_bus.h"
#include "core/format_money.h"
#include "core/kv.h"
#include "core/shared_functions.h"
#include "core/zv_money_formatter.h"
#include "db/bill_dao.h"
#include "db/user_budget_dao.h"
#include "i18n/s.h"
#include "model/billlist/home_page_data_list.h"
#include "model/budget/budget_set_v2.h"
#include "model/home/home_state.h"
#include "model/user.h"
#include "net/account_manager.h"
#include "net/book_manager.h"
#include "support/bill_builder.h"
#include "support/fake_clock.h"
#include "support/temp_database.h"
#include "support/test_main.h"
#include "support/toast_recorder.h"
#include "ui/home/budget/budget_circle_progress_widget.h"
#include "ui/home/budget/budget_entry_for_mobile.h"
#include "ui/home/budget/budget_progress_bar.h"
#include "ui/home/budget/home_budget_figures.h"
#include "ui/home/budget/home_budget_loader.h"
#include "ui/home/budget/home_budget_widget_pc.h"
#include "ui/kit/display/exclude_semantics.h"
#include "ui/kit/page_helpers.h"
#include "ui/kit/page_navigator.h"
#include "ui/namedpages/named_pages.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/theme_helper.h"

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QToolButton>

using namespace zv;
using namespace zv::test;

namespace {

const QString kCardUid = QStringLiteral("7002");

// The spending is written straight into the budget, with no bills behind it. The period stays
// 2024,5 unless given, even when a test shows another month.
UserBudget cardTotal(double money, double used, const QString& period = QStringLiteral("2024,5"))
{
    UserBudget b(5, UserBudget::kFlagTotal, money, UserBudget::kTypeMonth, period, kCardUid);
    b.used = used;
    return b;
}

// Builds a spending category by hand and a May 2024 budget for it; the ids used in one set should
// differ so that the budgets stay apart.
UserBudget cardCategoryBudget(qint64 cateId, double money, double used)
{
    Category c(QStringLiteral("Cat %1").arg(cateId), Category::kTypeSpend);
    c.id = cateId;
    c.level = 1;
    c.parentid = -1;
    UserBudget b =
        UserBudget::newCategoryBudget(kCardUid, 5, UserBudget::kTypeMonth, "2024,5", money, c, used, 1);
    b.cateid = cateId;
    return b;
}

// Passes the list through BudgetSetV2::refresh, so the figures are tested on a set prepared the
// way that class does it, category sums included.
BudgetSetV2 cardSet(const QList<UserBudget>& list, const DateFilter& filter = DateFilter::create(2024, 5))
{
    BudgetSetV2 set;
    set.refresh(list, filter);
    return set;
}

// Without a range the book keeps its default config; with one, such as "m10", its months start on
// another day.
Book cardBook(qint64 id, const std::optional<QString>& range = std::nullopt)
{
    Book b(id, kCardUid);
    b.name = QStringLiteral("Book %1").arg(id);
    if (range)
        b.config = BookConfig(range);
    return b;
}

} // namespace

class TestHomeBudgetCards : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<FakeClock> clock;
    std::unique_ptr<TempDatabase> db;
    std::unique_ptr<PageNavigator> nav;

    /// Signed in with book `bookId` current, a fresh stamp for the home month
    /// (no server call) and the month's total budget stored.
    void signInWithBudget(qint64 bookId, double limit, const DateFilter& month)
    {
        // Order matters: the user is signed in before the book is switched, and the book is
        // switched before the stamp is recorded, since the stamp's key is built from the current
        // book. A failed QVERIFY returns from this helper alone, and the calling test carries on
        // with the failure recorded.
        QVERIFY(AccountManager::instance().onPreLogin(User(kCardUid), QStringLiteral("tok")));
        BookManager::instance().init();
        QVERIFY(BookManager::instance().switchBook(cardBook(bookId), false));
        HomeState::instance().setHomeMonth(month);
        HomeState::instance().setHomeBudgetEnable(true);
        recordExpire(HomeBudgetLoader::homeBudgetRefreshKey(month, BookManager::instance().currentBook()));
        // buildTypeInfo() is dereferenced unchecked, so the month passed in must be one it can
        // turn into a period.
        UserBudget total(bookId, UserBudget::kFlagTotal, limit, UserBudget::kTypeMonth,
                         *UserBudget::buildTypeInfo(month), kCardUid);
        total.budgetid = 1;
        QVERIFY(UserBudgetDao().saveBudgetList(kCardUid, bookId, month, {total}).ok());
    }

    // Gives the card a page and a navigator, as it would have in the app. The navigator is kept in
    // a field so that it outlives this call; the returned pointer is not to be used after
    // cleanup() resets it.
    template <class Card> Card* hostCard(int width = 400)
    {
        auto* page = new QWidget;
        auto* card = new Card(page);
        card->setGeometry(0, 0, width, 200);
        nav = std::make_unique<PageNavigator>(page);
        nav->resize(width, 800);
        nav->show();
        return card;
    }

private Q_SLOTS:
    // Runs once, before the first init(), so the hooks are there for each sign-in below.
    void initTestCase() { AccountManager::installHooks(); }

    void init()
    {
        EventBus::eventBus().clear();
        // A new folder for each test, so switches and refresh stamps saved by one test are not
        // read by the next.
        KV::initAt(TestEnvironment::newFolder(QStringLiteral("budgetcards")));
        AccountManager::instance().resetForTest();
        BookManager::instance().init();
        NamedPages::reset();
        // Expected texts such as "50.00" are written out literally, so the separators are fixed
        // here.
        ZVMoneyFormatter::setSeparators(QStringLiteral("."), QStringLiteral(","));
        db = std::make_unique<TempDatabase>(QStringLiteral("budgetcards"));
        // localTime() gives seconds while the clock takes milliseconds, hence the factor of 1000.
        clock = std::make_unique<FakeClock>(localTime(2024, 5, 20) * 1000);
    }
    void cleanup()
    {
        // The widgets go first, while the managers, the clock and the database they may use still
        // exist.
        nav.reset();
        AccountManager::instance().resetForTest();
        BookManager::instance().init();
        clock.reset();
        db.reset();
    }

    // Once the category limits add up to the total limit, only the spending in those categories
    // counts. With limits 1000 and 600 the whole 300 counts; with 1000 and 1000 just the
    // categories' 200 does.
    void usedAmountOfTheTotal_data()
    {
        QTest::addColumn<double>("limit");
        QTest::addColumn<double>("cateLimit");
        QTest::addColumn<double>("used");
        QTest::addColumn<double>("cateUsed");
        QTest::addColumn<double>("expected");
        QTest::newRow("limit above the categories: whole book") << 1000.0 << 600.0 << 300.0 << 200.0 << 300.0;
        QTest::newRow("categories cover the limit: their use") << 1000.0 << 1000.0 << 300.0 << 200.0 << 200.0;
        QTest::newRow("no category budgets") << 1000.0 << 0.0 << 450.0 << 0.0 << 450.0;
    }
    void usedAmountOfTheTotal()
    {
        QFETCH(double, limit);
        QFETCH(double, cateLimit);
        QFETCH(double, used);
        QFETCH(double, cateUsed);
        QFETCH(double, expected);
        // The category sums are set by hand, so this tests the choice in usedOfTotal() without
        // depending on how BudgetSetV2 adds them up.
        UserBudget total = cardTotal(limit, used);
        total.totalCateLimit = cateLimit;
        total.totalCateUsed = cateUsed;
        QCOMPARE(HomeBudgetFigures::usedOfTotal(total), expected);
    }

    // The category limits 600 + 400 reach the total of 1000, so the use is 100 + 200 = 300 and not
    // 700. That leaves 700 and a ratio of 0.7; counting the whole book would give 300 and 0.3.
    void categoriesCoveringTheTotalCountOnlyTheirUse()
    {
        // Whole-book spending 700, of which 300 in budgeted categories.
        const BudgetSetV2 set = cardSet(
            {cardTotal(1000, 700), cardCategoryBudget(11, 600, 100), cardCategoryBudget(12, 400, 200)});
        // April is shown while today is in May, so no daily average is appended and the text ends
        // with the amount.
        const auto phone =
            HomeBudgetFigures::phone(set, DateFilter::create(2024, 4), std::nullopt, localTime(2024, 5, 20));
        QCOMPARE(phone.ratio, 0.7);
        QCOMPARE(phone.leftText, S::budget_money_left() + ": " + formatMoney(700));
    }

    // Within the budget the ratio is what is left over the limit; beyond it, it is what was used
    // over the limit. The average divides what is left by the days remaining, today included, and
    // is given only while today lies in the shown period.
    void phoneFigures_data()
    {
        QTest::addColumn<double>("limit"); // below 0: no total budget
        QTest::addColumn<double>("used");
        QTest::addColumn<int>("homeMonth");
        QTest::addColumn<QString>("range");
        QTest::addColumn<qint64>("now");
        QTest::addColumn<QString>("left");
        QTest::addColumn<double>("ratio");
        QTest::addColumn<bool>("full");
        QTest::addColumn<double>("average"); // below 0: none shown

        // The labels come from the translations, so the expected texts follow whatever language
        // the test runs in.
        const QString avg = QStringLiteral(" | ") + S::budget_left_average() + ": ";
        const QString leftP = S::budget_money_left() + ": ";
        const QString over = S::budget_money_overflow() + ": ";
        // 1050 used of 1000 is 50 over, and the ratio is 1050 / 1000 = 1.05. The average stops at
        // 0 and does not go negative.
        QTest::newRow("over budget by 50") << 1000.0 << 1050.0 << 5 << QString() << localTime(2024, 5, 20)
                                           << over + "50.00" + avg + "0.00" << 1.05 << true << 0.0;
        QTest::newRow("no total budget") << -1.0 << 0.0 << 5 << QString() << localTime(2024, 5, 20)
                                         << S::budget_not_set() << 0.0 << false << -1.0;
        // On 31 May one day is left, so the whole 900 - 100 = 800 is the average for that day.
        QTest::newRow("last day of the period")
            << 900.0 << 100.0 << 5 << QString() << localTime(2024, 5, 31) << leftP + "800.00" + avg + "800.00"
            << (800.0 / 900.0) << false << 800.0;
        // A book month from the 10th runs from 10 May to 9 June. On 5 June five days remain, the
        // 5th to the 9th, so 500 / 5 = 100, although the calendar already says June.
        QTest::newRow("book month from the 10th, today 5 June")
            << 500.0 << 0.0 << 5 << "m10" << localTime(2024, 6, 5) << leftP + "500.00" + avg + "100.00" << 1.0
            << false << 100.0;
        QTest::newRow("past month: no average") << 500.0 << 100.0 << 4 << QString() << localTime(2024, 5, 20)
                                                << leftP + "400.00" << 0.8 << false << -1.0;
        QTest::newRow("future month: no average") << 500.0 << 0.0 << 6 << QString() << localTime(2024, 5, 20)
                                                  << leftP + "500.00" << 1.0 << false << -1.0;
        // A limit of 0 must not be divided by: the ratio is 0, and no average is shown even though
        // the period is current.
        QTest::newRow("zero limit") << 0.0 << 0.0 << 5 << QString() << localTime(2024, 5, 20)
                                    << leftP + "0.00" << 0.0 << false << -1.0;
        // Using exactly the limit is not over budget: nothing is left, the bar is not full, and
        // the average is a real 0.00, not a missing one.
        QTest::newRow("exactly used up") << 300.0 << 300.0 << 5 << QString() << localTime(2024, 5, 20)
                                         << leftP + "0.00" + avg + "0.00" << 0.0 << false << 0.0;
    }
    void phoneFigures()
    {
        QFETCH(double, limit);
        QFETCH(double, used);
        QFETCH(int, homeMonth);
        QFETCH(QString, range);
        QFETCH(qint64, now);
        QFETCH(QString, left);
        QFETCH(double, ratio);
        QFETCH(bool, full);
        QFETCH(double, average);
        const DateFilter month = DateFilter::create(2024, homeMonth);
        // A negative limit stands for no total budget, so the set is built from an empty list and
        // not from a budget with a negative amount.
        const BudgetSetV2 set = limit < 0 ? cardSet({}, month) : cardSet({cardTotal(limit, used)}, month);
        // An empty range becomes no config at all, which means calendar months.
        const std::optional<BookConfig> config =
            range.isEmpty() ? std::nullopt : std::optional<BookConfig>(BookConfig(range));
        const auto figures = HomeBudgetFigures::phone(set, month, config, now);
        QCOMPARE(figures.leftText, left);
        QCOMPARE(figures.ratio, ratio);
        QCOMPARE(figures.full(), full);
        // progress() is held at 1.0 when over budget, while ratio keeps the true value, 1.05 in
        // the first row.
        QCOMPARE(figures.progress(), full ? 1.0 : ratio);
        // A missing average is an empty optional, which is different from 0: the past month
        // expects none, the used-up month expects 0.
        if (average < 0)
            QVERIFY(!figures.dailyAverage);
        else
            QCOMPARE(figures.dailyAverage, std::optional<double>(average));
        const QString right =
            limit < 0 ? S::budget_not_set() : S::budget_total_prefix() + ": " + formatMoney(limit);
        QCOMPARE(figures.rightText, right);
        // The spoken label leaves the average out.
        QCOMPARE(figures.accessibleText(), S::budget_total() + " " + figures.leftTextPlain + "  " + right);
        QVERIFY(!figures.leftTextPlain.contains(S::budget_left_average()));
    }

    // The desktop average leaves today's spending out: what was left before today is divided by
    // the days from today to the end of the month. The today ring then sets today's spending
    // against that average.
    void desktopFigures_data()
    {
        QTest::addColumn<double>("limit");
        QTest::addColumn<double>("usedBeforeToday");
        QTest::addColumn<double>("todaySpend");
        QTest::addColumn<QDate>("today");
        QTest::addColumn<int>("homeMonth");
        QTest::addColumn<bool>("currentMonth");
        QTest::addColumn<double>("average");
        QTest::addColumn<QString>("todayLeft"); // amount the today ring shows
        // 3000 over the 30 days of June gives 100 a day, and today's 100 uses it up, so the ring
        // shows 0.00.
        QTest::newRow("first day, only today's spending")
            << 3000.0 << 0.0 << 100.0 << QDate(2024, 6, 1) << 6 << true << 100.0 << "0.00";
        // 3100 - 600 leaves 2500 for the 12 days from the 20th to the 31st, about 208.33 a day.
        // After today's 100, 108.33 remains.
        QTest::newRow("mid month") << 3100.0 << 600.0 << 100.0 << QDate(2024, 5, 20) << 5 << true
                                   << 208.33333333 << "108.33";
        // 800 spent against 500 would make the average negative; it is held at 0.
        QTest::newRow("over the month before today")
            << 500.0 << 800.0 << 0.0 << QDate(2024, 5, 20) << 5 << true << 0.0 << "0.00";
        // Home shows May while today is in June. The amount in this row is not compared, because
        // the ring is checked for the current month only.
        QTest::newRow("not the calendar month")
            << 3000.0 << 100.0 << 0.0 << QDate(2024, 6, 5) << 5 << false << 0.0 << "0.00";
    }
    void desktopFigures()
    {
        QFETCH(double, limit);
        QFETCH(double, usedBeforeToday);
        QFETCH(double, todaySpend);
        QFETCH(QDate, today);
        QFETCH(int, homeMonth);
        QFETCH(bool, currentMonth);
        QFETCH(double, average);
        QFETCH(QString, todayLeft);
        const DateFilter month = DateFilter::create(2024, homeMonth);
        HomePageDataList data(month);
        QList<Bill> bills;
        if (todaySpend > 0)
            bills.append(
                makeBill(1, Bill::kSpend, todaySpend, QDateTime(today, QTime(9, 0)).toSecsSinceEpoch()));
        // A bill of 1 from 40 days earlier falls outside the shown month in each row. It must not
        // find its way into today's spending.
        bills.append(
            makeBill(2, Bill::kSpend, 1, QDateTime(today.addDays(-40), QTime(9, 0)).toSecsSinceEpoch()));
        data.refresh(bills, month);
        // The budget's use includes today, so desktop() has to take today's spending off again for
        // the average: 700 used with 100 today means 600 before.
        const double used = usedBeforeToday + todaySpend;
        const auto figures =
            HomeBudgetFigures::desktop(cardSet({cardTotal(limit, used)}, month), month, &data, today);
        QCOMPARE(figures.limit, limit);
        QCOMPARE(figures.used, used);
        QCOMPARE(figures.currentMonth, currentMonth);
        QCOMPARE(figures.dailyAverage, average);
        if (currentMonth) {
            QCOMPARE(figures.todaySpend, todaySpend);
            const auto ring = HomeBudgetFigures::ring(figures.todaySpend, figures.dailyAverage);
            // The sign is dropped because the ring shows an overrun as a positive amount too.
            QCOMPARE(formatMoney(std::abs(ring.remaining)), todayLeft);
        }
    }

    // A month without any total budget, and with a null list of home data, has to give zeros and
    // not fail.
    void desktopWithoutTotalShowsZeroOfZero()
    {
        const auto figures =
            HomeBudgetFigures::desktop(cardSet({}), DateFilter::create(2024, 5), nullptr, QDate(2024, 5, 20));
        QCOMPARE(figures.limit, 0.0);
        QCOMPARE(figures.used, 0.0);
        QCOMPARE(figures.dailyAverage, 0.0);
    }

    // Progress is the share still left, 20 of 100 giving 0.2, and it stays at 1.0 once the limit
    // is passed. An overrun is shown as a positive amount, with the label telling the two cases
    // apart. Whole amounts lose their cents, yet zero is written "0.00".
    void ring_data()
    {
        QTest::addColumn<double>("used");
        QTest::addColumn<double>("limit");
        QTest::addColumn<bool>("full");
        QTest::addColumn<double>("progress");
        QTest::addColumn<QString>("amount");
        QTest::newRow("a fifth left") << 80.0 << 100.0 << false << 0.2 << "20";
        QTest::newRow("over by 20") << 120.0 << 100.0 << true << 1.0 << "20";
        QTest::newRow("exactly used") << 100.0 << 100.0 << false << 0.0 << "0.00";
        QTest::newRow("no limit") << 0.0 << 0.0 << false << 0.0 << "0.00";
        QTest::newRow("cents kept") << 10.5 << 100.0 << false << 0.895 << "89.50";
    }
    void ring()
    {
        QFETCH(double, used);
        QFETCH(double, limit);
        QFETCH(bool, full);
        QFETCH(double, progress);
        QFETCH(QString, amount);
        BudgetCircleProgressWidget widget(used, limit, 96, 12, QString(), QString());
        QCOMPARE(widget.isFull(), full);
        QCOMPARE(widget.progress(), progress);
        QCOMPARE(widget.amountText(), amount);
        QCOMPARE(widget.label(), full ? S::budget_money_overflow() : S::budget_money_left());
        QCOMPARE(widget.diameter(), 96);
        // The ring's rectangle fills the whole 96 by 96 square, with no margin around it.
        QCOMPARE(widget.ringRect(), QRectF(0, 0, 96, 96));
    }

    void phoneCardShowsTheStoredBudgetAndOpensTheBudgetPage()
    {
        signInWithBudget(21, 1000, DateFilter::create(2024, 5));
        // The bill carries the signed-in user and the current book, and it is saved before the
        // card exists, so the card's first load counts it: 1050 of 1000 is 50 over.
        Bill spend = makeBill(1, Bill::kSpend, 1050, localTime(2024, 5, 3));
        spend.userid = kCardUid;
        spend.bookId = 21;
        QVERIFY(BillDao().saveAll({spend}).ok());
        auto* card = hostCard<BudgetEntryForMobile>();
        // content() is null until the load has finished, so the figures below are read only after
        // this wait.
        QTRY_VERIFY(card->content());
        QCOMPARE(card->figures().leftTextPlain, S::budget_money_overflow() + S::common_colon() + "50.00");
        auto* bar = card->findChild<BudgetProgressBar*>();
        QVERIFY(bar);
        // The true ratio is 1.05, but the bar is filled no further than 1.0.
        QCOMPARE(bar->progress(), 1.0);
        QCOMPARE(bar->color(), getBillColor(0));
        QVERIFY(card->sizeHint().height() > BudgetEntryForMobile::kTopMargin);
        QVERIFY(card->maximumHeight() > 0);
        // The card speaks for itself as a whole, and its content is left out of the accessibility
        // tree so that a screen reader does not read the same amounts twice.
        QCOMPARE(card->accessibleName(), card->figures().accessibleText());
        QVERIFY(isSemanticsExcluded(card->content()));

        // Outside a layout the card keeps the height it was given, so it is brought to its own
        // hint before the click at (20, 40).
        card->resize(400, card->sizeHint().height());
        QTest::mouseClick(card, Qt::LeftButton, {}, QPoint(20, 40));
        QCOMPARE(NamedPages::opened().size(), 1);
        QCOMPARE(NamedPages::opened().first().name, QString(PageNames::kBudgetManage));
        // The argument travels as a QVariant. Had it been stored as another type, value() would
        // return a default filter and the year and month checks would fail.
        const auto filter = NamedPages::opened().first().args.value("filter").value<DateFilter>();
        QCOMPARE(filter.year, 2024);
        QCOMPARE(filter.month, 5);
    }

    void hidingThePhoneCardTurnsItOffForTheCurrentBookOnly()
    {
        ToastRecorder toasts;
        signInWithBudget(21, 1000, DateFilter::create(2024, 5));
        auto* card = hostCard<BudgetEntryForMobile>();
        QTRY_VERIFY(card->content());
        card->hideModule();
        QVERIFY(!HomeState::instance().homeBudgetEnable());
        // The default passed here is true, so reading false proves that the switch was really
        // written under book 21's key. Book 22 has no entry and still counts as enabled.
        QVERIFY(!KV::getUserBool(QStringLiteral("budget_main_entry_21"), true));
        QVERIFY(!HomeState::enableBudgetEntry(21));
        QVERIFY(HomeState::enableBudgetEntry(22));
        QCOMPARE(toasts.texts(), QStringList{S::budget_entry_hidden_hint()});
        // The switch reloads, which clears the card.
        QTRY_VERIFY(!HomeState::instance().homeBudgetData());
        QTRY_VERIFY(!card->content());
        // With a maximum height of 0 the empty card takes up no room on the home page.
        QCOMPARE(card->maximumHeight(), 0);
        // HomeState lives on after this test, so the switch is turned back on for the next one.
        HomeState::instance().setHomeBudgetEnable(true);
    }

    // With no budget the daily average is 0, so any spending today could look like an overrun. The
    // card must say that no budget is set and show neither an amount nor a today ring.
    void desktopCardWithoutBudgetIsNotOverBudget()
    {
        // A book without any budget, with spending today.
        clock->setNowMs(localTime(2024, 5, 20) * 1000);
        QVERIFY(AccountManager::instance().onPreLogin(User(kCardUid), QStringLiteral("tok")));
        BookManager::instance().init();
        QVERIFY(BookManager::instance().switchBook(cardBook(21), false));
        const DateFilter month = DateFilter::create(2024, 5);
        HomeState::instance().setHomeMonth(month);
        HomeState::instance().setHomeBudgetEnable(true);
        // A fresh stamp makes the month count as up to date, so the card does not ask the server.
        recordExpire(HomeBudgetLoader::homeBudgetRefreshKey(month, BookManager::instance().currentBook()));
        Bill spend = makeBill(1, Bill::kSpend, 35.5, localTime(2024, 5, 20));
        spend.userid = kCardUid;
        spend.bookId = 21;
        QVERIFY(BillDao().saveAll({spend}).ok());
        auto data = std::make_shared<HomePageDataList>(month);
        data->refresh({spend}, month);
        auto* card = hostCard<HomeBudgetWidgetPC>(800);
        // Set after the card is hosted, so today's 35.5 has to reach a card that already exists.
        HomeState::instance().setHomeData(data);
        QTRY_VERIFY(card->content());
        QCOMPARE(card->figures().todaySpend, 35.5);
        QVERIFY(!card->figures().hasBudget);
        QVERIFY(!card->findChild<QWidget*>("HomeBudgetTodayRing"));
        const auto rings = card->findChildren<BudgetCircleProgressWidget*>();
        QCOMPARE(rings.size(), 1);
        QCOMPARE(rings.first()->label(), S::budget_not_set());
        QVERIFY(!rings.first()->isAmountShown());
        QVERIFY(!rings.first()->isFull());
        // Looks through every label in the card, so an overrun text outside the rings would be
        // caught as well.
        for (QLabel* label : card->findChildren<QLabel*>()) {
            QVERIFY2(label->text() != S::budget_today_overflow() &&
                         label->text() != S::budget_month_overflow(),
                     qPrintable(label->text()));
        }
        // Clears the shared home data so that later tests do not start with this bill.
        HomeState::instance().setHomeData(nullptr);
    }

    void desktopCardTakesASavedBillInTheRingsShown()
    {
        clock->setNowMs(localTime(2024, 5, 20) * 1000);
        signInWithBudget(21, 3100, DateFilter::create(2024, 5));
        auto* card = hostCard<HomeBudgetWidgetPC>(800);
        QTRY_VERIFY(card->content());
        // A QPointer turns null when its widget is deleted, which lets the test tell a card
        // updated in place from one built anew.
        const QPointer<QWidget> content = card->content();
        auto* month = card->findChild<QWidget*>("HomeBudgetMonthRing")->findChild<BudgetCircleProgressWidget*>();
        QVERIFY(month);
        QCOMPARE(card->figures().used, 0.0);

        // A bill saved today: the same card shows the new spending at once.
        Bill spend = makeBill(1, Bill::kSpend, 100, localTime(2024, 5, 20));
        spend.userid = kCardUid;
        spend.bookId = 21;
        QVERIFY(BillDao().saveAll({spend}).ok());
        // Saving through the DAO is followed by an explicit bump, which tells the card to load its
        // figures again.
        HomeState::instance().bumpHomeBudgetRefresh();
        QTRY_COMPARE(card->figures().used, 100.0);
        // Same content and same ring widget as before: new spending changes the values without
        // replacing the widgets.
        QCOMPARE(card->content(), content.data());
        QCOMPARE(card->findChild<QWidget*>("HomeBudgetMonthRing")->findChild<BudgetCircleProgressWidget*>(), month);
        // 100 of 3100 leaves 3000, a ratio of about 0.968.
        QCOMPARE(month->amountText(), HomeBudgetFigures::ring(100, 3100).amountText());
        QCOMPARE(month->progress(), HomeBudgetFigures::ring(100, 3100).ratio);

        // Another month has no today's ring: the card is built anew.
        recordExpire(HomeBudgetLoader::homeBudgetRefreshKey(DateFilter::create(2024, 4),
                                                            BookManager::instance().currentBook()));
        // April's stamp is recorded just above, before the switch, because the switch itself
        // starts the load. May's stamp does not cover April, as the month is part of the key.
        HomeState::instance().setHomeMonth(DateFilter::create(2024, 4));
        QTRY_VERIFY(card->content() && !card->figures().currentMonth);
        // The old content has been deleted, so the pointer kept from before the switch has become
        // null.
        QVERIFY(content.isNull());
        QVERIFY(!card->findChild<QWidget*>("HomeBudgetTodayRing"));
    }

    void desktopCardRingsAndGear()
    {
        clock->setNowMs(localTime(2024, 5, 20) * 1000);
        signInWithBudget(21, 3100, DateFilter::create(2024, 5));
        auto* card = hostCard<HomeBudgetWidgetPC>(800);
        QTRY_VERIFY(card->content());
        QVERIFY(card->figures().currentMonth);
        QVERIFY(card->findChild<QWidget*>("HomeBudgetTodayRing"));
        QVERIFY(card->findChild<QWidget*>("HomeBudgetMonthRing"));
        auto rings = card->findChildren<BudgetCircleProgressWidget*>();
        // One ring for today and one for the month; the today ring exists only while the current
        // month is shown.
        QCOMPARE(rings.size(), 2);

        auto* gear = card->findChild<QToolButton*>("HomeBudgetSettings");
        QVERIFY(gear);
        // Starts from another section, so that the change to "budgets" can only come from the
        // click. The key is shared state and is set back afterwards.
        HomeState::instance().setNavKey(QStringLiteral("bills"));
        gear->click();
        QCOMPARE(HomeState::instance().navKey(), QStringLiteral("budgets"));
        HomeState::instance().setNavKey(QStringLiteral("bills"));

        // Another month: only the month ring.
        recordExpire(HomeBudgetLoader::homeBudgetRefreshKey(DateFilter::create(2024, 4),
                                                            BookManager::instance().currentBook()));
        HomeState::instance().setHomeMonth(DateFilter::create(2024, 4));
        QTRY_VERIFY(card->content() && !card->figures().currentMonth);
        QVERIFY(!card->findChild<QWidget*>("HomeBudgetTodayRing"));
        QCOMPARE(card->findChildren<BudgetCircleProgressWidget*>().size(), 1);
    }

    /// A card built before a change of theme takes the new theme's colours.
    void desktopCardFollowsAThemeChange()
    {
        // Applying a theme changes the whole application, so its palette, font and style sheet are
        // kept here and restored at the end for the tests that follow.
        const QPalette appPalette = QApplication::palette();
        const QFont appFont = QApplication::font();
        const QString appStyleSheet = qApp->styleSheet();
        const ThemeData light = AppTheme::build(false);
        const ThemeData dark = AppTheme::build(true);
        ThemeHelper::applyTheme(light);
        clock->setNowMs(localTime(2024, 5, 20) * 1000);
        signInWithBudget(21, 3100, DateFilter::create(2024, 5));
        auto* card = hostCard<HomeBudgetWidgetPC>(800);
        QTRY_VERIFY(card->content());
        // The gear is looked up on every call, because a theme change may replace the button and
        // an old pointer would dangle. With no gear it gives an invalid colour, which matches
        // neither theme.
        const auto gearText = [card] {
            auto* gear = card->findChild<QToolButton*>("HomeBudgetSettings");
            return gear ? gear->palette().color(QPalette::ButtonText) : QColor();
        };
        QCOMPARE(gearText(), light.hintColor);
        // If both themes had the same hint colour, the check after the switch would pass without
        // anything having changed.
        QVERIFY(light.hintColor != dark.hintColor);
        ThemeHelper::applyTheme(dark);
        QTRY_COMPARE(gearText(), dark.hintColor);
        QVERIFY(card->findChild<QWidget*>("HomeBudgetTodayRing"));
        ThemeHelper::applyTheme(light);
        QApplication::setPalette(appPalette);
        QApplication::setFont(appFont);
        qApp->setStyleSheet(appStyleSheet);
    }
};

ZV_TEST_MAIN(TestHomeBudgetCards)
#include "tst_home_budget_cards.moc"
