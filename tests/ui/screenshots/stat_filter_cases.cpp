/*
 * Registers three screenshots of the statistics filters: the side panel on a wide window, the
 * compact page and the phone filter page on narrow ones. All share statPage(), which signs in a
 * test user with two saved ledgers and pushes a BillStatPage over an empty page. A second function
 * per case waits for the page's data and then changes the filter state directly, without simulated
 * clicks. Account and current ledger live in singletons, so they are reset before each build and
 * again when the window goes.
 */
#include "core/clock.h"
#include "core/shared_functions.h"
#include "db/book_dao.h"
#include "db/book_member_dao.h"
#include "model/user.h"
#include "net/account_manager.h"
#include "net/book_manager.h"
#include "screenshots/screenshot_host.h"
#include "screenshots/screenshot_registry.h"
#include "ui/book/book_list_presenter_impl.h"
#include "ui/statistics/bill_stat_page.h"
#include "ui/statistics/bill_stat_page_state.h"
#include "ui/statistics/filter/bill_stat_filter_list.h"
#include "ui/statistics/filter/stat_filter_action_button_for_mobile.h"
#include "ui/statistics/filter/stat_filter_page_for_mobile.h"
#include "ui/statistics/filter/stat_filter_panel_state.h"

#include <QTest>

using namespace zv;
using namespace zv::test;

namespace {

// The same id is the signed-in user, the owner of both ledgers and the first member of each.
const QString kUser = QStringLiteral("770001");

/// Signs out and goes back to the default ledger when the case's window goes.
class SignOutWithWindow final : public QObject
{
public:
    explicit SignOutWithWindow(QObject* window) : QObject(window) {}
    ~SignOutWithWindow() override
    {
        // Sign-out comes first, so that init() picks its ledger with no test user signed in.
        AccountManager::instance().resetForTest();
        BookManager::instance().init();
    }
};

Book bookOf(qint64 id, const QString& name, const QString& cover, qint64 createtime)
{
    Book b(id, kUser);
    b.name = name;
    b.cover = cover;
    b.createtime = createtime;
    return b;
}

/// Two ledgers fetched "just now", so nothing asks a server, with members.
void signInWithBooks(bool zh)
{
    AccountManager::instance().onPreLogin(User(kUser), QStringLiteral("token"));
    const QList<Book> books{
        bookOf(77001, zh ? QStringLiteral("日常账本") : QStringLiteral("Everyday"), QStringLiteral("-"), 1),
        bookOf(77002, zh ? QStringLiteral("家庭共享账本") : QStringLiteral("Family shared ledger"),
               QStringLiteral("--"), 2),
    };
    (void)BookDao().saveAll(books);
    recordExpire(BookListPresenterImpl::refreshKey(1));
    recordExpire(BookListPresenterImpl::refreshKey(0));
    QList<BookMember> members;
    const QStringList names =
        zh ? QStringList{QStringLiteral("我"), QStringLiteral("小林"), QStringLiteral("妈妈"),
                         QStringLiteral("一个很长的成员名字")}
           : QStringList{QStringLiteral("Me"), QStringLiteral("Lin"), QStringLiteral("Mum"),
                         QStringLiteral("A member with a long name")};
    // The first member is the user; the others get 770101 to 770103. Index 2 gives 770102, the id
    // that compactPage() and mobilePage() filter by.
    for (int i = 0; i < names.size(); ++i)
        members << BookMember(77002, i == 0 ? kUser : QStringLiteral("77010%1").arg(i), names[i]);
    (void)BookMemberDao().saveAll(members, 77002);
    (void)BookMemberDao().saveAll({BookMember(77001, kUser, names.first())}, 77001);
    BookManager::instance().switchBook(books.first(), false);
}

std::unique_ptr<QWidget> statPage(const ScreenshotContext& context)
{
    AccountManager::instance().resetForTest();
    signInWithBooks(context.language.startsWith(QLatin1String("zh")));
    auto window = hostPage(new QWidget);
    hostNavigator(window.get())->push(BasePage::create<BillStatPage>(std::nullopt));
    // The window owns this object. Children are deleted in the order they were added, so it
    // outlives those the window already has.
    new SignOutWithWindow(window.get());
    return window;
}

BillStatPage* pageOf(QWidget* window)
{
    return window->findChild<BillStatPage*>();
}

/// The side panel with a custom range and both ledgers ticked.
void sidePanel(QWidget* window, const ScreenshotContext&)
{
    // On a timeout QTRY_VERIFY records a failure and returns from this function, so the lines
    // below it can use the pointer.
    QTRY_VERIFY(pageOf(window));
    BillStatPage* page = pageOf(window);
    QTRY_VERIFY(page->state().dataCount() >= 1);
    QTRY_VERIFY(page->filterPanel());
    StatFilterPanelState& state = page->filterPanel()->state();
    QTest::qWait(50);
    const QDate today = Clock::instance().now().date();
    // The range runs from the first of the month to today by the app's clock: on the 15th it
    // covers the 1st to the 15th, on the 1st a single day. An invalid QTime makes QDateTime take
    // midnight.
    state.checkCustomFilter(QDateTime(QDate(today.year(), today.month(), 1), QTime()), true);
    state.checkCustomFilter(QDateTime(today, QTime()), false);
    state.toggleBook(bookOf(77002, QString(), QStringLiteral("--"), 2));
    QTest::qWait(120);
}

/// The compact page, its filter icon tinted by a chosen member.
void compactPage(QWidget* window, const ScreenshotContext&)
{
    QTRY_VERIFY(pageOf(window));
    BillStatPage* page = pageOf(window);
    QTRY_VERIFY(page->state().dataCount() >= 1);
    BookMemberFilter members(BookMember(77002, QStringLiteral("770102"), QStringLiteral("Lin")));
    page->state().selection().applyFilters(std::nullopt, nullptr, &members);
    QTest::qWait(120);
}

/// The phone filter page over the statistics page.
void mobilePage(QWidget* window, const ScreenshotContext&)
{
    QTRY_VERIFY(pageOf(window));
    BillStatPage* page = pageOf(window);
    QTRY_VERIFY(page->state().dataCount() >= 1);
    // The phone page gets the selection of the page below it and an empty confirm callback; the
    // toggles that follow act on its own panel's state and nothing confirms them.
    hostNavigator(window)->push(BasePage::create<StatFilterPageForMobile>(
        page->state().selection(), StatFilterPageForMobile::OnConfirm{}));
    QTRY_VERIFY(window->findChild<StatFilterPageForMobile*>());
    auto* mobile = window->findChild<StatFilterPageForMobile*>();
    QTest::qWait(50);
    StatFilterPanelState& state = mobile->panel()->state();
    state.toggleBook(bookOf(77002, QString(), QStringLiteral("--"), 2));
    state.toggleMember(BookMember(77002, QStringLiteral("770102")));
    QTest::qWait(120);
}

} // namespace

// sidePanel() fails unless the page has a filterPanel(), so this case needs a window wide enough
// for one.
ZV_SCREENSHOT_CASE({QStringLiteral("stat_filter_side_panel"), statPage, sidePanel, {1280}});
ZV_SCREENSHOT_CASE({QStringLiteral("stat_filter_compact"), statPage, compactPage, {400}});
// The phone page exists only where the statistics page has no side panel:
// on wider windows the panel holds the filters.
ZV_SCREENSHOT_CASE({QStringLiteral("stat_filter_page_mobile"), statPage, mobilePage, {400}});
