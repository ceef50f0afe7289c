/*
 * Tests the bill search page from its state and presenter up to what is painted and clicked,
 * against a temporary database and a fixed clock. init() builds fresh storage, accounts and
 * ledgers for each test; a test then saves bills, calls open() and drives the page through its
 * widgets or its SearchPageState. Searches answer later, so checks wait on isLoading() or use the
 * QTRY macros before they read the rows. The last tests leave the page out and run the result
 * rows, the list model and the background reader on their own.
 */
#include "core/event_bus.h"
#include "core/kv.h"
#include "core/zv_money_formatter.h"
#include "db/bill_dao.h"
#include "db/book_dao.h"
#include "db/category_dao.h"
#include "i18n/app_locale.h"
#include "i18n/s.h"
#include "net/account_manager.h"
#include "net/book_manager.h"
#include "support/bill_builder.h"
#include "support/fake_clock.h"
#include "support/temp_database.h"
#include "support/test_environment.h"
#include "support/test_main.h"
#include "support/toast_recorder.h"
#include "db/bill_search_rows.h"
#include "ui/book/choose_book_sheet.h"
#include "ui/kit/activity_indicator.h"
#include "ui/kit/input/search_widget_in_list.h"
#include "ui/kit/page_navigator.h"
#include "ui/kit/picker/cupertino_date_picker.h"
#include "ui/kit/sheet/list_sheet_action_button.h"
#include "ui/kit/sheet/sheet_title_widget.h"
#include "ui/kit/zv_app_bar.h"
#include "ui/bill/list/bill_list_stat_summary_widget.h"
#include "ui/search/date_filter_panel.h"
#include "ui/search/filter_date_period_button.h"
#include "ui/search/more_filter_panel.h"
#include "ui/search/search_dimming_layer.h"
#include "ui/search/search_filter_button.h"
#include "ui/search/search_list_model.h"
#include "ui/search/search_page.h"
#include "ui/search/search_presenter_impl.h"
#include "ui/search/search_reader.h"
#include "db/db_provider.h"
#include "ui/kit/display/empty_list_hint_widget.h"
#include "ui/search/search_page_state.h"
#include "ui/namedpages/named_pages.h"

#include <QAbstractItemModelTester>
#include <QLineEdit>
#include <QListView>
#include <QSignalSpy>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>

using namespace zv;
using namespace zv::test;

namespace {

const QString kUid = QStringLiteral("10086");
// Owner given to the categories of the signed-out ledger in keywords(). Bills of that ledger carry
// an empty user id instead, so the two must not be mixed up.
const QString kLocalOwner = QStringLiteral("u10001");

// With the defaults, book -1 and an empty user, the bill belongs to the ledger a signed-out page
// searches. Pass a book id and a user to place it elsewhere.
Bill bill(qint64 id, int type, double money, qint64 time, qint64 bookId = -1, const QString& user = QString())
{
    Bill b = makeBill(id, type, money, time);
    b.userid = user;
    b.bookId = bookId;
    // A test that needs a deleted bill changes the status afterwards, as
    // opensOnTheCurrentLedgerOfAllTime() does with bill 6.
    b.status = Bill::kStatusSynced;
    return b;
}

Bill withRemark(Bill b, const QString& remark)
{
    b.remark = remark;
    return b;
}

Bill withCategory(Bill b, qint64 cateId)
{
    b.cateid = cateId;
    return b;
}

// Builds a spending category. A parent above 0 makes it a sub-category of level 2; the default
// parent -1 leaves it at level 1. In keywords(), 902 with parent 901 is level 2.
Category category(qint64 id, const QString& name, const QString& owner, qint64 bookId, qint64 parent = -1)
{
    Category c(name, Category::kTypeSpend);
    c.id = id;
    c.userid = owner;
    c.bookId = bookId;
    c.parentid = parent;
    c.level = parent > 0 ? 2 : 1;
    return c;
}

// The book belongs to kUid, the user signIn() signs in, and is visible. A test that wants a hidden
// one sets visible to 0 before saving it.
Book book(qint64 id, const QString& name)
{
    Book b(id, kUid);
    b.name = name;
    b.visible = 1;
    return b;
}

// Ids in the order of the results, cut at shownBillCount(). The limit comes from the state because
// results can hold more bills than are shown while only a first screen is up. Without results the
// list is empty.
QList<qint64> shownIds(const SearchPage& page)
{
    QList<qint64> ids;
    if (const auto& results = page.state().results()) {
        for (qint64 i = 0; i < page.state().shownBillCount(); ++i)
            ids << results->billId(i);
    }
    return ids;
}

/// The bills of the shown rows, read as the list draws them.
QList<Bill> shownBills(const SearchPage& page)
{
    QList<Bill> bills;
    const SearchListModel* model = page.resultModel();
    for (int r = SearchListModel::kFirstBillRow; r < model->rowCount(); ++r) {
        // billRow() gives null for a row that is not a bill, so month headers are passed over
        // here.
        if (const BillItemRow* row = model->billRow(r))
            bills << row->bill;
    }
    return bills;
}

// An answer without conditions or bills, to be handed to the state by a test. If the state took
// it, the shown list would turn empty, which is how the tests notice a wrongly accepted answer.
std::shared_ptr<const BillSearchRows> noResult()
{
    return std::make_shared<BillSearchRows>(QList<BillDao::Conditions>(), true, std::nullopt);
}

// Finds a button by object name among those now in the bar, or gives null. Tests look a button up
// again for each check instead of keeping a pointer, so they read the bar as it is at that moment.
SearchFilterButton* barButton(const SearchPage& page, const QString& name)
{
    for (SearchFilterButton* b : page.filterButtons()) {
        if (b->objectName() == name)
            return b;
    }
    return nullptr;
}

// Finds a button of the sheet's title by its displayed text. Gives null when the header is not a
// SheetTitleWidget or no button has that text.
ListSheetActionButton* sheetAction(ChooseBookSheet* sheet, const QString& text)
{
    auto* header = qobject_cast<SheetTitleWidget*>(sheet->header());
    if (!header)
        return nullptr;
    for (ListSheetActionButton* b : header->actionButtons()) {
        if (b->item().text == text)
            return b;
    }
    return nullptr;
}

} // namespace

// Fixture whose members live for one test: init() creates the database and the clock, open() the
// window, and cleanup() takes them down again.
class TestSearchPage : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<TempDatabase> m_db;
    std::unique_ptr<FakeClock> m_clock;
    std::unique_ptr<QWidget> m_window;
    // Child of m_window and destroyed with it, so this pointer must be cleared whenever the window
    // goes.
    PageNavigator* m_nav = nullptr;

    // Call it before open(), so that the page starts on the given ledger. A failing QVERIFY leaves
    // only this helper: the test is marked as failed but its body still runs on.
    void signIn(const Book& current)
    {
        QVERIFY(AccountManager::instance().onPreLogin(User(kUid), QStringLiteral("token")));
        QVERIFY(BookManager::instance().switchBook(current, false));
    }

    /// The page at the root of a shown window, after its first search.
    SearchPage* open(int width = 820)
    {
        m_window = std::make_unique<QWidget>();
        m_window->resize(width, 760);
        auto* layout = new QVBoxLayout(m_window.get());
        layout->setContentsMargins(0, 0, 0, 0);
        auto* page = BasePage::create<SearchPage>();
        m_nav = new PageNavigator(page, m_window.get());
        layout->addWidget(m_nav);
        m_window->show();
        // The search starts once the page is drawn, so an id above 0 is awaited as well as the end
        // of loading; isLoading() alone could be false before anything began. A timeout only
        // warns, and the checks of the calling test then fail.
        if (!QTest::qWaitFor(
                [page] { return page->state().lastSearchId() > 0 && !page->state().isLoading(); }))
            qWarning("the first search did not end");
        return page;
    }

    // Runs the event loop until the current search has ended. Call it after the action that starts
    // a search, since it returns at once on an idle page.
    static void waitIdle(const SearchPage* page) { QTRY_VERIFY(!page->state().isLoading()); }

    void saveBills(const QList<Bill>& bills) { QVERIFY(BillDao().saveAll(bills).ok()); }

