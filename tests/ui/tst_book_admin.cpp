// A book's administration against the test server's book and bill stores
// and a real database file: the details page and its member rows, hiding,
// leaving and removing, clearing a range of days, merging into another book,
// deleting, the owner checks of the server, and the push after a book was left.
#include "core/core_hooks.h"
#include "core/event_bus.h"
#include "core/kv.h"
#include "db/bill_dao.h"
#include "db/db_provider.h"
#include "db/book_dao.h"
#include "db/book_member_dao.h"
#include "db/user_log_dao.h"
#include "i18n/s.h"
#include "core/app_state.h"
#include "model/home/home_state.h"
#include "net/account_manager.h"
#include "net/api/book_api.h"
#include "net/book_manager.h"
#include "net/sync/data_syncer_v2.h"
#include "net/sync_hooks.h"
#include "server/bill_sync_server.h"
#include "server/book_service.h"
#include "support/api_test_fixture.h"
#include "support/temp_database.h"
#include "support/top_dialogs.h"
#include "support/test_main.h"
#include "ui/book/clear/clear_book_page.h"
#include "ui/book/clear/clear_book_state.h"
#include "ui/book/delete/delete_book_page.h"
#include "ui/book/delete/delete_book_state.h"
#include "ui/book/detail/book_detail_page.h"
#include "ui/book/detail/book_detail_state.h"
#include "ui/book/member/book_member_item_widget.h"
#include "ui/book/migrate/migrate_book_state.h"
#include "ui/kit/confirm_code_dialog.h"
#include "ui/kit/loading_dialog.h"
#include "ui/kit/modal_overlay.h"
#include "ui/kit/page_navigator.h"
#include "ui/kit/process_button.h"
#include "ui/kit/zv_dialog_button.h"
#include "ui/kit/zv_alert_button.h"

#include <QCoroTask>
#include <QLabel>
#include <QLineEdit>
#include <QSqlQuery>
#include <QTimer>
#include <QtTest>

using namespace zv;
using namespace zv::server;
using namespace zv::test;

namespace {

// The confirm code source is pinned to this number in init(), so typeCode() knows what to type
// into the dialog.
constexpr int kCode = 4817;
const QString kOwner = QStringLiteral("u-owner");
const QString kMember = QStringLiteral("u-member");
const QString kOther = QStringLiteral("u-other");
constexpr qint64 kShared = 11;  // the owner's, with the member
constexpr qint64 kTarget = 13;  // the owner's own
constexpr qint64 kForeign = 12; // the other user's, with the owner as member

// No time zone is passed, so the seconds are counted from local time. The day borders in these
// tests are therefore local midnights, for example at(2024, 5, 1) is 00:00:00 on that day.
qint64 at(int y, int m, int d, int hh = 0, int mm = 0, int ss = 0)
{
    return QDateTime(QDate(y, m, d), QTime(hh, mm, ss)).toSecsSinceEpoch();
}

// Creation and update time are set equal to the bill's own time, so a test has just one date to
// reason about. The status defaults to synced; tests that need a bill still waiting for a push
// pass kStatusChanged.
Bill billOf(qint64 id, qint64 bookId, qint64 time, int status = Bill::kStatusSynced,
            const QString& user = kOwner)
{
    Bill b;
    b.id = id;
    b.userid = user;
    b.bookId = bookId;
    b.status = status;
    b.money = 10;
    b.time = time;
    b.createtime = time;
    b.updatetime = time;
    return b;
}

// Ids of the bills in the local database. They are sorted because QList compares element by
// element, so the expected lists can be written in ascending order whatever order the DAO returns.
QList<qint64> localIds()
{
    QList<qint64> ids;
    for (const Bill& b : BillDao().listAll().value())
        ids << b.id;
    std::sort(ids.begin(), ids.end());
    return ids;
}

// Runs the event loop until the coroutine is done and hands back its result, which lets a test use
// a task inside QVERIFY or QCOMPARE. A task can only be moved, hence the std::move.
template <class T> T wait(QCoro::Task<T> task)
{
    return QCoro::waitFor(std::move(task));
}

} // namespace

