/*
 * Registers screenshot cases for a shared ledger's detail, member permission, clear, migrate and
 * delete pages. A case's first callback signs a user in and then builds the page in a hosted
 * window. An optional second callback gets that window and drives the page into the state to be
 * pictured. The account, the user id hook and the book manager are shared by the whole process, so
 * the window carries an object that puts them back when it is destroyed. The detail cases differ
 * in which user looks at the ledger.
 */
#include "core/core_hooks.h"
#include "model/user.h"
#include "net/account_manager.h"
#include "net/book_manager.h"
#include "screenshots/screenshot_host.h"
#include "screenshots/screenshot_registry.h"
#include "ui/book/clear/clear_book_page.h"
#include "ui/book/clear/clear_book_state.h"
#include "ui/book/delete/delete_book_page.h"
#include "ui/book/detail/book_detail_page.h"
#include "ui/book/detail/book_detail_state.h"
#include "ui/book/migrate/migrate_book_page.h"
#include "ui/book/migrate/migrate_book_state.h"
#include "ui/kit/tips/tile_tips_list_sheet.h"

#include <QDateTime>
#include <QTest>

using namespace zv;
using namespace zv::test;

namespace {

const QString kOwner = QStringLiteral("870001");
const QString kMember = QStringLiteral("870002");

/// Signs out when the case's window goes.
class SignOutWithWindow final : public QObject
{
public:
    explicit SignOutWithWindow(QObject* window) : QObject(window) {}
    // The object is a child of the window, so this runs while the window is being destroyed. The
    // account is reset before the book manager is initialised again, and the hook gets an empty id
    // in place of the one captured at sign-in.
    ~SignOutWithWindow() override
    {
        AccountManager::instance().resetForTest();
        CoreHooks::userId = [] { return QString(); };
        BookManager::instance().init();
    }
};

bool isZh(const ScreenshotContext& context)
{
    return context.language.startsWith(QLatin1String("zh"));
}

Book sharedBook(const ScreenshotContext& context, qint64 id = 87001)
{
    Book b(id, kOwner);
    b.name = isZh(context) ? QStringLiteral("家庭共享账本") : QStringLiteral("Family shared ledger");
    b.typeName = isZh(context) ? QStringLiteral("日常") : QStringLiteral("Daily");
    b.cover = QStringLiteral("-");
    b.membercount = 3;
    // Built in local time: formatting it back locally gives 8 March 2024, 09:30 in whichever zone
    // the run uses, while the seconds value differs by zone.
    b.createtime = QDateTime(QDate(2024, 3, 8), QTime(9, 30)).toSecsSinceEpoch();
    return b;
}

Book travelBook(const ScreenshotContext& context)
{
    // A copy that differs from the shared ledger in id and name alone, so the migrate case has a
    // target, 87002, distinct from its source, 87001.
    Book b = sharedBook(context, 87002);
    b.name = isZh(context) ? QStringLiteral("旅行账本") : QStringLiteral("Travel ledger");
    return b;
}

QList<BookMember> members(const ScreenshotContext& context)
{
    // The rows carry 87001, the default id of `sharedBook`, and have to follow it if it changes.
    // Both users that the cases sign in, kOwner and kMember, are in the list.
    return {
        BookMember(87001, kOwner, isZh(context) ? QStringLiteral("王小明") : QStringLiteral("Alex Morgan")),
        BookMember(87001, kMember, isZh(context) ? QStringLiteral("李华") : QStringLiteral("Jamie Lee")),
        BookMember(87001, QStringLiteral("870003"),
                   isZh(context) ? QStringLiteral("张三") : QStringLiteral("Sam Taylor"))};
}

/// Signs the user in for the rows' owner tests, made when the page is.
void signIn(const QString& user)
{
    AccountManager::instance().onPreLogin(User(user), QStringLiteral("token"));
    // The id is captured by value because the hook goes on being callable after this function has
    // returned, until the window's cleanup replaces it.
    CoreHooks::userId = [user] { return user; };
}

std::unique_ptr<QWidget> host(QWidget* page)
{
    std::unique_ptr<QWidget> window = hostPage(page);
    // No pointer is kept, as the window is the parent and deletes the object.
    new SignOutWithWindow(window.get());
    return window;
}

std::unique_ptr<QWidget> buildDetail(const QString& user, const ScreenshotContext& context)
{
    signIn(user);
    Book book = sharedBook(context);
    // The ledger belongs to kOwner either way. For kMember, memberId becomes "870002"; for the
    // owner the field keeps its default.
    if (user != kOwner)
        book.memberId = user;
    return host(BasePage::create<BookDetailPage>(book));
}

// Hands the sample members straight to the page's state and returns the page for further steps.
// Null means that the top page is of another type, which the callers' QVERIFY turns into a failed
// case.
BookDetailPage* showMembers(QWidget* window, const ScreenshotContext& context)
{
    auto* page = qobject_cast<BookDetailPage*>(hostTop(window));
    if (!page)
        return nullptr;
    page->state()->onGetMembers(members(context));
    return page;
}

} // namespace

ZV_SCREENSHOT_CASE({QStringLiteral("book_detail_owner"),
                    [](const ScreenshotContext& c) { return buildDetail(kOwner, c); },
                    [](QWidget* window, const ScreenshotContext& c) { QVERIFY(showMembers(window, c)); }});
ZV_SCREENSHOT_CASE({QStringLiteral("book_detail_member"),
                    [](const ScreenshotContext& c) { return buildDetail(kMember, c); },
                    [](QWidget* window, const ScreenshotContext& c) { QVERIFY(showMembers(window, c)); }});
ZV_SCREENSHOT_CASE({QStringLiteral("book_member_permissions"),
                    [](const ScreenshotContext& c) { return buildDetail(kOwner, c); },
                    [](QWidget* window, const ScreenshotContext& c) {
                        BookDetailPage* page = showMembers(window, c);
                        QVERIFY(page);
                        page->showMemberPermissionSheet();
                        // The sheet need not exist as soon as the call returns, so the search is
                        // repeated until it is found or the time runs out.
                        QTRY_VERIFY(window->findChild<TileTipsListSheet*>());
                    }});
ZV_SCREENSHOT_CASE({QStringLiteral("book_clear"),
                    [](const ScreenshotContext& c) {
                        signIn(kOwner);
                        return host(BasePage::create<ClearBookPage>(sharedBook(c)));
                    },
                    [](QWidget* window, const ScreenshotContext&) {
                        auto* page = qobject_cast<ClearBookPage*>(hostTop(window));
                        QVERIFY(page);
                        // A fixed range, 1 to 31 May 2024, keeps the picture from depending on the
                        // day of the run.
                        page->state()->setStart(QDate(2024, 5, 1));
                        page->state()->setEnd(QDate(2024, 5, 31));
                    }});
ZV_SCREENSHOT_CASE({QStringLiteral("book_migrate"),
                    [](const ScreenshotContext& c) {
                        signIn(kOwner);
                        return host(BasePage::create<MigrateBookPage>(sharedBook(c)));
                    },
                    [](QWidget* window, const ScreenshotContext& c) {
                        auto* page = qobject_cast<MigrateBookPage*>(hostTop(window));
                        QVERIFY(page);
                        page->state()->chooseTarget(travelBook(c));
                    }});
// There is no second callback, so the page is pictured as it was built.
ZV_SCREENSHOT_CASE({QStringLiteral("book_delete"), [](const ScreenshotContext& c) {
                        signIn(kOwner);
                        return host(BasePage::create<DeleteBookPage>(sharedBook(c)));
                    }});