private Q_SLOTS:
    // Language and number separators are set once for the whole run; init() does not touch them.
    void initTestCase()
    {
        S::load(AppLocale(QStringLiteral("en")));
        ZVMoneyFormatter::setSeparators(QStringLiteral("."), QStringLiteral(","));
    }
    // Each test starts signed out, with an empty store folder, a cleared event bus and a new
    // database.
    void init()
    {
        KV::initAt(TestEnvironment::newFolder(QStringLiteral("search")));
        EventBus::eventBus().clear();
        AccountManager::instance().resetForTest();
        AccountManager::installHooks();
        BookManager::instance().init();
        m_db = std::make_unique<TempDatabase>(QStringLiteral("search"));
        m_clock = std::make_unique<FakeClock>();
        // Today is 15 January 2026. The date panel test relies on it: last month is then December
        // 2025, which also crosses a year boundary.
        m_clock->setNow(QDateTime(QDate(2026, 1, 15), QTime(10, 0)));
    }
    void cleanup()
    {
        // The window goes first, while the database, clock and store its page works with still
        // exist. The store is closed last, the reverse of init().
        m_window.reset();
        m_nav = nullptr;
        AccountManager::instance().resetForTest();
        BookManager::instance().init();
        EventBus::eventBus().clear();
        // registeredAsTheSearchPage() fills this registry; emptying it keeps the registration from
        // reaching the next test.
        NamedPages::reset();
        m_clock.reset();
        m_db.reset();
        KV::close();
    }

    // Checks the defaults of a fresh page: all time, all types, the current ledger, sub-categories
    // included and newest first. It then follows the same four bills through the state, the model,
    // the summary card and the filter bar.
    void opensOnTheCurrentLedgerOfAllTime()
    {
        // Bills 1 to 4 fall in four different months and are saved out of time order. Bill 5 lies
        // in ledger 7 and must not be found by a page that opens on ledger -1.
        saveBills({bill(1, Bill::kSpend, 10, localTime(2025, 11, 3)),
                   bill(2, Bill::kIncome, 20, localTime(2026, 1, 2)),
                   bill(3, Bill::kSpend, 30, localTime(2025, 12, 24)),
                   bill(4, Bill::kSpend, 40, localTime(2020, 5, 1)),
                   bill(5, Bill::kSpend, 50, localTime(2026, 1, 3), 7, kUid)});
        // Newer than the bills expected in the list, so it would come first if deleted bills were
        // found.
        Bill deleted = bill(6, Bill::kSpend, 60, localTime(2026, 1, 4));
        deleted.status = Bill::kStatusDeleted;
        saveBills({deleted});

        auto* made = BasePage::create<SearchPage>();
        // Nothing is read before the page is drawn.
        QCOMPARE(made->state().lastSearchId(), quint64(0));
        delete made;

        SearchPage* page = open();
        const SearchPageState& s = page->state();
        QVERIFY(s.dateFilter().isAll());
        QCOMPARE(s.typesFilter().types(), QList<int>{-1});
        QCOMPARE(s.bookFilter().books().size(), 1);
        QCOMPARE(s.bookFilter().firstId(), qint64(-1));
        QVERIFY(s.includeSubCategories());
        QVERIFY(s.newestFirst());
        QVERIFY(!s.moneyFilter());
        QCOMPARE(shownIds(*page), (QList<qint64>{2, 3, 1, 4}));

        // Four month groups, each header followed by its bills, under the field and the card.
        const SearchListModel* model = page->resultModel();
        QCOMPARE(model->rowCount(), 2 + 4 + 4);
        QList<bool> groups;
        for (int r = SearchListModel::kFirstBillRow; r < model->rowCount(); ++r)
            groups << model->isGroup(r);
        QCOMPARE(groups, (QList<bool>{true, false, true, false, true, false, true, false}));
        QVERIFY(model->options().showDate);
        QVERIFY(model->options().fullDate);
        QList<qint64> drawn;
        for (const Bill& b : shownBills(*page))
            drawn << b.id;
        QCOMPARE(drawn, (QList<qint64>{2, 3, 1, 4}));
        // The month headers carry each month's totals.
        QCOMPARE(model->groupHeader(SearchListModel::kFirstBillRow + 2)->title,
                 page->state().results()->group(1)->getTitle());
        // Group 1 is December 2025, the second newest month, and holds only bill 3 with 30.
        QCOMPARE(page->state().results()->months().at(1).stat.totalSpend(), 30.0);
        // Spending is 10 + 30 + 40 = 80. The 50 of ledger 7 and the 60 of the deleted bill are not
        // in it.
        QCOMPARE(page->state().results()->total().totalSpend(), 80.0);
        QCOMPARE(page->state().results()->total().totalIncome(), 20.0);
        // The keyword field is the widget of list row 0, so it scrolls with the bills.
        QCOMPARE(page->resultList()->indexWidget(model->index(0)),
                 static_cast<QWidget*>(page->keywordField()));
        QVERIFY(page->summary());
        QVERIFY(page->summary()->isShown());
        QCOMPARE(page->summary()->countLabel()->text(), BillListStatSummaryWidget::countText(4));
        QVERIFY(!page->summary()->cellWidgets().isEmpty());

        // Signed out: period and filters, no ledger button.
        QCOMPARE(page->filterButtons().size(), 2);
        QCOMPARE(barButton(*page, QStringLiteral("search_date_button"))->label(), S::all());
        QCOMPARE(page->keywordField()->lineEdit()->placeholderText(), S::bill_search_hint());
        QCOMPARE(page->appBar()->titleLabel()->text(), S::search_title());
        QVERIFY(page->loadingIndicator()->isHidden());
    }

    void aLongListShowsItsFirstScreenFirst()
    {
        // Twelve months of 2025 of 20 bills each: the first screen is the
        // months that fill it.
        const int count = 240;
        QList<Bill> bills;
        // i % 12 spreads the bills evenly, 240 / 12 = 20 for each month, and 1 + i % 28 keeps the
        // day valid in February too.
        for (int i = 1; i <= count; ++i)
            bills << bill(i, Bill::kSpend, i, localTime(2025, 1 + i % 12, 1 + i % 28));
        saveBills(bills);

        // The window is built by hand because open() returns only after the search has ended, too
        // late to see the first of the two answers. The connection below must be in place before
        // show().
        m_window = std::make_unique<QWidget>();
        m_window->resize(820, 760);
        auto* layout = new QVBoxLayout(m_window.get());
        layout->setContentsMargins(0, 0, 0, 0);
        auto* page = BasePage::create<SearchPage>();
        m_nav = new PageNavigator(page, m_window.get());
        layout->addWidget(m_nav);
        // What the page showed at each answer: bills, first screen, summary, indicator.
        QStringList seen;
        // The zero timer puts the reading off until the event loop runs again, so the page's own
        // handlers of resultsChanged have finished. Read directly, the values could be those from
        // before the answer.
        connect(&page->state(), &SearchPageState::resultsChanged, this, [&seen, page] {
            QTimer::singleShot(0, page, [&seen, page] {
                seen << QStringLiteral("%1 %2 %3 %4")
                            .arg(page->state().shownBillCount())
                            .arg(page->state().isFirstScreen())
                            .arg(page->summary() && page->summary()->parentWidget()->isVisible())
                            .arg(page->loadingIndicator()->isVisible());
            });
        });
        m_window->show();
        QTRY_COMPARE(seen.size(), 2);
        // The first screen without the card and the indicator over it, then every bill with its card.
        const int months = (SearchPresenterImpl::kFirstScreenRows + 20) / 21;
        // A month takes 21 rows, its header and 20 bills, and the division above rounds up to
        // whole months: 63 rows need (63 + 20) / 21 = 3 months, 64 rows need 4. Each text reads
        // bills, first screen, card visible, indicator visible.
        QCOMPARE(seen, (QStringList{QStringLiteral("%1 1 0 0").arg(months * 20),
                                    QStringLiteral("%1 0 1 0").arg(count)}));
        QCOMPARE(page->summary()->countLabel()->text(), BillListStatSummaryWidget::countText(count));
    }

    // The expected ids are in shown order, newest first, and refer to the eight bills saved in
    // keywords().
    void keywords_data()
    {
        QTest::addColumn<QString>("keyword");
        QTest::addColumn<bool>("withSub");
        QTest::addColumn<QList<qint64>>("expected");
        // Found by its amount is bill 1, and by their remarks bills 2 and 6. Bill 8 with 125 is
        // not found, so the point counts.
        QTest::newRow("amount and remark") << QStringLiteral("12.5") << true << QList<qint64>{6, 2, 1};
        // Read as SQL wildcards, this keyword would also match "50%xoff" of bill 6 and "50 off" of
        // bill 8.
        QTest::newRow("literal wildcards") << QStringLiteral("50%_off") << true << QList<qint64>{3};
        QTest::newRow("category of the local ledger") << QStringLiteral("coff") << true << QList<qint64>{4};
        // Bill 5 is in Food itself and bill 7 in Snacks, a child of Food. The next row turns
        // sub-categories off and loses bill 7.
        QTest::newRow("top-level with its subs") << QStringLiteral("Food") << true << QList<qint64>{7, 5};
        QTest::newRow("top-level alone") << QStringLiteral("Food") << false << QList<qint64>{5};
        QTest::newRow("surrounding blanks are dropped")
            << QStringLiteral("  coff ") << true << QList<qint64>{4};
        QTest::newRow("nothing") << QStringLiteral("nothing like it") << true << QList<qint64>{};
    }
    // Types each keyword into the real field and checks the bills found, and for an empty result
    // the layout of the page as well.
    void keywords()
    {
        QFETCH(QString, keyword);
        QFETCH(bool, withSub);
        QFETCH(QList<qint64>, expected);
        // Signed out, the local ledger's categories are kept under the local owner.
        for (const Category& c : {category(900, QStringLiteral("Coffee"), kLocalOwner, -1),
                                  category(901, QStringLiteral("Food"), kLocalOwner, -1),
                                  category(902, QStringLiteral("Snacks"), kLocalOwner, -1, 901)})
            QVERIFY(CategoryDao().insertOrReplace(c).ok());
        // Ids rise with the date, one bill a day, so newest first is simply descending id. Each
        // bill carries just the one amount, remark or category that a data row looks for or must
        // miss.
        saveBills(
            {bill(1, Bill::kSpend, 12.5, localTime(2025, 6, 1)),
             withRemark(bill(2, Bill::kSpend, 3, localTime(2025, 6, 2)), QStringLiteral("paid 12.5 twice")),
             withRemark(bill(3, Bill::kSpend, 4, localTime(2025, 6, 3)), QStringLiteral("50%_off coupon")),
             withCategory(bill(4, Bill::kSpend, 5, localTime(2025, 6, 4)), 900),
             withCategory(bill(5, Bill::kSpend, 6, localTime(2025, 6, 5)), 901),
             withRemark(bill(6, Bill::kSpend, 7, localTime(2025, 6, 6)), QStringLiteral("50%xoff 12.5")),
             withCategory(bill(7, Bill::kSpend, 8, localTime(2025, 6, 7)), 902),
             withRemark(bill(8, Bill::kSpend, 125, localTime(2025, 6, 8)), QStringLiteral("50 off"))});
        SearchPage* page = open();
        if (!withSub) {
            // A Result left at its defaults but for this flag, so only the sub-category choice
            // differs from a fresh page.
            MoreFilterState::Result r;
            r.includeSubCategories = false;
            page->state().onMoreChosen(r);
            waitIdle(page);
        }
        page->keywordField()->lineEdit()->setFocus();
        QTest::keyClicks(page->keywordField()->lineEdit(), keyword);
        // The field reports its text with a delay, so the keyword is awaited first. Without this
        // line waitIdle() could return before the search had even started.
        QTRY_COMPARE(page->state().keyword(), keyword.trimmed());
        waitIdle(page);
        QCOMPARE(shownIds(*page), expected);
        // No result: only the field and the "No data" hint, no summary card.
        QCOMPARE(page->emptyHint()->isVisible(), expected.isEmpty());
        if (expected.isEmpty()) {
            // Both top rows stay in the model with no bills; the summary row is merely not shown.
            QCOMPARE(page->resultModel()->rowCount(), 2);
            QVERIFY(!page->summary()->isShown());
            QCOMPARE(page->emptyHint()->shownHint(), std::optional<QString>(S::common_no_data()));
            const QWidget* field = page->keywordField();
            // The hint must start at or below the lower edge of the field. The edge is mapped into
            // the coordinates of the hint's parent, since the two widgets have different parents.
            QVERIFY(page->emptyHint()->geometry().top() >=
                    field->mapTo(page->emptyHint()->parentWidget(), QPoint(0, field->height())).y());
        }
    }

    // An answer counts only when both its keyword and its search id are current. The test hands in
    // answers that are wrong in one of the two and watches the list and the loading flag.
    void onlyTheNewestAnswerIsShown()
    {
        saveBills({withRemark(bill(1, Bill::kSpend, 1, localTime(2025, 6, 1)), QStringLiteral("cake")),
                   withRemark(bill(2, Bill::kSpend, 2, localTime(2025, 6, 2)), QStringLiteral("cola"))});
        SearchPage* page = open();
        SearchPageState& s = page->state();
        const quint64 before = s.lastSearchId();

        // Two quick keystrokes make one search, for the whole keyword.
        page->keywordField()->lineEdit()->setFocus();
        QTest::keyClicks(page->keywordField()->lineEdit(), QStringLiteral("co"));
        QTRY_COMPARE(s.keyword(), QStringLiteral("co"));
        waitIdle(page);
        // Two searches, one for "c" and one for "co", would have raised the id by 2.
        QCOMPARE(s.lastSearchId(), before + 1);
        QCOMPARE(shownIds(*page), QList<qint64>{2});

        // An answer for an older keyword or an older search leaves the list and the indicator.
        page->keywordField()->setText(QStringLiteral("ca"));
        // Set directly, without waiting for the field's delayed report. The field was given the
        // same text first because an answer must also match what the field holds.
        s.setKeyword(QStringLiteral("ca"));
        QVERIFY(s.isLoading());
        QVERIFY(!page->loadingIndicator()->isHidden());
        const quint64 current = s.lastSearchId();
        // Current id, older keyword.
        s.onGetListFromLocal(QStringLiteral("co"), noResult(), current);
        QVERIFY(s.isLoading());
        // Current keyword, older id.
        s.onGetListFromLocal(QStringLiteral("ca"), noResult(), current - 1);
        QVERIFY(s.isLoading());
        QCOMPARE(shownIds(*page), QList<qint64>{2});
        // The real answer for "ca" is still on its way after both refusals, and finds the cake
        // bill.
        waitIdle(page);
        QCOMPARE(shownIds(*page), QList<qint64>{1});
        QVERIFY(page->loadingIndicator()->isHidden());
    }

    // Covers the moment between a keystroke and the field's delayed report, when the state still
    // holds the shorter keyword.
    void anAnswerForTextNoLongerInTheFieldWaits()
    {
        saveBills({withRemark(bill(1, Bill::kSpend, 1, localTime(2025, 6, 1)), QStringLiteral("coffee")),
                   withRemark(bill(2, Bill::kSpend, 2, localTime(2025, 6, 2)), QStringLiteral("cola"))});
        SearchPage* page = open();
        SearchPageState& s = page->state();
        QLineEdit* field = page->keywordField()->lineEdit();
        field->setFocus();
        QTest::keyClicks(field, QStringLiteral("co"));
        QTRY_COMPARE(s.keyword(), QStringLiteral("co"));
        waitIdle(page);
        // The field moves on before the next report: an answer for "co" is no longer shown.
        QTest::keyClicks(field, QStringLiteral("f"));
        // Starts another search while the field holds "cof" and the state still "co", so the query
        // is made for "co".
        s.loadFromLocal();
        QCOMPARE(s.query().keyword, QStringLiteral("co"));
        // Keyword and id both match the state here, and still the answer is refused because the
        // field has moved on. Loading goes on until the search for "cof" answers.
        s.onGetListFromLocal(QStringLiteral("co"), noResult(), s.lastSearchId());
        QVERIFY(s.isLoading());
        QTRY_COMPARE(s.keyword(), QStringLiteral("cof"));
        waitIdle(page);
        // "cof" matches coffee only; cola, which "co" had found, is gone.
        QCOMPARE(shownIds(*page), QList<qint64>{1});
    }

    // Has no check of its own: it passes when the late answer reaches the event loop and nothing
    // crashes.
    void answersAfterThePageAreDropped()
    {
        SearchPage* page = open();
        // Leaves a search running at the moment the page is deleted.
        page->state().loadFromLocal();
        delete page;
        // The pending search finds no view and does nothing.
        QTest::qWait(20);
    }

    // One chip stands for several bill types. The test opens the filter panel by a real click,
    // picks that chip, confirms, and then looks at the filter, the bills and the closing of the
    // panel.
    void loanDebtFindsEveryDebtType()
    {
        QList<Bill> bills;
        qint64 id = 1;
        // One bill of each listed type, each on its own day in June. Types 0, 1, 2 and 20 must be
        // missing from the result.
        for (int type : {0, 1, 2, 4, 6, 7, 9, 10, 11, 20}) {
            const qint64 billId = id++;
            bills << bill(billId, type, 10, localTime(2025, 6, int(billId)));
        }
        saveBills(bills);
        SearchPage* page = open();
        QVERIFY(!barButton(*page, QStringLiteral("search_more_button"))->isHighlighted());

        barButton(*page, QStringLiteral("search_more_button"))->setFocus();
        // The state switches at once while the panel slides in, so isFilterOpen() is checked
        // directly and moreSlide() is awaited.
        QTest::mouseClick(barButton(*page, QStringLiteral("search_more_button")), Qt::LeftButton);
        QVERIFY(page->state().isFilterOpen());
        QTRY_COMPARE(page->moreSlide(), 1.0);
        QVERIFY(page->dimmingLayer()->isOpen());
        page->morePanel()->chip(QStringLiteral("type"), MoreFilterState::kLoanDebt)->click();
        page->morePanel()->confirmButton()->click();
        QVERIFY(!page->state().isFilterOpen());
        waitIdle(page);
        // The filter holds 679 in front of the six types. No saved bill has type 679, so the
        // result shows the six alone.
        QCOMPARE(page->state().typesFilter().types(), (QList<int>{679, 6, 7, 11, 10, 9, 4}));
        QList<int> types;
        for (const Bill& b : shownBills(*page))
            types << b.type;
        // The list comes back in time order; sorting makes the comparison depend on the types
        // only.
        std::sort(types.begin(), types.end());
        QCOMPARE(types, (QList<int>{4, 6, 7, 9, 10, 11}));
        QTRY_VERIFY(barButton(*page, QStringLiteral("search_more_button")));
        QVERIFY(barButton(*page, QStringLiteral("search_more_button"))->isHighlighted());
        QTRY_COMPARE(page->moreSlide(), 0.0);
        QTRY_VERIFY(!page->dimmingLayer()->isVisible());
    }

    // -1 stands for an amount that is not set and for the choice of all types.
    void filterHighlight_data()
    {
        QTest::addColumn<double>("min");
        QTest::addColumn<double>("max");
        QTest::addColumn<int>("type");
        QTest::addColumn<bool>("highlighted");
        QTest::newRow("nothing") << -1.0 << -1.0 << -1 << false;
        // The two limits differ at 0: a minimum of 0 counts as a filter, a maximum of 0 does not.
        QTest::newRow("minimum 0") << 0.0 << -1.0 << -1 << true;
        QTest::newRow("maximum 0") << -1.0 << 0.0 << -1 << false;
        QTest::newRow("maximum") << -1.0 << 8.0 << -1 << true;
        QTest::newRow("one type") << -1.0 << -1.0 << 1 << true;
    }
    // Works on a bare state, without page or window, since the highlight follows from the chosen
    // values alone.
    void filterHighlight()
    {
        QFETCH(double, min);
        QFETCH(double, max);
        QFETCH(int, type);
        QFETCH(bool, highlighted);
        SearchPageState state;
        MoreFilterState::Result r;
        r.money.min = min;
        r.money.max = max;
        r.types.add(type);
        state.onMoreChosen(r);
        QCOMPARE(state.isFilterHighlighted(), highlighted);
    }

    // The maximum stays blank and sets no limit. The minimum itself is included: of 10, 20 and 30,
    // a minimum of 20 leaves 20 and 30.
    void amountRangeFilters()
    {
        saveBills({bill(1, Bill::kSpend, 10, localTime(2025, 6, 1)),
                   bill(2, Bill::kSpend, 20, localTime(2025, 6, 2)),
                   bill(3, Bill::kSpend, 30, localTime(2025, 6, 3))});
        SearchPage* page = open();
        page->state().toggleFilterPanel();
        // The text is only taken into the page's filter by the confirm button on the next line.
        page->morePanel()->minField()->setText(QStringLiteral("20"));
        page->morePanel()->confirmButton()->click();
        waitIdle(page);
        QCOMPARE(shownIds(*page), (QList<qint64>{3, 2}));
    }

    // First a preset that applies at once, then a picked start date that is never confirmed and
    // must not reach the page.
    void periodFromTheDatePanel()
    {
        // The bills sit on both sides of each edge of December 2025, so a period that is a day too
        // long or too short changes the result.
        saveBills({bill(1, Bill::kSpend, 10, localTime(2025, 11, 30)),
                   bill(2, Bill::kSpend, 20, localTime(2025, 12, 1)),
                   bill(3, Bill::kSpend, 30, localTime(2025, 12, 31)),
                   bill(4, Bill::kSpend, 40, localTime(2026, 1, 1))});
        SearchPage* page = open();
        QTest::mouseClick(barButton(*page, QStringLiteral("search_date_button")), Qt::LeftButton);
        QVERIFY(page->state().isDateOpen());
        QTRY_COMPARE(page->dateSlide(), 1.0);
        QVERIFY(page->datePanel()->presetChip(DateFilterState::Preset::All)->isSelected());

        page->datePanel()->presetChip(DateFilterState::Preset::LastMonth)->click();
        // A preset closes the panel and searches without a separate confirmation.
        QVERIFY(!page->state().isDateOpen());
        waitIdle(page);
        QCOMPARE(page->state().dateFilter().year, 2025);
        QCOMPARE(page->state().dateFilter().month, 12);
        QCOMPARE(shownIds(*page), (QList<qint64>{3, 2}));
        QTRY_COMPARE(barButton(*page, QStringLiteral("search_date_button"))->label(),
                     S::date_filter_last_month());

        // A picked start without Confirm stays in the panel only.
        page->state().toggleDatePanel();
        QTRY_COMPARE(page->dateSlide(), 1.0);
        page->datePanel()->startChip()->click();
        CupertinoDatePickerContent* dialog = nullptr;
        // The assignment inside the macro is repeated on each try, so the pointer is the one from
        // the last look. The picker is searched for under the window because it opens outside the
        // date panel.
        QTRY_VERIFY((dialog = m_window->findChild<CupertinoDatePickerContent*>()) != nullptr);
        dialog->setDate(QDateTime(QDate(2025, 11, 1), QTime(0, 0)));
        dialog->confirm();
        // The picker must be gone before the click on the shade below.
        QTRY_VERIFY(!m_window->findChild<CupertinoDatePickerContent*>());
        // Remembered to prove that closing the panel by the shade starts no search.
        const quint64 searches = page->state().lastSearchId();
        QTest::mouseClick(page->dimmingLayer(), Qt::LeftButton);
        QVERIFY(!page->state().isDateOpen());
        QCOMPARE(page->state().lastSearchId(), searches);
        QCOMPARE(page->state().dateFilter().month, 12);
        QTRY_COMPARE(barButton(*page, QStringLiteral("search_date_button"))->label(),
                     S::date_filter_last_month());
        page->state().toggleDatePanel();
        QTRY_VERIFY(page->datePanel()->startChip());
        // The panel kept the picked start, yet confirmChip() is null after reopening.
        QVERIFY(page->datePanel()->startChip()->isSelected());
        QVERIFY(!page->datePanel()->confirmChip());
    }

    // Opening one panel closes the other. The flags in the state change in the same call, while
    // the slides and the visibility of the panels follow with the animation and are awaited.
    void panelsOpenOneAtATime()
    {
        SearchPage* page = open();
        SearchPageState& s = page->state();
        s.toggleDatePanel();
        QVERIFY(s.isDateOpen());
        s.toggleFilterPanel();
        QVERIFY(!s.isDateOpen());
        QVERIFY(s.isFilterOpen());
        QTRY_COMPARE(page->dateSlide(), 0.0);
        QTRY_COMPARE(page->moreSlide(), 1.0);
        QVERIFY(page->dimmingLayer()->isOpen());
        QVERIFY(!page->datePanel()->isVisible());
        s.toggleFilterPanel();
        // The shade counts as closed at once; only hiding the panel takes time.
        QVERIFY(!page->dimmingLayer()->isOpen());
        QTRY_VERIFY(!page->morePanel()->isVisible());
        // A closed shade lets taps through to the list.
        QVERIFY(page->dimmingLayer()->testAttribute(Qt::WA_TransparentForMouseEvents));
    }

    // Reset changes the choices inside the panel only. The page takes them over on confirm, so
    // closing by the shade leaves the income filter in force.
    void resetThenCloseKeepsThePageFilters()
    {
        SearchPage* page = open();
        page->state().toggleFilterPanel();
        page->morePanel()->chip(QStringLiteral("type"), Bill::kIncome)->click();
        page->morePanel()->confirmButton()->click();
        waitIdle(page);
        // Type 1 is Bill::kIncome, the chip clicked above.
        QCOMPARE(page->state().typesFilter().types(), QList<int>{1});

        page->state().toggleFilterPanel();
        page->morePanel()->resetButton()->click();
        // The chip for -1, all types, is selected again after the reset.
        QTRY_VERIFY(page->morePanel()->chip(QStringLiteral("type"), -1)->isSelected());
        QTest::mouseClick(page->dimmingLayer(), Qt::LeftButton);
        QVERIFY(!page->state().isFilterOpen());
        QCOMPARE(page->state().typesFilter().types(), QList<int>{1});
        // The panel keeps its own (reset) choices for the next opening.
        page->state().toggleFilterPanel();
        QVERIFY(page->morePanel()->chip(QStringLiteral("type"), -1)->isSelected());
    }

    // The sort button flips newestFirst() and starts a new search, so the check of the ids has to
    // wait for the answer.
    void sortSwitchReversesTheOrder()
    {
        saveBills({bill(1, Bill::kSpend, 10, localTime(2025, 11, 3)),
                   bill(2, Bill::kSpend, 20, localTime(2026, 1, 2)),
                   bill(3, Bill::kSpend, 30, localTime(2025, 12, 24))});
        SearchPage* page = open();
        // Down means newest first, the default.
        QCOMPARE(page->summary()->sortButton()->direction(), SortIconButton::Direction::Down);
        page->summary()->sortButton()->click();
        QVERIFY(!page->state().newestFirst());
        waitIdle(page);
        // Oldest first: 3 November, 24 December, 2 January.
        QCOMPARE(shownIds(*page), (QList<qint64>{1, 3, 2}));
        QTRY_COMPARE(page->summary()->sortButton()->direction(), SortIconButton::Direction::Up);
        const SearchListModel* model = page->resultModel();
        QVERIFY(model->isGroup(SearchListModel::kFirstBillRow));
        // Headers stay above their bills in either order, so the oldest bill is in the second row
        // after the top rows.
        QCOMPARE(model->billRow(SearchListModel::kFirstBillRow + 1)->bill.id, qint64(1));
    }

    // Event names after which the open page must search again.
    void billEventsSearchAgain_data()
    {
        QTest::addColumn<QString>("event");
        QTest::newRow("add") << QStringLiteral("bill.add");
        QTest::newRow("edit") << QStringLiteral("bill.edit");
        QTest::newRow("delete") << QStringLiteral("bill.delete");
        QTest::newRow("sync") << QStringLiteral("bill.on_sync_success");
    }
    void billEventsSearchAgain()
    {
        QFETCH(QString, event);
        saveBills({bill(1, Bill::kSpend, 10, localTime(2025, 11, 3))});
        SearchPage* page = open();
        QCOMPARE(shownIds(*page), QList<qint64>{1});
        // Written through the DAO, which is not how the page hears of it; the event below is what
        // makes it search.
        saveBills({bill(2, Bill::kSpend, 20, localTime(2025, 12, 3))});
        QVERIFY(EventBus::eventBus().sendEvent(event, QVariant()));
        // Checked without waiting: the event is delivered and the new search begun inside
        // sendEvent().
        QVERIFY(page->state().isLoading());
        waitIdle(page);
        QCOMPARE(shownIds(*page), (QList<qint64>{2, 1}));
    }

    // Goes through choosing ledgers by hand, with the merged result, a refused empty choice and
    // the count on the button. It also fixes whose bills are found: any user's in ledger 8, but
    // only the signed-in user's in the default one.
    void twoLedgersMergeByTime()
    {
        const Book travel = book(7, QStringLiteral("Travel"));
        const Book home = book(8, QStringLiteral("Home"));
        QVERIFY(BookDao().insertOrReplace(travel).ok());
        QVERIFY(BookDao().insertOrReplace(home).ok());
        Book hidden = book(9, QStringLiteral("Hidden"));
        hidden.visible = 0;
        QVERIFY(BookDao().insertOrReplace(hidden).ok());
        signIn(travel);
        // Bill 2 was written by user 20002 in ledger 8 and is expected once that ledger is chosen.
        // The ledgers alternate in time, so results merely put one after the other would be in the
        // wrong order.
        saveBills({bill(1, Bill::kSpend, 10, localTime(2025, 11, 3), 7, kUid),
                   bill(2, Bill::kSpend, 20, localTime(2025, 12, 3), 8, QStringLiteral("20002")),
                   bill(3, Bill::kSpend, 30, localTime(2026, 1, 3), 7, kUid),
                   bill(4, Bill::kSpend, 40, localTime(2025, 10, 3), Book::kDefaultBookId, kUid),
                   // Another user's row of the default book id is not this user's book.
                   bill(5, Bill::kSpend, 50, localTime(2025, 10, 4), Book::kDefaultBookId,
                        QStringLiteral("20002"))});
        // In place before the sheet opens, to catch the text shown when Confirm refuses.
        ToastRecorder toasts;
        SearchPage* page = open(1280);
        // Only the current ledger, 7, is searched at first.
        QCOMPARE(shownIds(*page), (QList<qint64>{3, 1}));
        QCOMPARE(page->filterButtons().size(), 3);
        QCOMPARE(barButton(*page, QStringLiteral("search_books_button"))->label(), S::book());

        QTest::mouseClick(barButton(*page, QStringLiteral("search_books_button")), Qt::LeftButton);
        ChooseBookSheet* sheet = nullptr;
        QTRY_VERIFY((sheet = m_window->findChild<ChooseBookSheet*>()) != nullptr);
        // Every ledger, the local default book first and hidden ones
        // included; the page's ledger preset.
        QTRY_COMPARE(sheet->itemCount(), 4);
        QCOMPARE(sheet->items().first().bookid, Book::kDefaultBookId);
        QCOMPARE(sheet->items().first().name, S::book_default_name());
        // The four entries are the default book and 7, 8 and 9. Only ledger 7, the one the page is
        // on, is marked.
        QVERIFY(sheet->isSelected(7));
        QVERIFY(!sheet->isSelected(8));
        QVERIFY(sheetAction(sheet, S::common_select_all()));
        QVERIFY(sheetAction(sheet, S::common_confirm()));

        // Deselecting the only ledger: Confirm refuses and the sheet stays.
        int rowOf7 = -1;
        int rowOf8 = -1;
        for (int i = 0; i < sheet->items().size(); ++i) {
            if (sheet->items()[i].bookid == 7)
                rowOf7 = i;
            if (sheet->items()[i].bookid == 8)
                rowOf8 = i;
        }
        // rowAt() is awaited before each click, as the widget of a row may not be there yet.
        QTRY_VERIFY(sheet->rowAt(rowOf7));
        QTest::mouseClick(sheet->rowAt(rowOf7), Qt::LeftButton);
        QVERIFY(!sheet->isSelected(7));
        sheetAction(sheet, S::common_confirm())->click();
        QCOMPARE(toasts.texts(), QStringList{S::filter_error_choose_book()});
        QVERIFY(m_window->findChild<ChooseBookSheet*>());
        // A refused choice leaves the page's filter as it was.
        QCOMPARE(page->state().bookFilter().books().size(), 1);

        QTRY_VERIFY(sheet->rowAt(rowOf7));
        QTest::mouseClick(sheet->rowAt(rowOf7), Qt::LeftButton);
        QTRY_VERIFY(sheet->rowAt(rowOf8));
        QTest::mouseClick(sheet->rowAt(rowOf8), Qt::LeftButton);
        QTRY_VERIFY(sheet->rowAt(0));
        QTest::mouseClick(sheet->rowAt(0), Qt::LeftButton);
        QVERIFY(sheet->isSelected(7) && sheet->isSelected(8) && sheet->isSelected(Book::kDefaultBookId));
        sheetAction(sheet, S::common_confirm())->click();
        QTRY_VERIFY(!m_window->findChild<ChooseBookSheet*>());
        waitIdle(page);
        // Three ledgers, and bill 5 of the other user is still absent from the ids checked next.
        QCOMPARE(page->state().bookFilter().ids(), (QSet<qint64>{7, 8, Book::kDefaultBookId}));
        QCOMPARE(shownIds(*page), (QList<qint64>{3, 2, 1, 4}));
        QTRY_COMPARE(barButton(*page, QStringLiteral("search_books_button"))->label(),
                     S::book() + QStringLiteral(" (3)"));
    }

    // The same button selects everything and, when all are selected, clears the selection. Its
    // text does not change, so it is found by the same name both times.
    void selectAllTogglesEveryLedger()
    {
        QVERIFY(BookDao().insertOrReplace(book(7, QStringLiteral("Travel"))).ok());
        QVERIFY(BookDao().insertOrReplace(book(8, QStringLiteral("Home"))).ok());
        signIn(book(7, QStringLiteral("Travel")));
        SearchPage* page = open();
        page->chooseBook();
        ChooseBookSheet* sheet = nullptr;
        QTRY_VERIFY((sheet = m_window->findChild<ChooseBookSheet*>()) != nullptr);
        // The default book is listed beside the two saved ones.
        QTRY_COMPARE(sheet->itemCount(), 3);
        sheetAction(sheet, S::common_select_all())->click();
        QVERIFY(sheet->isSelected(7) && sheet->isSelected(8) && sheet->isSelected(Book::kDefaultBookId));
        QCOMPARE(sheet->selectedBooks().size(), 3);
        sheetAction(sheet, S::common_select_all())->click();
        // An empty selection is possible in the sheet; only Confirm refuses it.
        QVERIFY(sheet->selectedBooks().isEmpty());
        ToastRecorder toasts;
        sheetAction(sheet, S::common_confirm())->click();
        QCOMPARE(toasts.texts(), QStringList{S::filter_error_choose_book()});
        sheetAction(sheet, S::common_select_all())->click();
        sheetAction(sheet, S::common_confirm())->click();
        QTRY_VERIFY(!m_window->findChild<ChooseBookSheet*>());
        QCOMPARE(page->state().bookFilter().books().size(), 3);
    }

    // The sheet also serves callers that choose one ledger. With onChoose set, a tap reports the
    // book at once, with no Confirm.
    void singleChoiceSheetIsUnchanged()
    {
        QVERIFY(BookDao().insertOrReplace(book(7, QStringLiteral("Travel"))).ok());
        QVERIFY(BookDao().insertOrReplace(book(8, QStringLiteral("Home"))).ok());
        signIn(book(7, QStringLiteral("Travel")));
        // Declared before the sheet, so it outlives the callback that writes to it.
        QList<qint64> chosen;
        ChooseBookSheet::Options options;
        options.selectedBookId = 8;
        options.onChoose = [&](const Book& b) { chosen << b.bookid; };
        std::unique_ptr<ChooseBookSheet> sheet(BasePage::create<ChooseBookSheet>(options));
        sheet->resize(400, 500);
        sheet->show();
        QTRY_COMPARE(sheet->itemCount(), 3);
        // Row 0 is the default book, so ledger 7 is in row 1, the one tapped below.
        QCOMPARE(sheet->items().at(1).bookid, 7);
        QVERIFY(sheet->isSelected(8));
        QVERIFY(!sheet->isSelected(7));
        QTRY_VERIFY(sheet->rowAt(1));
        QTest::mouseClick(sheet->rowAt(1), Qt::LeftButton);
        QCOMPARE(chosen.size(), 1);
        // A single choice moves its one mark to the tapped book.
        QVERIFY(sheet->isSelected(7));
        QVERIFY(!sheet->isSelected(8));
        // A sheet for one choice may have no header at all; if it has one, it carries no action
        // buttons.
        QVERIFY(!sheet->header() ||
                qobject_cast<SheetTitleWidget*>(sheet->header())->actionButtons().isEmpty());
    }

    // The field and summary rows must survive a change of results. The view drops the widgets set
    // on its rows when a model is reset, so the model has to insert and remove the bill rows
    // instead.
    void modelKeepsTheTopRows()
    {
        saveBills({bill(1, Bill::kSpend, 1, localTime(2025, 6, 1)), bill(2, Bill::kSpend, 2, localTime(2025, 6, 2))});
        SearchQuery query;
        query.books = {Book(-1, QString())};
        const std::shared_ptr<BillSearchRows> index = SearchPresenterImpl::makeIndex(query);
        while (!index->isComplete())
            QVERIFY(index->readNextMonth().ok());
        SearchListModel model;
        // Checks the model's signals against its contents at each change and reports a mismatch as
        // a test failure.
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QCOMPARE(model.rowCount(), 2);
        QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
        model.setResults(index);
        QCOMPARE(model.rowCount(), 5);
        QVERIFY(!model.isGroup(SearchListModel::kSummaryRow));
        QVERIFY(!model.billRow(SearchListModel::kSummaryRow));
        QVERIFY(model.isGroup(SearchListModel::kFirstBillRow));
        // Rows are field, summary, June header, bill 2, bill 1, which makes the count 5 and puts
        // the older bill in row 4.
        QCOMPARE(model.billRow(4)->bill.id, qint64(1));
        model.setResults(nullptr);
        QCOMPARE(model.rowCount(), 2);
        // Covers both changes above, from nothing to two bills and back.
        QCOMPARE(reset.size(), 0);
    }

    // Walks 900 bills through the model and checks that it keeps a limited number of blocks in
    // memory, reads each block once and shows records of one pack as a single row.
    void aLargeResultHoldsOnlyTheRowsShown()
    {
        // Three months of 300 bills each, a month's records of one pack on one row.
        QList<Bill> bills;
        qint64 id = 1;
        for (int month = 4; month <= 6; ++month) {
            for (int i = 0; i < 300; ++i) {
                Bill b = bill(id, Bill::kSpend, 1, localTime(2025, month, 1 + i % 28, i % 24));
                // Three May bills, i = 100 to 102, become records of pack 77.
                if (month == 5 && i >= 100 && i < 103) {
                    b.type = Bill::kBaoxiaoRecord;
                    b.packId = 77;
                    // Later than any other May bill, whose latest possible time is the 28th at
                    // 23:00, and each of the three a little earlier than the one before. They
                    // stand next to each other at the top of May.
                    b.time = localTime(2025, 5, 28, 23) + 3000 - (i - 100);
                }
                bills << b;
                ++id;
            }
        }
        saveBills(bills);
        SearchQuery query;
        query.books = {Book(-1, QString())};
        const std::shared_ptr<BillSearchRows> index = SearchPresenterImpl::makeIndex(query);
        QVERIFY(index->readNextMonth().value());
        // Only June, the newest month, has been read: one header and 300 bills. Bills of a pack
        // would have made it fewer, but those are in May.
        QCOMPARE(index->rowCount(), 301);
        QVERIFY(!index->isComplete());
        while (!index->isComplete())
            QVERIFY(index->readNextMonth().ok());
        QCOMPARE(index->billCount(), qint64(900));
        // 3 headers, 900 bills of which 3 records share a row.
        QCOMPARE(index->rowCount(), 3 + 900 - 2);
        // The counts go by the bills themselves, so the shared row still counts as three records.
        QCOMPARE(index->typeCounts().value(Bill::kBaoxiaoRecord), 3);

        SearchListModel model;
        model.setResults(index);
        int packs = 0;
        QList<qint64> order;
        for (int r = SearchListModel::kFirstBillRow; r < model.rowCount(); ++r) {
            if (const BillItemRow* row = model.billRow(r)) {
                packs += row->bill.type == Bill::kPack;
                // The pack row is left out; only the times of ordinary bills are compared.
                if (row->bill.type != Bill::kPack)
                    order << row->bill.time;
            }
            QVERIFY(model.blocksHeld() <= SearchListModel::kKeptBlocks);
        }
        QCOMPARE(packs, 1);
        // Reading backwards the times must not fall, so in the list they never rise. Equal times
        // are allowed, and they occur because the dates repeat within a month.
        QVERIFY(std::is_sorted(order.crbegin(), order.crend()));
        // Every block read once, walking the list from top to bottom.
        QCOMPARE(model.blocksRead(), (index->rowCount() + SearchListModel::kBlockRows - 1) /
                                         SearchListModel::kBlockRows);
        // The last bill of each month ends its group.
        QVERIFY(model.billRow(SearchListModel::kFirstBillRow + 300)->bill.isGroupLast);
        // June's header is at offset 0 and its bills at 1 to 300, so offset 300 ends the group and
        // 299 does not. These jumps back to the top come after the blocksRead() check, since they
        // may read a dropped block again.
        QVERIFY(!model.billRow(SearchListModel::kFirstBillRow + 299)->bill.isGroupLast);
    }

    // Starts two searches in a row, collects the steps of the second and compares them with the
    // same search read directly.
    void theReaderHandsOutOnlyTheLatestSearch()
    {
        QList<Bill> bills;
        // 30 bills for each of the months January to March.
        for (int i = 1; i <= 90; ++i)
            bills << bill(i, Bill::kSpend, i, localTime(2025, 1 + i % 3, 1 + i % 28, i % 24));
        saveBills(bills);
        SearchQuery query;
        query.books = {Book(-1, QString())};
        const std::shared_ptr<BillSearchRows> newest = SearchPresenterImpl::makeIndex(query);
        query.newestFirst = false;
        const std::shared_ptr<BillSearchRows> oldest = SearchPresenterImpl::makeIndex(query);
        // The same search read on this thread, the order to expect.
        const std::shared_ptr<BillSearchRows> expected = SearchPresenterImpl::makeIndex(query);
        while (!expected->isComplete())
            QVERIFY(expected->readNextMonth().ok());

        // The reader is given the path of the database file, not the open database of this thread.
        SearchReader reader(DBProvider::db().openPath());
        reader.start(1, newest->arms(), true, QStringLiteral("CNY"));
        // Replaces search 1, from which no step may come out any more.
        reader.start(2, oldest->arms(), false, QStringLiteral("CNY"));
        // Built with the same arms and order as search 2, so the parts can be appended as they
        // arrive.
        BillSearchRows got(oldest->arms(), false, std::nullopt);
        bool staleHandedOut = false;
        QString error;
        QTRY_VERIFY_WITH_TIMEOUT(
            [&] {
                // Remembered across tries, because one empty take(1) later must not hide an
                // earlier stale step. The macro runs this lambda many times, and once more after
                // it has succeeded, so its results are kept outside it.
                staleHandedOut = staleHandedOut || !reader.take(1).empty();
                for (SearchReader::Step& step : reader.take(2)) {
                    error += step.error;
                    // A step need not carry a part, so the part and the end mark are handled
                    // separately.
                    if (step.part)
                        got.append(std::move(*step.part));
                    if (step.done)
                        got.setComplete();
                }
                return got.isComplete();
            }(),
            10000);
        QVERIFY(!staleHandedOut);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QCOMPARE(got.months().size(), 3);
        QCOMPARE(got.rowCount(), expected->rowCount());
        QCOMPARE(got.billCount(), qint64(90));
        for (qint64 i = 0; i < got.billCount(); ++i)
            QCOMPARE(got.billId(i), expected->billId(i));
        QCOMPARE(got.total().totalSpend(), expected->total().totalSpend());
        // A search of the same values again is read again from its start.
        reader.start(3, oldest->arms(), false, QStringLiteral("CNY"));
        qint64 again = 0;
        bool done = false;
        QTRY_VERIFY_WITH_TIMEOUT(
            [&] {
                for (SearchReader::Step& step : reader.take(3)) {
                    // Search 3 has the values of search 2, yet all 90 ids must come again; a
                    // reader that went on from where search 2 ended would hand out none.
                    again += step.part ? qint64(step.part->ids.size()) : 0;
                    // Once true it stays true: the macro's final evaluation finds no more steps
                    // and would otherwise see false.
                    done = done || step.done;
                }
                return done;
            }(),
            10000);
        QCOMPARE(again, qint64(90));
    }

    // A first screen may show a month before its totals are read. The header then has no total,
    // and gets it later without a change to the rows.
    void monthTotalsFillInOnceRead()
    {
        // June fills a first screen; May follows.
        QList<Bill> bills;
        // Bills 1 to 70 go to June and 71 to 75 to May.
        for (int i = 1; i <= 75; ++i)
            bills << bill(i, Bill::kSpend, 2, localTime(2025, i <= 70 ? 6 : 5, 1 + i % 28));
        saveBills(bills);
        SearchPage* page = open();
        SearchPageState& s = page->state();
        const std::shared_ptr<const BillSearchRows> whole = s.results();
        QVERIFY(whole && whole->isComplete());
        // Taken from the finished search as the value the header must show in the end.
        const std::optional<QString> juneTotal = BillGroupHeader::of(*whole->group(0)).total;
        QVERIFY(juneTotal && !juneTotal->isEmpty());

        const std::shared_ptr<BillSearchRows> index = SearchPresenterImpl::makeIndex(s.query());
        // With this set, the first month comes back without its totals.
        index->setQuickRows(SearchPresenterImpl::kFirstScreenRows);
        QVERIFY(index->readNextMonth().value());
        QVERIFY(!index->totalsKnown());
        // Given the current keyword and search id, or the state would refuse it. It replaces the
        // complete result, so the page goes back to a first screen.
        s.onGetFirstScreen(s.keyword(), index, s.lastSearchId());
        const SearchListModel* model = page->resultModel();
        // June's header and its 70 bills.
        QCOMPARE(model->billRowCount(), 71);
        // Not known yet: no total, not a total of zero.
        const BillGroupHeader* header = model->groupHeader(SearchListModel::kFirstBillRow);
        QVERIFY(header);
        // The list is painted next, to run the drawing of a header that has no total.
        QVERIFY(!header->total);
        (void)page->resultList()->grab();

        // Totals of an older search, or for a keyword the field no longer holds, are not taken.
        QSignalSpy totals(&s, &SearchPageState::totalsChanged);
        QSignalSpy repainted(model, &QAbstractItemModel::dataChanged);
        // The right keyword with an older search id, then the right id with another keyword.
        // Neither may send totalsChanged.
        s.onTotalsRead(s.keyword(), s.lastSearchId() - 1);
        s.onTotalsRead(QStringLiteral("tea"), s.lastSearchId());
        QCOMPARE(totals.size(), 0);
        QVERIFY(!model->groupHeader(SearchListModel::kFirstBillRow)->total);

        QVERIFY(index->readNextMonth().value()); // June's totals, then May
        QVERIFY(index->totalsKnown());
        s.onTotalsRead(s.keyword(), s.lastSearchId());
        QCOMPARE(totals.size(), 1);
        // The total reaches the screen by dataChanged, which repaints rows without inserting or
        // removing any.
        QVERIFY(!repainted.isEmpty());
        QCOMPARE(model->groupHeader(SearchListModel::kFirstBillRow)->total, juneTotal);
        // The index behind the model has read May by now, but the model still shows the 71 rows it
        // was given.
        QCOMPARE(model->billRowCount(), 71); // the first screen keeps its rows
    }

    // Registration has to come before build(), which finds the page by its name. cleanup() empties
    // the registry again.
    void registeredAsTheSearchPage()
    {
        SearchPage::registerPages();
        std::unique_ptr<QWidget> built(NamedPages::build(PageNames::kSearch));
        QVERIFY(qobject_cast<SearchPage*>(built.get()));
    }
};

// The class has Q_OBJECT and stands in a .cpp file, so the generated .moc must be included after
// it.
ZV_TEST_MAIN(TestSearchPage)
#include "tst_search_page.moc"