// Runs pages, page states and API calls against an in-process server and a temporary database,
// then compares three sides: what the server keeps, what the local tables keep and which events
// were announced. Each test starts from init() with three books and the owner signed in;
// signInAs() changes the user and rebuilds the local book table to match. Failure cases usually
// come first in a test, so that the following success proves the refused attempt left the state
// usable.
class TestBookAdmin : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<ApiTestFixture> m_api;
    std::unique_ptr<BookService> m_books;
    std::unique_ptr<BillSyncServer> m_bills;
    std::unique_ptr<TempDatabase> m_db;
    std::unique_ptr<QWidget> m_window;
    // Owned by m_window through its layout, so it is valid only after openDetail() and until the
    // window is replaced or reset.
    PageNavigator* m_navigator = nullptr;
    QStringList m_events;
    // The current book id at the moment each "book.delete" arrived. The event list alone could not
    // show whether the switch to another book came before or after the announcement.
    QList<qint64> m_currentAtDelete;

    /// The book as the signed-in user's book table holds it.
    Book book(qint64 id) const
    {
        // The view depends on who is signed in, so the account has to be set before this is
        // called. A user who does not belong to the book gets a default-constructed Book.
        const std::optional<QJsonObject> view = m_books->bookFor(id, CoreHooks::userId());
        return view ? *Book::fromJson(*view) : Book();
    }

    // Switches the account and makes the local book table hold just the books this user has on the
    // server. The order matters: book(id) reads the signed-in user, so the account comes before
    // the inserts, and the book manager is initialised last, when account and rows are both in
    // place.
    void signInAs(const QString& user)
    {
        AccountManager::instance().resetForTest();
        m_api->signIn(user, QStringLiteral("tok-") + user);
        QVERIFY(AccountManager::instance().onPreLogin(User(user), QStringLiteral("tok-") + user));
        BookDao dao;
        QVERIFY(dao.deleteAll().ok());
        for (qint64 id : {kShared, kTarget, kForeign}) {
            if (m_books->bookFor(id, user))
                QVERIFY(dao.insertOrReplace(book(id)).ok());
        }
        BookManager::instance().init();
    }

    void listen()
    {
        // Records the events in the order they arrive, so tests can compare the whole sequence.
        // The name is captured by value because the loop variable is gone when the listener runs.
        for (const char* name : {"book.delete", "book_refresh_local", "bill.main_refresh_local"}) {
            const QString event = QLatin1String(name);
            EventBus::eventBus().addListener(event, [this, event](const QVariant&) {
                m_events << event;
                if (event == QLatin1String("book.delete"))
                    m_currentAtDelete << BookManager::instance().getCurrentBookId();
            });
        }
    }

    BookDetailPage* openDetail(qint64 id) { return openDetail(book(id)); }
    // Builds a fresh window whose navigator has a plain widget at the bottom, so the details page
    // is a pushed page and can close itself. An earlier window, with its pages, is destroyed when
    // m_window is reassigned.
    BookDetailPage* openDetail(const Book& shown)
    {
        m_window = std::make_unique<QWidget>();
        m_window->resize(400, 800);
        auto* layout = new QVBoxLayout(m_window.get());
        layout->setContentsMargins(0, 0, 0, 0);
        m_navigator = new PageNavigator(new QWidget, m_window.get());
        layout->addWidget(m_navigator);
        m_window->show();
        auto* page = BasePage::create<BookDetailPage>(shown);
        m_navigator->push(page);
        return page;
    }

