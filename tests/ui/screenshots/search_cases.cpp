#include "core/shared_functions.h"
#include "db/bill_dao.h"
#include "db/book_dao.h"
#include "db/category_dao.h"
#include "net/account_manager.h"
#include "net/book_manager.h"
#include "screenshots/screenshot_bills.h"
#include "screenshots/screenshot_host.h"
#include "screenshots/screenshot_registry.h"
#include "ui/book/book_list_presenter_impl.h"
#include "ui/book/choose_book_sheet.h"
#include "ui/kit/input/search_widget_in_list.h"
#include "ui/search/search_page.h"
#include "ui/search/search_page_state.h"

#include <QDate>
#include <QDateTime>
#include <QLineEdit>
#include <QTest>

using namespace zv;
using namespace zv::test;

namespace {

const QString kUser = QStringLiteral("530001");

/// Signs out and goes back to the default ledger when the case's window goes.
class SignOutWithWindow final : public QObject
{
public:
    explicit SignOutWithWindow(QObject* window) : QObject(window) {}
    ~SignOutWithWindow() override
    {
        AccountManager::instance().resetForTest();
        BookManager::instance().init();
    }
};

void saveSearchBills()
{
    Category coffee(QStringLiteral("Coffee 咖啡"), Category::kTypeSpend);
    coffee.id = 53900;
    coffee.userid = QStringLiteral("u10001");
    CategoryDao().insertOrReplace(coffee);
    QList<Bill> bills;
    Bill latte = sampleBill(53001, Bill::kSpend, 32, 0, 3, QStringLiteral("Latte with oat milk"));
    latte.cateid = 53900;
    bills << latte;
    bills << sampleBill(53002, Bill::kIncome, 8800, 0, 1, QStringLiteral("Salary 工资"));
    Bill transfer = sampleBill(53003, Bill::kTransfer, 1500, 0, 2, QStringLiteral("Savings"));
    transfer.descinfo = QStringLiteral("Bank card->Wallet");
    bills << transfer;
    bills << sampleBill(53004, Bill::kBaoxiao, 268, 1, 20, QStringLiteral("Hotel for the trip"));
    bills << sampleBill(53005, Bill::kSpend, 12.5, 1, 9, QStringLiteral("Breakfast"));
    bills << sampleBill(53006, Bill::kSpend, 499, 2, 15, QStringLiteral("Headphones"));
    bills << sampleBill(53007, Bill::kRefund, 60, 2, 16);
    QVERIFY(BillDao().saveAll(bills).ok());
}

SearchPage* pageOf(QWidget* window)
{
    return qobject_cast<SearchPage*>(hostTop(window));
}

std::unique_ptr<QWidget> buildPage(const ScreenshotContext&)
{
    saveSearchBills();
    return hostPage(BasePage::create<SearchPage>());
}

/// The page starts its first search a moment after it is first drawn. Had
/// the case started one of its own, the page's would come after it, at a
/// time that depends on the machine's speed, and show the page loading in
/// some pictures and not in others: the case waits for the page's own.
void waitForFirstSearch(SearchPage* page)
{
    QTRY_VERIFY(page->state().lastSearchId() > 0 && !page->state().isLoading());
}

void showResults(QWidget* window, const ScreenshotContext&)
{
    SearchPage* page = pageOf(window);
    QVERIFY(page);
    waitForFirstSearch(page);
}

// A keyword no bill holds: the page says so instead of staying blank.
void showNoMatch(QWidget* window, const ScreenshotContext&)
{
    SearchPage* page = pageOf(window);
    QVERIFY(page);
    waitForFirstSearch(page);
    page->keywordField()->lineEdit()->setText(QStringLiteral("zzqx"));
    page->state().setKeyword(QStringLiteral("zzqx"));
    QTRY_VERIFY(!page->state().isLoading());
}

void openDatePanel(QWidget* window, const ScreenshotContext& context)
{
    showResults(window, context);
    SearchPage* page = pageOf(window);
    page->state().toggleDatePanel();
    QTRY_COMPARE(page->dateSlide(), 1.0);
}

void openMorePanel(QWidget* window, const ScreenshotContext& context)
{
    showResults(window, context);
    SearchPage* page = pageOf(window);
    page->state().toggleFilterPanel();
    QTRY_COMPARE(page->moreSlide(), 1.0);
}

std::unique_ptr<QWidget> buildSignedIn(const ScreenshotContext&)
{
    Book travel(7, kUser);
    travel.name = QStringLiteral("Travel 旅行");
    travel.visible = 1;
    Book home(8, kUser);
    home.name = QStringLiteral("Home");
    home.visible = 1;
    Book old(9, kUser);
    old.name = QStringLiteral("Archive 2019");
    old.visible = 0;
    for (const Book& b : {travel, home, old})
        BookDao().insertOrReplace(b);
    AccountManager::instance().onPreLogin(User(kUser), QStringLiteral("token"));
    // Fetched "just now": the book chooser asks no server.
    recordExpire(BookListPresenterImpl::refreshKey(1));
    recordExpire(BookListPresenterImpl::refreshKey(0));
    BookManager::instance().switchBook(travel, false);
    std::unique_ptr<QWidget> window = hostPage(BasePage::create<SearchPage>());
    new SignOutWithWindow(window.get());
    return window;
}

void openBooks(QWidget* window, const ScreenshotContext& context)
{
    showResults(window, context);
    SearchPage* page = pageOf(window);
    page->chooseBook();
    ChooseBookSheet* sheet = nullptr;
    QTRY_VERIFY((sheet = window->findChild<ChooseBookSheet*>()) != nullptr);
    // The local default book and the three stored books.
    QTRY_COMPARE(sheet->itemCount(), 4);
}

} // namespace

ZV_SCREENSHOT_CASE({QStringLiteral("search_results"), buildPage, showResults});
ZV_SCREENSHOT_CASE({QStringLiteral("search_no_match"), buildPage, showNoMatch});
ZV_SCREENSHOT_CASE({QStringLiteral("search_date_panel"), buildPage, openDatePanel});
ZV_SCREENSHOT_CASE({QStringLiteral("search_more_panel"), buildPage, openMorePanel});
ZV_SCREENSHOT_CASE({QStringLiteral("search_books"), buildSignedIn, openBooks});
