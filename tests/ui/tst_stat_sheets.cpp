/*
 * Tests the sheets that open from the statistics page: bills by category, member, day and asset,
 * and the list of sub-categories. Most cases save bills to a temporary database, open a sheet
 * through open(), which waits for loading to end, and then compare the listed ids, the title and
 * the header actions. The clock stands in December 2026 while the bills lie around November, so
 * the month asked for is already over. The sub-category case needs no stored data, since its list
 * comes from a stat built in memory. The user hook returns the owner of the default bills.
 */
#include "core/core_hooks.h"
#include "core/event_bus.h"
#include "db/bill_dao.h"
#include "db/category_dao.h"
#include "core/format_money.h"
#include "i18n/app_locale.h"
#include "i18n/s.h"
#include "support/bill_builder.h"
#include "support/fake_clock.h"
#include "support/temp_database.h"
#include "support/test_main.h"
#include "ui/kit/page_navigator.h"
#include "ui/kit/sheet/list_sheet_action_button.h"
#include "ui/kit/show_sheet.h"
#include "ui/namedpages/named_pages.h"
#include "ui/kit/sheet/sheet_title_widget.h"
#include "ui/statistics/sheets/asset_init_value_widget.h"
#include "ui/statistics/sheets/bill_list_by_asset.h"
#include "ui/statistics/sheets/bill_list_by_category_sheet.h"
#include "ui/statistics/sheets/bill_list_by_day.h"
#include "ui/statistics/sheets/bill_list_by_member_sheet.h"
#include "ui/statistics/sheets/sub_cate_stat_list_sheet.h"

#include <QLabel>
#include <QTest>

using namespace zv;
using namespace zv::test;

namespace {

// Bills, books, categories and the user hook share these ids. A case that wants a bill left out
// changes a single one of them, such as the user to kOther.
const QString kMe = QStringLiteral("10086");
const QString kOther = QStringLiteral("20002");
constexpr qint64 kBook = 7;
constexpr qint64 kFood = 300;
constexpr qint64 kAccount = 55;

// Gives a synced bill of kMe in kBook under kFood; cases then override only the field they are
// about.
Bill bill(qint64 id, double money, qint64 time, const QString& user = kMe, int type = Bill::kSpend)
{
    Bill b = makeBill(id, type, money, time);
    b.userid = user;
    b.bookId = kBook;
    b.cateid = kFood;
    b.status = Bill::kStatusSynced;
    return b;
}

void save(const QList<Bill>& bills)
{
    // A failed QVERIFY returns from this helper alone. The failure is recorded, but the calling
    // case runs on.
    QVERIFY(BillDao().saveAll(bills).ok());
}

// Bill i costs 10 * i and falls on day i, so n must stay within the 30 days of November. For n = 3
// the amounts are 10, 20 and 30 on the 1st, 2nd and 3rd.
QList<Bill> bills(int n)
{
    QList<Bill> list;
    for (int i = 1; i <= n; ++i)
        list << bill(i, 10 * i, localTime(2026, 11, i));
    return list;
}

Category food()
{
    Category c(QStringLiteral("Food"), Category::kTypeSpend);
    c.id = kFood;
    c.bookId = kBook;
    c.userid = kMe;
    return c;
}

// Gives an empty text when the sheet uses another kind of header, so a comparison fails instead of
// crashing.
QString headerTitle(const AbsListSheetWidget& sheet)
{
    auto* header = qobject_cast<SheetTitleWidget*>(sheet.header());
    return header ? header->titleLabel()->text() : QString();
}

// Keeps the order of the buttons, and an action without text adds an empty entry, so positions in
// the list match the header.
QStringList actionTexts(const AbsListSheetWidget& sheet)
{
    QStringList texts;
    if (auto* header = qobject_cast<SheetTitleWidget*>(sheet.header())) {
        for (ListSheetActionButton* b : header->actionButtons())
            texts << b->item().text.value_or(QString());
    }
    return texts;
}

// Creates the page, shows it and returns it ready to inspect. The caller owns the sheet, which is
// deleted at the end of the case.
template <class Sheet, class... Args> std::unique_ptr<Sheet> open(Args&&... args)
{
    std::unique_ptr<Sheet> sheet(BasePage::create<Sheet>(std::forward<Args>(args)...));
    sheet->resize(500, 700);
    sheet->show();
    // Waiting runs the event loop, which lets loading finish. A timeout only warns, because
    // QVERIFY contains a plain return and cannot be used in a function that returns a value.
    if (!QTest::qWaitFor([&] { return !sheet->isLoading(); }))
        qWarning("the sheet kept loading");
    return sheet;
}

// Takes the category's own amount and its whole spending separately, because the sub-category
// sheet has to tell them apart: a parent may hold 10 itself and 55 with its children.
CategoryStat catStat(qint64 id, const QString& name, double self, double spend)
{
    Category c(name, Category::kTypeSpend);
    c.id = id;
    CategoryStat stat(std::make_shared<const Category>(c));
    stat.selfValue = self;
    stat.stat.addPureSpend(spend);
    return stat;
}

} // namespace