private Q_SLOTS:
    void init()
    {
        // Listeners on the event bus outlive a single test, so they are dropped before anything
        // else; a leftover one would add its events to this test's list.
        EventBus::eventBus().clear();
        m_events.clear();
        m_currentAtDelete.clear();
        m_api = std::make_unique<ApiTestFixture>();
        QVERIFY(m_api->started);
        // Both services are built on the fixture's server, so the fixture must exist first and go
        // last in cleanup(). useBills() links the two, which is how clearing or merging a book on
        // the server can reach its bills.
        m_books = std::make_unique<BookService>(m_api->server);
        m_bills = std::make_unique<BillSyncServer>(m_api->server);
        m_books->useBills(*m_bills);
        m_db = std::make_unique<TempDatabase>(QStringLiteral("book_admin"));
        m_books->putBook(BookService::book(kShared, kOwner, QStringLiteral("Shop"), 100));
        m_books->addMember(kShared, kMember, QStringLiteral("Mia"));
        m_books->putBook(BookService::book(kTarget, kOwner, QStringLiteral("Home"), 200));
        m_books->putBook(BookService::book(kForeign, kOther, QStringLiteral("Trip"), 300));
        // Makes the signed-in owner an ordinary member of someone else's book, the case for checks
        // that must look at ownership and not just at membership.
        m_books->addMember(kForeign, kOwner);
        // The other user is never signed in through signInAs(), so the server is told of them
        // here.
        m_api->server.addUser(kOther, QStringLiteral("tok-other"));
        // A merge asks for the target book's categories afterwards; this empty list gives that
        // request an answer.
        m_api->server.setReply(QStringLiteral("category"), QStringLiteral("listv2"),
                               ServerReply::ok(QJsonObject{{QStringLiteral("list"), QJsonArray()}}));
        // Needs the books put on the server above, since it copies them into the local table.
        // listen() follows it so that events from signing in do not end up in m_events.
        signInAs(kOwner);
        listen();
        setConfirmCodeSource([] { return kCode; });
    }

    /// Types the code into the dialog over `context` and confirms.
    void typeCode(QWidget* context)
    {
        // Qt Test runs only slots without parameters as tests, so this helper can stand among
        // them. The dialog may appear only after the event loop has turned, so it is polled for
        // and not expected at once.
        TextFieldAlertContent* dialog = nullptr;
        QTRY_VERIFY((dialog = topCodeDialog(context)) != nullptr);
        QTest::keyClicks(dialog->field(), QString::number(kCode));
        QTest::mouseClick(dialog->confirmButton(), Qt::LeftButton);
    }
    // Runs after each test and each data row, also after a failure. The window goes first, so its
    // pages are destroyed while the account, database and server they work with still exist.
    // Resetting the sync hooks drops lambdas that captured a test's local variables, such as the
    // syncer in pushLeavesLeftBooksOut().
    void cleanup()
    {
        setConfirmCodeSource({});
        m_window.reset();
        EventBus::eventBus().clear();
        SyncHooks::reset();
        AccountManager::instance().resetForTest();
        BookManager::instance().init();
        m_db.reset();
        m_bills.reset();
        m_books.reset();
        m_api.reset();
    }

    void memberRowButtons_data()
    {
        // "me" is the signed-in user and "row" the member shown. An empty button text stands for a
        // row without a button. So the owner can remove others but not leave, and a member can
        // only leave.
        QTest::addColumn<QString>("me");
        QTest::addColumn<QString>("row");
        QTest::addColumn<QString>("button");
        QTest::newRow("owner, own row") << kOwner << kOwner << QString();
        QTest::newRow("owner, a member") << kOwner << kMember << S::common_remove();
        QTest::newRow("member, own row") << kMember << kMember << S::book_member_quit();
        QTest::newRow("member, the owner") << kMember << kOwner << QString();
        QTest::newRow("member, another member") << kMember << kOther << QString();
    }
    void memberRowButtons()
    {
        QFETCH(QString, me);
        QFETCH(QString, row);
        QFETCH(QString, button);
        signInAs(me);
        Book shared(kShared, kOwner);
        QStringList quit;
        BookMemberItemWidget widget(shared, BookMember(kShared, row, row),
                                    [&](const QString& id) { quit << id; });
        // The owner label depends on the row alone, whoever is looking; the button depends on both
        // the viewer and the row.
        QCOMPARE(widget.ownerLabel() != nullptr, row == kOwner);
        QCOMPARE(widget.button() ? widget.button()->text() : QString(), button);
        if (widget.button()) {
            widget.button()->click();
            // The callback must receive the id of the row's member, not of the signed-in user. The
            // "owner, a member" row tells the two apart.
            QCOMPARE(quit, QStringList{row});
        }
    }

    void detailsListTheMembers()
    {
        BookDetailPage* page = openDetail(kShared);
        // The rows come from the server after the page is shown, so the count is polled. Two means
        // the owner and the member; the owner is expected first.
        QTRY_COMPARE(page->memberRows().size(), 2);
        QCOMPARE(page->memberRows().at(0)->member().id, kOwner);
        QVERIFY(page->hideSwitch());
        // The fetched members are also stored locally, not just shown.
        QCOMPARE(BookMemberDao().listByBook(kShared).value().size(), 2);
        // The owner removes the member: only that row goes, nothing is announced.
        QCoro::waitFor(page->doQuitBook(kMember));
        QCOMPARE(page->memberRows().size(), 1);
        QVERIFY(m_events.isEmpty());
        QVERIFY(!m_books->bookFor(kShared, kMember));
    }

    void memberLeavesTheBook_data()
    {
        QTest::addColumn<bool>("current");
        QTest::newRow("the current book") << true;
        QTest::newRow("another book") << false;
    }
    void memberLeavesTheBook()
    {
        QFETCH(bool, current);
        signInAs(kMember);
        if (current)
            QVERIFY(BookManager::instance().switchBook(book(kShared), false));
        // The page closes itself once the member has left, so it is held by a QPointer, which
        // turns null and can be checked at the end.
        QPointer<BookDetailPage> page = openDetail(kShared);
        QTRY_COMPARE(page->memberRows().size(), 2);
        QVERIFY(!page->hideSwitch());
        QCoro::waitFor(page->doQuitBook(kMember));
        // Leaving a book refreshes the book list in both cases, but the bill list on the main page
        // is refreshed only if the book left was the current one.
        QStringList expected{"book.delete", "book_refresh_local"};
        if (current)
            expected << "bill.main_refresh_local";
        QCOMPARE(m_events, expected);
        // Holds for both rows: either the default book was current all along, or the switch to it
        // happened before "book.delete" was sent. Listeners thus never see the removed book as
        // current.
        QCOMPARE(m_currentAtDelete, QList<qint64>{Book::kDefaultBookId});
        QCOMPARE(BookManager::instance().getCurrentBookId(), Book::kDefaultBookId);
        QVERIFY(!BookDao().findByUserAndId(kShared, kMember).value());
        QVERIFY(!m_books->bookFor(kShared, kMember));
        QTRY_VERIFY(!page);
    }

    void membersAreRefusedOwnerActions()
    {
        signInAs(kMember);
        // Calls the API directly, past the checks the page states make first, so a refusal here
        // comes from the server's own owner check. The requests run one after the other in the
        // order written, and the name tells which one failed.
        const BookAPI api;
        QList<std::pair<QString, APIResult>> results{
            {"delete", wait(api.deleteBook(kMember, kShared))},
            {"visible", wait(api.changeVisible(kMember, kShared))},
            {"invitecode", wait(api.getInviteCode(kMember, kShared))},
            {"remove the owner", wait(api.removeMember(kMember, kShared, kOwner))},
            {"clear", wait(api.clearBook(kMember, kShared, 0, at(2030, 1, 1)))},
            {"merge", wait(api.migrateBook(kMember, kShared, Book::kDefaultBookId))},
        };
        for (const auto& [name, result] : results)
            QVERIFY2(!result.isSuccess(), qPrintable(name));
        // The owner merges only into a book of its own too.
        signInAs(kOwner);
        // The owner may give kTarget away but does not own kForeign, so owning only the source is
        // not enough. In the next line the same user is a mere member of kForeign and may not
        // remove anyone else from it.
        QVERIFY(!wait(BookAPI().migrateBook(kOwner, kTarget, kForeign)).isSuccess());
        QVERIFY(!wait(BookAPI().removeMember(kOwner, kForeign, kOther)).isSuccess());

        // Through the pages' states nothing changes here either.
        signInAs(kMember);
        // A refused delete must leave the local book row, the server's book and the events
        // untouched, and the state must not stay busy, or a later attempt would be blocked.
        DeleteBookState deleting(book(kShared));
        QVERIFY(!wait(deleting.startDelete()));
        QVERIFY(!deleting.isBusy());
        QVERIFY(BookDao().findByUserAndId(kShared, kMember).value());
        QVERIFY(m_books->hasBook(kShared));
        QVERIFY(m_events.isEmpty());
    }

    void hidingWaitsForTheServer()
    {
        QVERIFY(BookManager::instance().switchBook(book(kShared), false));
        BookDetailState state(book(kShared));
        // A nonzero code makes the book service refuse until failWith(0). The visible flag must
        // then stay 1 in the state and in the table, and the book must stay current: nothing is
        // changed locally ahead of the server's answer.
        m_books->failWith(1001);
        QVERIFY(!wait(state.toggleVisible()));
        QCOMPARE(state.book().visible, 1);
        QCOMPARE(BookDao().findByUserAndId(kShared, kOwner).value()->visible, 1);
        QCOMPARE(BookManager::instance().getCurrentBookId(), kShared);
        QVERIFY(m_events.isEmpty());

        m_books->failWith(0);
        m_api->server.clearLog();
        // A QCoro task starts running when it is called and stops at its first real wait, so the
        // first toggle is already under way when the second is tried. The second returns false
        // without a request of its own, and clearLog() above makes the count of one cover just
        // these two calls.
        QCoro::Task<bool> first = state.toggleVisible();
        QVERIFY(!wait(state.toggleVisible())); // a second tap while the first runs
        QVERIFY(wait(std::move(first)));
        QCOMPARE(m_api->server.requestsTo(QStringLiteral("book/visible")).size(), 1);
        QCOMPARE(state.book().visible, 0);
        QCOMPARE(BookDao().findByUserAndId(kShared, kOwner).value()->visible, 0);
        // A hidden book cannot remain current, so hiding the current one falls back to the default
        // book.
        QCOMPARE(BookManager::instance().getCurrentBookId(), Book::kDefaultBookId);
        QCOMPARE(m_events, QStringList{"book_refresh_local"});
        QCOMPARE(m_books->bookFor(kShared, kOwner)->value(QStringLiteral("visible")).toInt(), 0);

        // The default book is never hidden.
        BookDetailState local(Book::newDefaultBook());
        QVERIFY(!wait(local.toggleVisible()));
        QCOMPARE(m_api->toasts.texts().last(), S::book_hide_except_default());
    }

    void detailRowsRefuseMembers()
    {
        signInAs(kMember);
        BookDetailState state(book(kShared));
        QVERIFY(!state.mayEdit());
        QVERIFY(!state.mayMigrate());
        QVERIFY(!state.mayClear());
        QVERIFY(!state.mayDelete());
        QVERIFY(!state.mayInvite());
        // Each refusal shows exactly one toast, so the list also checks the order of the calls
        // above.
        QCOMPARE(m_api->toasts.texts(),
                 (QStringList{S::book_can_not_edit_other_book(), S::migrate_book_error_only_owner(),
                              S::error_only_book_owner_can_clear(), S::error_can_not_delete_other_book(),
                              S::book_member_invite_only_owner()}));
        signInAs(kOwner);
        BookDetailState local(Book::newDefaultBook());
        QVERIFY(!local.mayDelete());
        QVERIFY(!local.mayInvite());
        QVERIFY(local.mayClear());
        // Skips the five toasts of the member's refusals. Only two follow, because mayClear()
        // accepts the default book without a message.
        QCOMPARE(m_api->toasts.texts().mid(5), (QStringList{S::error_can_not_delete_default_book(),
                                                            S::book_member_not_for_default_book()}));
    }

    // The default book's details, reachable from the book list, offer no
    // edit (its name and cover are its own) and ask the service for no
    // members of a book it does not keep.
    void defaultBookDetailsAskNothingOfTheService()
    {
        signInAs(kOwner);
        BookDetailPage* page = openDetail(Book::newDefaultBook());
        QTRY_VERIFY(page->row(QStringLiteral("category")));
        QVERIFY(!page->row(QStringLiteral("edit")));
        QVERIFY(page->row(QStringLiteral("clear")));
        // Asks for a refresh explicitly and then waits a little, so that a stray members request
        // would have time to reach the server's log before the log is checked to be empty.
        QCoro::waitFor(page->state()->refresh());
        QTest::qWait(50);
        QVERIFY(m_api->server.requestsTo(QStringLiteral("book/members")).isEmpty());
        QVERIFY(m_api->toasts.texts().isEmpty());
        QVERIFY(page->memberRows().isEmpty());
    }

    void clearTakesWholeDays()
    {
        // Bills on both sides of each border. For the range May 1 to May 31, bill 2 at 00:00:00
        // and bill 3 at 23:59:59 are inside, while bills 1 and 4 miss it by one second. Bill 5
        // lies within the dates but belongs to another book, so it must stay.
        const QList<Bill> bills{billOf(1, kShared, at(2024, 4, 30, 23, 59, 59)),
                                billOf(2, kShared, at(2024, 5, 1)),
                                billOf(3, kShared, at(2024, 5, 31, 23, 59, 59)),
                                billOf(4, kShared, at(2024, 6, 1)), billOf(5, kTarget, at(2024, 5, 10))};
        QVERIFY(BillDao().saveAll(bills).ok());
        for (const Bill& b : bills)
            m_bills->putBill(kOwner, b.toJson());

        ClearBookState state(book(kShared));
        QVERIFY(state.book());
        QVERIFY(state.setEnd(QDate(2024, 5, 31)));
        // With the end set to May 31, a start of June 1 would turn the range around and is
        // refused; the next line then sets a valid start.
        QVERIFY(!state.setStart(QDate(2024, 6, 1)));
        QVERIFY(state.setStart(QDate(2024, 5, 1)));

        // When the server refuses, no local bill, log entry or event may appear, and the state
        // must be free again for the second attempt below.
        m_books->failWith(1001);
        QVERIFY(!wait(state.startClear()));
        QVERIFY(!state.isBusy());
        QCOMPARE(localIds(), (QList<qint64>{1, 2, 3, 4, 5}));
        QVERIFY(UserLogDao().listRecent(kOwner, QStringLiteral("ClearBook")).value().isEmpty());
        QVERIFY(m_events.isEmpty());

        m_books->failWith(0);
        QVERIFY(wait(state.startClear()));
        QCOMPARE(localIds(), (QList<qint64>{1, 4, 5}));
        QCOMPARE(m_bills->bills(kOwner).keys(), (QList<qint64>{1, 4, 5}));
        const ServerRequest sent = m_api->server.requestsTo(QStringLiteral("data/clearbook")).last();
        // The picked days are sent as seconds, from the first second of the start day to the last
        // second of the end day. Sending midnight for the end would leave out almost all of May
        // 31, bill 3 included.
        QCOMPARE(sent.field("start").toLongLong(), at(2024, 5, 1));
        QCOMPARE(sent.field("end").toLongLong(), at(2024, 5, 31, 23, 59, 59));
        QCOMPARE(UserLogDao().listRecent(kOwner, QStringLiteral("ClearBook")).value().size(), 1);
        QCOMPARE(m_events, QStringList{"bill.main_refresh_local"});
    }

    void clearTakesOnlyOwnBooks()
    {
        // A book the user does not own is not taken over from the constructor either, so the state
        // starts without a book and startClear() later stops at that, although both dates are set.
        ClearBookState foreign(book(kForeign));
        QVERIFY(!foreign.book());
        QVERIFY(!foreign.chooseBook(book(kForeign)));
        QCOMPARE(m_api->toasts.texts().last(), S::error_only_book_owner_can_clear());
        // Start and end may be the same day, which means that one whole day.
        QVERIFY(foreign.setStart(QDate(2024, 1, 1)));
        QVERIFY(foreign.setEnd(QDate(2024, 1, 1)));
        QVERIFY(!wait(foreign.startClear()));
        QCOMPARE(m_api->toasts.texts().last(), S::error_choose_book_to_clear());

        // Signed out nothing is sent.
        ClearBookState state(book(kShared));
        QVERIFY(state.setStart(QDate(2024, 1, 1)));
        QVERIFY(state.setEnd(QDate(2024, 1, 1)));
        AccountManager::instance().resetForTest();
        m_api->signOut();
        QVERIFY(!wait(state.startClear()));
        QVERIFY(m_api->server.requestsTo(QStringLiteral("data/clearbook")).isEmpty());
    }

    void mergeWaitsForThePush()
    {
        // The syncer is given pointers to both objects, so they are declared before it and
        // destroyed after it.
        AppState appState;
        HomeState home;
        DataSyncerV2 syncer(&appState, &home);
        QVERIFY(BillDao()
                    .saveAll({billOf(1, kShared, at(2024, 5, 1), Bill::kStatusChanged),
                              billOf(2, kShared, at(2031, 1, 1)), billOf(3, kTarget, at(2024, 5, 1))})
                    .ok());
        // Bill 1 is left off the server on purpose: locally it is marked changed and has yet to be
        // pushed. A merge before that push would miss it on the server.
        m_bills->putBill(kOwner, billOf(2, kShared, at(2031, 1, 1)).toJson());
        m_bills->putBill(kOwner, billOf(3, kTarget, at(2024, 5, 1)).toJson());
        MigrateBookState state(book(kShared));
        QVERIFY(state.source());
        QVERIFY(!state.chooseTarget(book(kShared)));
        QCOMPARE(m_api->toasts.texts().last(), S::migrate_book_error_same_book());
        QVERIFY(state.chooseTarget(book(kTarget)));
        int syncs = 0;
        // The push is the real one, so the fault queued below reaches it. The sync after the merge
        // is only counted and not run, which is why the moved bills do not return to the local
        // database within this test.
        state.push = [&syncer]() -> QCoro::Task<bool> { return syncer.startPush(); };
        state.startSync = [&syncs] { ++syncs; };

        // One failing sync request is enough to fail the push. The merge must then not even be
        // requested, and all three bills stay where they are.
        m_bills->queueSyncFault(BillSyncServer::Fault::ServerError);
        QVERIFY(!wait(state.startMigrate()));
        QVERIFY(!state.isBusy());
        QCOMPARE(m_api->toasts.texts().last(), S::migrate_book_error_unsynced_bills());
        QVERIFY(m_api->server.requestsTo(QStringLiteral("data/mergebook")).isEmpty());
        QCOMPARE(localIds(), (QList<qint64>{1, 2, 3}));

        // The fault is used up, so this attempt pushes bill 1 and then merges.
        QVERIFY(wait(state.startMigrate()));
        QCOMPARE(m_api->server.requestsTo(QStringLiteral("data/mergebook")).size(), 1);
        // The source's bills are gone here, the future one too; they come back under the target.
        QCOMPARE(localIds(), QList<qint64>{3});
        // Covers bill 1 too, which reached the server only through the push just before the merge.
        for (const QJsonObject& bill : m_bills->bills(kOwner))
            QCOMPARE(bill.value(QStringLiteral("bookid")).toInteger(), kTarget);
        QTRY_COMPARE(m_api->server.requestsTo(QStringLiteral("category/listv2")).size(), 1);
        QCOMPARE(m_api->server.requestsTo(QStringLiteral("category/listv2")).first().field("bookid"),
                 QString::number(kTarget));
        QCOMPARE(syncs, 1);
        QVERIFY(m_books->bookFor(kTarget, kMember)); // the members came along
    }

    void mergeSourceIsOwned()
    {
        MigrateBookState state(book(kForeign));
        // The constructor does not accept a book owned by someone else as the source, so
        // startMigrate() later reports that no source was chosen.
        QVERIFY(!state.source());
        QVERIFY(!state.chooseSource(book(kForeign)));
        QCOMPARE(m_api->toasts.texts().last(), S::migrate_book_error_only_owner());
        QVERIFY(!wait(state.startMigrate()));
        QCOMPARE(m_api->toasts.texts().last(), S::migrate_book_error_no_source_book());
    }

    void deletingTheCurrentBook()
    {
        QVERIFY(BookManager::instance().switchBook(book(kShared), false));
        QVERIFY(BillDao().saveAll({billOf(1, kShared, at(2024, 5, 1))}).ok());
        DeleteBookState state(book(kShared));
        QVERIFY(wait(state.startDelete()));
        // As with leaving a book, the default book is already current when the deletion is
        // announced.
        QCOMPARE(m_currentAtDelete, QList<qint64>{Book::kDefaultBookId});
        QCOMPARE(m_events, (QStringList{"book.delete", "book_refresh_local"}));
        QVERIFY(!BookDao().findByUserAndId(kShared, kOwner).value());
        QVERIFY(!m_books->hasBook(kShared));
        QCOMPARE(localIds(), QList<qint64>{1}); // the bills stay
    }

    void deletingFromTheDetailsClosesBoth()
    {
        // Both pages are expected to be destroyed by the deletion, so both are held by QPointers
        // that turn null.
        QPointer<BookDetailPage> details = openDetail(kShared);
        details->onDelete();
        QPointer<DeleteBookPage> page;
        QTRY_VERIFY((page = qobject_cast<DeleteBookPage*>(m_navigator->top())));
        page->deleteButton()->click();
        // The button alone must send nothing; the request goes out only after the code has been
        // typed and confirmed.
        QVERIFY(m_api->server.requestsTo(QStringLiteral("book/delete")).isEmpty());
        typeCode(page);
        QTRY_VERIFY(!page);
        QTRY_VERIFY(!details);
        QVERIFY(!m_books->hasBook(kShared));
    }

    void clearingFromThePage()
    {
        QVERIFY(BillDao()
                    .saveAll(
                        {billOf(1, kShared, at(2024, 5, 31, 23, 59, 59)), billOf(2, kShared, at(2024, 6, 1))})
                    .ok());
        // The details page lies beneath the clear page, so closing the latter has a page to return
        // to.
        openDetail(kShared);
        auto* page = BasePage::create<ClearBookPage>(book(kShared));
        m_navigator->push(page);
        QPointer<ClearBookPage> alive(page);
        // With a book but no dates yet, the button shows a message instead of asking for the code.
        page->startButton()->click();
        QCOMPARE(m_api->toasts.texts().last(), S::error_choose_date_range());
        // A single day as the range: bill 1, in its last second, is cleared, and bill 2, one
        // second later, stays.
        page->state()->setStart(QDate(2024, 5, 31));
        page->state()->setEnd(QDate(2024, 5, 31));
        QCOMPARE(page->startText()->text(), QStringLiteral("2024-05-31"));
        QCOMPARE(page->bookText()->text(), QStringLiteral("Shop"));
        page->startButton()->click();
        typeCode(page);
        QTRY_VERIFY(!alive);
        QCOMPARE(localIds(), QList<qint64>{2});
    }

    void aLargeClearKeepsTheWindowRunning_data()
    {
        QTest::addColumn<bool>("fails");
        QTest::newRow("cleared") << false;
        QTest::newRow("a late step fails: nothing changes here") << true;
    }
    void aLargeClearKeepsTheWindowRunning()
    {
        QFETCH(bool, fails);
        // One bill a minute makes 30,000 minutes, or 20 days and 20 hours. The last bill falls on
        // January 21 at 19:59, well inside the range that ends on February 29.
        constexpr int kBills = 30'000;
        const qint64 first = at(2024, 1, 1);
        {
            // A bill a minute from New Year on, in the range; one bill before and one after it stay.
            SqlFile raw(m_db->dataFile());
            // A single recursive statement fills the table far faster than saving the bills one by
            // one. The ids run from 1000 to 30999, clear of bills 1 and 2 below. exec() returns
            // the error text, so an empty string means success.
            QCOMPARE(raw.exec(QStringLiteral(
                                  "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i+1 FROM n WHERE i+1<?) "
                                  "INSERT INTO user_bill (id, userid, type, money, status, time, bookid) "
                                  "SELECT 1000+i, ?, 0, 5, ?, ?+i*60, ? FROM n"),
                              {kBills, kOwner, int(Bill::kStatusSynced), first, kShared}),
                     QString());
            // The trigger aborts the delete of id 30998, the last row but one. If the rows go in
            // id order, nearly all of them are deleted by then, and the count at the end shows
            // whether that work was undone.
            if (fails)
                QCOMPARE(raw.exec(QStringLiteral("CREATE TRIGGER fail_late BEFORE DELETE ON user_bill WHEN "
                                                 "OLD.id = %1 BEGIN SELECT RAISE(ABORT, 'disk says no'); END")
                                      .arg(1000 + kBills - 2)),
                         QString());
        }
        QVERIFY(BillDao()
                    .saveAll({billOf(1, kShared, at(2023, 12, 31, 23, 59, 59)),
                              billOf(2, kShared, at(2024, 3, 1))})
                    .ok());
        // Counts in SQL instead of loading 30,000 bills. A failed query gives -1, which matches no
        // expected count.
        const auto count = [] {
            QSqlQuery q(DBProvider::db().database().value());
            return q.exec(QStringLiteral("SELECT count(*) FROM user_bill")) && q.next() ? q.value(0).toInt()
                                                                                        : -1;
        };
        QCOMPARE(count(), kBills + 2);

        openDetail(kShared);
        auto* page = BasePage::create<ClearBookPage>(book(kShared));
        m_navigator->push(page);
        QPointer<ClearBookPage> alive(page);
        QVERIFY(page->state()->setStart(QDate(2024, 1, 1)));
        QVERIFY(page->state()->setEnd(QDate(2024, 2, 29)));
        // Ticks of the window's event loop seen under the busy dialog while the local part runs.
        int ticks = 0;
        QSet<QString> progress;
        // An interval of zero fires whenever the event loop gets a turn. Ticks count only while
        // the busy dialog is on top and shows a text, so a local part that blocked the window in
        // one piece would leave the number near zero.
        QTimer ticker;
        ticker.setInterval(0);
        connect(&ticker, &QTimer::timeout, this, [&] {
            auto* busy = qobject_cast<LoadingDialog*>(ModalOverlay::topOf(m_window.get()));
            if (busy && !busy->text().isEmpty()) {
                ++ticks;
                if (!progress.contains(busy->text()))
                    qDebug() << "DBG" << busy->text() << count();
                progress.insert(busy->text());
                // A tap beside the dialog must not dismiss it while bills are being deleted.
                QVERIFY(!busy->cancelOnTouchOutSide());
            }
        });
        ticker.start();
        page->startButton()->click();
        typeCode(page);
        // The page closes in both rows, also when the local part fails. The long limit leaves room
        // for slow machines.
        QTRY_VERIFY_WITH_TIMEOUT(!alive, 120'000);
        ticker.stop();
        QVERIFY2(ticks > 3, qPrintable(QString::number(ticks)));
        // At least four different texts must have been seen, so the dialog has to report progress
        // and not just stay open.
        QVERIFY(progress.size() > 3);
        QVERIFY(!qobject_cast<LoadingDialog*>(ModalOverlay::topOf(m_window.get())));
        // Either everything in the range is gone and only bills 1 and 2 remain, or all 30,002 are
        // still there. A number in between would mean a half-finished clear.
        QCOMPARE(count(), fails ? kBills + 2 : 2);
        QCOMPARE(m_events, QStringList{"bill.main_refresh_local"});
    }

    void pushLeavesLeftBooksOut()
    {
        AppState appState;
        HomeState home;
        DataSyncerV2 syncer(&appState, &home);
        QStringList reports;
        // Both this hook and the deleteBook hook below refer to local variables of this test;
        // cleanup() resets them before another test can call them.
        SyncHooks::reportPushFailure = [&](const QString& text) { reports << text; };
        signInAs(kMember);
        // The member also belongs to another shared book, which they keep.
        m_books->addMember(kForeign, kMember);
        QList<Bill> waiting;
        for (qint64 id : {1, 2, 3})
            waiting << billOf(id, kShared, at(2024, 5, int(id)), Bill::kStatusChanged, kMember);
        // Bills 4 and 5 sit in books the member still has, the default one and the other shared
        // one. They must go out although bills 1 to 3 of the left book are held back.
        waiting << billOf(4, Book::kDefaultBookId, at(2024, 5, 4), Bill::kStatusChanged, kMember);
        waiting << billOf(5, kForeign, at(2024, 5, 5), Bill::kStatusChanged, kMember);
        QVERIFY(BillDao().saveAll(waiting).ok());
        // Connects leaving a book to the syncer, so that this syncer can be told about the book.
        SyncHooks::deleteBook = [&syncer](qint64 id) { syncer.deleteBook(id); };
        BookDetailState state(book(kShared));
        QVERIFY(wait(state.doQuitBook(kMember)));

        QVERIFY(wait(syncer.startPush()));
        // The second push must neither send the held bills nor report them again, hence a single
        // report after two pushes.
        QVERIFY(wait(syncer.startPush()));
        QCOMPARE(m_bills->bills(kMember).keys(), (QList<qint64>{4, 5}));
        QCOMPARE(reports.size(), 1);
        QVERIFY2(reports.first().contains(QStringLiteral("book 11: 3 bills")), qPrintable(reports.first()));
        // The held bills are not dropped or marked as synced. They keep their changed status,
        // which is what lets them go out later.
        for (qint64 id : {1, 2, 3})
            QCOMPARE(BillDao().findById(id).value()->status, Bill::kStatusChanged);

        // Back in the book (joined again on the service too), its bills go out again.
        m_books->addMember(kShared, kMember, QStringLiteral("Mia"));
        // The owner stays kOwner, while memberId makes this the member's row in the local table.
        // With that row back, the next push sends bills 1 to 3 as well, and the server has all
        // five.
        Book back(kShared, kOwner);
        back.memberId = kMember;
        QVERIFY(BookDao().insertOrReplace(back).ok());
        QVERIFY(wait(syncer.startPush()));
        QCOMPARE(m_bills->bills(kMember).size(), 5);
    }
};

// The class is declared in a .cpp file and uses Q_OBJECT, so the generated .moc file has to be
// included after it; without it the class's meta-object code would be missing at link time.
ZV_TEST_MAIN(TestBookAdmin)
#include "tst_book_admin.moc"