class TestStatSheets : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Runs ahead of the data functions too, which already use the translated texts to build their
    // expected titles.
    void initTestCase() { S::load(AppLocale(QStringLiteral("en"))); }
    void init()
    {
        m_clock = std::make_unique<FakeClock>();
        m_clock->setNow(QDateTime(QDate(2026, 12, 14), QTime(10, 0)));
        m_db = std::make_unique<TempDatabase>();
        CoreHooks::userId = [] { return kMe; };
    }
    void cleanup()
    {
        // The bus is shared by all cases, so subscriptions left behind would reach into the next
        // one.
        EventBus::eventBus().clear();
        CoreHooks::userId = [] { return QString(); };
        m_db.reset();
        m_clock.reset();
    }

    void categoryTitleCountsFromSixAndSortsFromFive_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QStringList>("actions");
        // The count stands in fullwidth brackets, written as code points to keep the source plain
        // ASCII.
        const QString full = S::bill_list_title() + QChar(0xFF08) + QStringLiteral("6") + QChar(0xFF09);
        QTest::newRow("four") << 4 << S::bill_list_title() << QStringList{S::stat_title()};
        // Five bills is where the two limits part: the sort action is already there, but the title
        // has no count yet.
        QTest::newRow("five") << 5 << S::bill_list_title() << QStringList{S::time(), S::stat_title()};
        QTest::newRow("six") << 6 << full << QStringList{S::time(), S::stat_title()};
    }
    void categoryTitleCountsFromSixAndSortsFromFive()
    {
        QFETCH(int, count);
        save(bills(count));
        auto sheet = open<BillListByCategorySheet>(S::bill_list_title(), DateFilter::create(2026, 11),
                                                   std::nullopt, food(), false);
        QCOMPARE(int(sheet->items().size()), count);
        QTEST(headerTitle(*sheet), "title");
        QTEST(actionTexts(*sheet), "actions");
    }

    void statisticsActionClosesTheSheetAndOpensThePage()
    {
        PageNavigator navigator(new QWidget);
        navigator.resize(1280, 800);
        navigator.show();
        // Empties the record of opened pages, so the size check below counts only what the click
        // opens.
        NamedPages::clearOpened();
        openSheet(&navigator, [](QWidget*) {
            return BasePage::create<BillListByCategorySheet>(
                S::bill_list_title(), DateFilter::create(2026, 11), std::nullopt, food(), false);
        });
        auto* sheet = navigator.window()->findChild<BillListByCategorySheet*>();
        QVERIFY(sheet);
        QVERIFY(QTest::qWaitFor([&] { return !sheet->isLoading(); }));
        auto* header = qobject_cast<SheetTitleWidget*>(sheet->header());
        QVERIFY(header);
        // The statistics action is the last one whether or not a sort action precedes it. No bills
        // are saved here, so this also shows that it works on an empty sheet.
        header->actionButtons().last()->click();
        QCOMPARE(NamedPages::opened().size(), 1);
        QCOMPARE(NamedPages::opened().first().name, QString(PageNames::kSingleStat));
        // The category travels as a variant among the page arguments; its id is enough to show
        // that the right one was passed.
        QCOMPARE(NamedPages::opened().first().args.value(QStringLiteral("category")).value<Category>().id,
                 std::optional<qint64>(kFood));
        // The sheet need not be gone when click() returns, so this keeps running the event loop
        // until it can no longer be found.
        QTRY_VERIFY(!navigator.window()->findChild<BillListByCategorySheet*>());
        NamedPages::reset();
    }

    void categorySheetWithSubCategoriesAndOtherBooks()
    {
        Category sub(QStringLiteral("Snacks"), Category::kTypeSpend);
        sub.id = 301;
        // The parent id and the level make this a child of Food; the sheet finds it through the
        // stored categories, so both are saved first.
        sub.parentid = kFood;
        sub.level = 2;
        sub.bookId = kBook;
        sub.userid = kMe;
        Category parent = food();
        QVERIFY(CategoryDao().insertOrReplace(parent).ok());
        QVERIFY(CategoryDao().insertOrReplace(sub).ok());
        Bill onSub = bill(2, 5, localTime(2026, 11, 3));
        onSub.cateid = 301;
        Bill otherBook = bill(3, 5, localTime(2026, 11, 4));
        // Same category id and month, but another book. It must stay out of both lists, because
        // food() belongs to kBook.
        otherBook.bookId = 8;
        save({bill(1, 5, localTime(2026, 11, 2)), onSub, otherBook});
        auto with = open<BillListByCategorySheet>(S::bill_list_title(), DateFilter::create(2026, 11),
                                                  std::nullopt, food(), true);
        // With sub-categories the bill on Snacks joins in, newest first: 3 November before 2
        // November.
        QCOMPARE(idsOf(with->items()), (QList<qint64>{2, 1}));
        auto without = open<BillListByCategorySheet>(S::bill_list_title(), DateFilter::create(2026, 11),
                                                     std::nullopt, food(), false);
        QCOMPARE(idsOf(without->items()), (QList<qint64>{1}));
        // A category without an id finds nothing.
        auto none = open<BillListByCategorySheet>(S::bill_list_title(), DateFilter::create(2026, 11),
                                                  std::nullopt, Category(QStringLiteral("?"), 0), false);
        QVERIFY(none->items().isEmpty());
        QCOMPARE(BillListByCategorySheet::titleFor(food()), QStringLiteral("Food"));
        QCOMPARE(BillListByCategorySheet::titleFor(Category()), S::bill_list_title());
    }

    void memberSheetCountsFromFiveAndSortsBackToNewestFirst()
    {
        // Two equal amounts: by amount they stay newest first.
        QList<Bill> list{bill(1, 30, localTime(2026, 11, 1)), bill(2, 50, localTime(2026, 11, 2)),
                         bill(3, 30, localTime(2026, 11, 3)), bill(4, 10, localTime(2026, 11, 4)),
                         bill(5, 20, localTime(2026, 11, 5)), bill(6, 99, localTime(2026, 11, 6), kOther)};
        save(list);
        // Bill 6 is in the same book and month but belongs to kOther, so the sheet lists five of
        // the six.
        BookFilter books(Book(kBook, kMe));
        auto sheet = open<BillListByMemberSheet>(QStringLiteral("Me") + S::member_stat_list_prefix(),
                                                 DateFilter::create(2026, 11), books,
                                                 BookMember(kBook, kMe, QStringLiteral("Me")));
        QCOMPARE(idsOf(sheet->items()), (QList<qint64>{5, 4, 3, 2, 1}));
        // This sheet counts from five bills on, whereas the category sheet starts at six.
        QCOMPARE(headerTitle(*sheet), QStringLiteral("Me") + S::member_stat_list_prefix() + QChar(0xFF08) +
                                          QStringLiteral("5") + QChar(0xFF09));
        QCOMPARE(actionTexts(*sheet), (QStringList{S::time(), S::stat_title()}));
        // Each call switches between the two orders. By amount the list runs 50, 30, 30, 20, 10,
        // which gives ids 2, 3, 1, 5, 4, and the action text changes from time to money with it.
        sheet->sort();
        QVERIFY(sheet->sortByMoney());
        QCOMPARE(idsOf(sheet->items()), (QList<qint64>{2, 3, 1, 5, 4}));
        QCOMPARE(actionTexts(*sheet), (QStringList{S::money(), S::stat_title()}));
        sheet->sort();
        QCOMPARE(idsOf(sheet->items()), (QList<qint64>{5, 4, 3, 2, 1}));
        // A reload keeps the chosen order.
        sheet->sort();
        // Loading ends later, so the rows are waited for before their order is compared.
        sheet->reload();
        QVERIFY(QTest::qWaitFor([&] { return sheet->items().size() == 5; }));
        QCOMPARE(idsOf(sheet->items()), (QList<qint64>{2, 3, 1, 5, 4}));
    }

    void daySheetTileCountsAndSortsFromFive()
    {
        // One bill for each of the first five days, so the sheet for the 3rd finds a single one.
        save(bills(5));
        DateFilter day;
        day.setSingleDayFilter(localTime(2026, 11, 3));
        BookFilter books(Book(kBook, kMe));
        auto one = open<BillListByDay>(S::bill_list_title(), day, books);
        QCOMPARE(one->titleLabel()->text(), S::bill_list_title());
        QVERIFY(!one->sortButton());
        // Adds four bills on the 3rd, at hours 14 to 17, which brings that day to five: enough for
        // both the count and the sort button.
        for (int i = 6; i <= 9; ++i)
            save({bill(i, 1, localTime(2026, 11, 3, 8 + i))});
        auto five = open<BillListByDay>(S::bill_list_title(), day, books);
        QCOMPARE(five->titleLabel()->text(),
                 S::bill_list_title() + QChar(0xFF08) + QStringLiteral("5") + QChar(0xFF09));
        QVERIFY(five->sortButton());
        // A font sized in points reports a pixel size of -1, so the check takes whichever unit was
        // used.
        QCOMPARE(five->titleLabel()->font().pixelSize() > 0 ? five->titleLabel()->font().pixelSize()
                                                            : five->titleLabel()->font().pointSize(),
                 BillListByDay::kTitleSize);
    }

    void subCategoriesListSelfAmongChildrenByAmount_data()
    {
        QTest::addColumn<double>("self");
        QTest::addColumn<QList<qint64>>("ids");
        QTest::addColumn<QList<double>>("amounts");
        // The parent's own 10 is listed as an entry under its own id 1, sorted between the
        // children with 40 and 5.
        QTest::newRow("self between") << 10.0 << QList<qint64>{2, 1, 3} << QList<double>{40, 10, 5};
        // With nothing booked on the parent itself, its entry is left out rather than shown as
        // zero.
        QTest::newRow("self above 0 only") << 0.0 << QList<qint64>{2, 3} << QList<double>{40, 5};
    }
    void subCategoriesListSelfAmongChildrenByAmount()
    {
        QFETCH(double, self);
        CategoryStat parent = catStat(1, QStringLiteral("Food"), self, 55);
        // Given in rising order, 5 before 40, so the expected result appears only if the sheet
        // really sorts.
        parent.subList = QList<CategoryStat>{catStat(3, QStringLiteral("Tea"), 0, 5),
                                             catStat(2, QStringLiteral("Meal"), 0, 40)};
        const QList<CategoryStat> items = SubCateStatListSheet::itemsOf(parent);
        QList<qint64> ids;
        QList<double> amounts;
        for (const CategoryStat& item : items) {
            ids << item.category->id.value_or(-1);
            // For the parent's entry this must yield its own 10, not the 55 that includes the
            // children.
            amounts << SubCateStatListSheet::amountOf(item);
        }
        QTEST(ids, "ids");
        QTEST(amounts, "amounts");
        QCOMPARE(SubCateStatListSheet::titleOf(parent), QStringLiteral("Food") + S::sub_cate_stat_suffix());
        // Not shown and not waited for: the items have to be there as soon as the page is created.
        std::unique_ptr<SubCateStatListSheet> sheet(
            BasePage::create<SubCateStatListSheet>(parent, 2, nullptr));
        QCOMPARE(sheet->items().size(), items.size());
        QCOMPARE(actionTexts(*sheet), QStringList{S::stat_title()});
    }

    void assetSheetFlowsAndInitialAmount_data()
    {
        QTest::addColumn<double>("init");
        QTest::addColumn<bool>("showInit");
        QTest::addColumn<double>("inflow");
        QTest::addColumn<double>("outflow");
        // The initial 1000 exists but is not asked for, so the flows come from the bills alone:
        // 300 in, 50 out.
        QTest::newRow("bills alone") << 1000.0 << false << 300.0 << 50.0;
        // A positive initial amount counts as inflow: 300 + 1000 = 1300. In the negative row
        // below, 50 + 200 = 250 goes to outflow and the inflow stays at 300.
        QTest::newRow("positive initial") << 1000.0 << true << 1300.0 << 50.0;
        // Money owed from the start leaves the account: its size is outflow.
        QTest::newRow("negative initial") << -200.0 << true << 300.0 << 250.0;
    }
    void assetSheetFlowsAndInitialAmount()
    {
        QFETCH(double, init);
        QFETCH(bool, showInit);
        Asset account;
        account.assetId = kAccount;
        account.name = QStringLiteral("Cash");
        // The account is created within the month on show, the month in which its initial amount
        // is counted.
        account.createtime = localTime(2026, 11, 1);
        // The extra part has to hold a value before the initial amount can be set through it.
        account.extra = AssetExtra();
        account.extra->initmoney = init;
        Bill in =
            bill(1, 300, QDateTime(QDate(2026, 11, 1), QTime(0, 0)).toSecsSinceEpoch(), kMe, Bill::kIncome);
        in.assetid = kAccount;
        Bill out = bill(2, 50, localTime(2026, 11, 20));
        out.assetid = kAccount;
        // One second before the month begins. Together with the income at midnight on the 1st, it
        // pins the lower bound of the month: inclusive, and exact to the second.
        Bill before = bill(3, 70, QDateTime(QDate(2026, 10, 31), QTime(23, 59, 59)).toSecsSinceEpoch());
        before.assetid = kAccount;
        save({in, out, before});
        auto sheet =
            open<BillListByAsset>(QStringLiteral("11/2026"), DateFilter::create(2026, 11), account, showInit);
        // The bill at the first second of the month is the month's.
        QCOMPARE(idsOf(sheet->items()), (QList<qint64>{2, 1}));
        // Computed from the bills the sheet lists, so the label below is checked against the same
        // sums and the same money format.
        const BillListByAsset::Flows flows = BillListByAsset::flowsOf(account, sheet->items(), showInit);
        QTEST(flows.inflow, "inflow");
        QTEST(flows.outflow, "outflow");
        QVERIFY(sheet->flowsLabel());
        QCOMPARE(sheet->flowsLabel()->text(), S::inflow() + QStringLiteral(":") + formatMoney(flows.inflow) +
                                                  QStringLiteral(", ") + S::outflow() + QStringLiteral(":") +
                                                  formatMoney(flows.outflow));
        // The row for the initial amount is part of the header only when it was asked for, even
        // though the account has such an amount in all three cases.
        QCOMPARE(bool(sheet->header()->findChild<AssetInitValueWidget*>()), showInit);
    }

private:
    // Both are created in init() and released in cleanup(), so no bills or clock settings pass
    // from one case to the next.
    std::unique_ptr<FakeClock> m_clock;
    std::unique_ptr<TempDatabase> m_db;
};

ZV_TEST_MAIN(TestStatSheets)
#include "tst_stat_sheets.moc"
