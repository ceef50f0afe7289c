// The book list presenter against the test server's book store and a real
// database file: stamps, the cache, the order, the current book and the
// final report that stops a refresh.
#include "core/core_hooks.h"
#include "core/event_bus.h"
#include "core/kv.h"
#include "db/book_dao.h"
#include "i18n/s.h"
#include "net/account_manager.h"
#include "net/api/book_api.h"
#include "net/book_manager.h"
#include "server/book_service.h"
#include "support/api_test_fixture.h"
#include "support/fake_clock.h"
#include "support/temp_database.h"
#include "support/test_main.h"
#include "ui/book/book_list_presenter_impl.h"
#include "ui/book/book_list_view.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QtTest>

#include <algorithm>

using namespace zv;
using namespace zv::server;
using namespace zv::test;

namespace {

const QString kUser = QStringLiteral("u-book-1");
const QString kToken = QStringLiteral("tok-book-1");
// Milliseconds, as the clock and the refresh stamps use them. A book's createtime is in seconds,
// so a book made now gets kNow / 1000.
const qint64 kNow = 1'750'000'000'000;

// Stands in for the page: it keeps the ids of each report in order, together with the final flag.
// A test can thus check how many reports came, what they held and which one would end the refresh.
struct RecordingView final : BookListView
{
    QList<std::pair<QList<qint64>, bool>> reports;
    void onGetList(const QList<Book>& books, bool isFinal) override
    {
        QList<qint64> ids;
        for (const Book& b : books)
            ids << b.bookid;
        reports.append({ids, isFinal});
    }
};

// Reduces a list to its ids without sorting, so comparing the result checks the order as well as
// the content.
QList<qint64> idsOf(const QList<Book>& books)
{
    QList<qint64> ids;
    for (const Book& b : books)
        ids << b.bookid;
    return ids;
}

// An empty sort means that the book has no sort value, which ranks differently from a sort of 0.
Book bookOf(qint64 id, int visible, std::optional<int> sort, qint64 createtime)
{
    Book b(id, kUser);
    b.name = QStringLiteral("B%1").arg(id);
    b.visible = visible;
    b.sort = sort;
    b.createtime = createtime;
    return b;
}

} // namespace

// Calls the presenter directly, without a page. loadFromAPI() takes the server's list into the
// table, stamps it and reports it, loadFromDB() reads the table back, and refresh() joins the two.
// QCoro::waitFor() runs the event loop until a task ends, so most tests read as straight
// sequences. The server, database and clock are made anew for every test and data row.
class TestBookListPresenter : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<ApiTestFixture> m_fixture;
    std::unique_ptr<BookService> m_books;
    std::unique_ptr<TempDatabase> m_db;
    std::unique_ptr<FakeClock> m_clock;
    // Names of the watched book events in order of arrival. Tests clear it after their setup, so
    // that it holds just what the next load sends.
    QStringList m_events;

    // The server, AccountManager and the user hook must agree on who is signed in. BookManager
    // starts last, when all three know the user.
    void signIn()
    {
        m_fixture->signIn(kUser, kToken);
        QVERIFY(AccountManager::instance().onPreLogin(User(kUser), kToken));
        CoreHooks::userId = [] { return kUser; };
        BookManager::instance().init();
    }

    void putBook(qint64 id, const QString& name, qint64 createtime, std::optional<int> sort = std::nullopt)
    {
        m_books->putBook(BookService::book(id, kUser, name, createtime, sort));
    }

    // Counts from the start of the test, since nothing clears the server's record; an expected
    // size includes the calls of earlier steps.
    QList<ServerRequest> listCalls() const
    {
        return m_fixture->server.requestsTo(QStringLiteral("book/list"));
    }

private Q_SLOTS:
    void init()
    {
        EventBus::eventBus().clear();
        m_fixture = std::make_unique<ApiTestFixture>();
        QVERIFY(m_fixture->started);
        m_books = std::make_unique<BookService>(m_fixture->server);
        m_db = std::make_unique<TempDatabase>(QStringLiteral("books"));
        m_clock = std::make_unique<FakeClock>(kNow);
        AccountManager::instance().resetForTest();
        signIn();
        m_events.clear();
        // Registered after the sign-in, so events sent while signing in do not reach the list. The
        // event name is captured by value because the loop variable is gone when the listener
        // runs.
        for (const char* name : {"book.submit", "book.rangechanged", "book.switch"}) {
            const QString event = QString::fromLatin1(name);
            EventBus::eventBus().addListener(
                event, [this, event](const QVariant&) { m_events << event; }, this);
        }
    }
    // The managers are reset while the clock and the database still exist. The book store goes
    // before the fixture that owns its server.
    void cleanup()
    {
        EventBus::eventBus().clear();
        AccountManager::instance().resetForTest();
        BookManager::instance().init();
        m_clock.reset();
        m_db.reset();
        m_books.reset();
        m_fixture.reset();
    }

    void savedListStampsBothFiltersAndExpiresAfterTwelveHours()
    {
        putBook(11, QStringLiteral("Home"), 100);
        putBook(12, QStringLiteral("Trip"), 200);
        BookListPresenterImpl presenter;
        // Nothing has been loaded yet, so the empty table alone makes the list due.
        QVERIFY(BookListPresenterImpl::needRefresh(presenter.loadFromDB(-1), -1));
        const auto loaded = QCoro::waitFor(presenter.loadFromAPI(-1));
        QVERIFY(loaded);
        QCOMPARE(idsOf(*loaded), (QList<qint64>{11, 12}));
        QCOMPARE(listCalls().constLast().field(QStringLiteral("t")), QStringLiteral("-1"));
        // Visibility -1 asks for shown and hidden books together, so one load writes a stamp for
        // each of the two filters.
        QCOMPARE(KV::getUserInt(QStringLiteral("book_refresh_1")), kNow);
        QCOMPARE(KV::getUserInt(QStringLiteral("book_refresh_0")), kNow);
        // The stored key has the user's id in front, which keeps the stamps of different accounts
        // apart.
        QVERIFY(KV::containsKey(kUser + QStringLiteral("_book_refresh_1")));
        QVERIFY(KV::containsKey(kUser + QStringLiteral("_book_refresh_0")));
        const QList<Book> cached = presenter.loadFromDB(-1);
        QCOMPARE(idsOf(cached), (QList<qint64>{11, 12}));
        QVERIFY(!BookListPresenterImpl::needRefresh(cached, -1));
        // Steps up to the border: at an age of exactly 43'200'000 ms the list still counts as
        // fresh, and one millisecond more makes it due.
        m_clock->advanceMs(BookListPresenterImpl::kRefreshIntervalMs);
        QVERIFY(!BookListPresenterImpl::needRefresh(cached, -1));
        QVERIFY(!BookListPresenterImpl::needRefresh(cached, 1));
        m_clock->advanceMs(1);
        QVERIFY(BookListPresenterImpl::needRefresh(cached, -1));
        QVERIFY(BookListPresenterImpl::needRefresh(cached, 0));
        // Either stamp missing makes -1 due.
        KV::saveUserInt(QStringLiteral("book_refresh_1"), kNow + 43'200'001);
        // The clock now stands at kNow + 43'200'001, so the stamp for shown books has an age of
        // zero while the one for hidden books is over the limit. The combined list follows the
        // older of the two.
        QVERIFY(BookListPresenterImpl::needRefresh(cached, -1));
        QVERIFY(!BookListPresenterImpl::needRefresh(cached, 1));
        // An empty list and a missing one are due even though the stamp for this filter is fresh.
        QVERIFY(BookListPresenterImpl::needRefresh(QList<Book>(), 1));
        QVERIFY(BookListPresenterImpl::needRefresh(std::nullopt, 1));
    }

    void emptyServerListClearsThatFilterAndStampsNothing()
    {
        // Written straight to the table, as the server has no books: 21 is shown and 22 is hidden.
        // The load for shown books may remove the first and must leave the second.
        BookDao dao;
        QVERIFY(dao.insertOrReplace(bookOf(21, 1, 0, 1)).ok());
        QVERIFY(dao.insertOrReplace(bookOf(22, 0, 0, 2)).ok());
        BookListPresenterImpl presenter;
        const auto loaded = QCoro::waitFor(presenter.loadFromAPI(1));
        QVERIFY(loaded);
        // An empty list is a successful answer and differs from nullopt, which stands for no
        // result.
        QVERIFY(loaded->isEmpty());
        QCOMPARE(idsOf(presenter.loadFromDB(-1)), QList<qint64>{22});
        // Without a stamp the empty answer is not remembered as fresh, so the next refresh asks
        // the server again.
        QVERIFY(!KV::containsKey(kUser + QStringLiteral("_book_refresh_1")));
        QVERIFY(BookListPresenterImpl::needRefresh(presenter.loadFromDB(1), 1));
    }

    // The default book is put in front for a signed-in user's shown and combined lists, but not
    // for the hidden list or when signed out. A row for it already in the table must not make it
    // appear twice.
    void choosableBooksStartWithTheLocalDefault_data()
    {
        QTest::addColumn<bool>("signedIn");
        QTest::addColumn<int>("visible");
        QTest::addColumn<QList<qint64>>("stored");
        QTest::addColumn<QList<qint64>>("offered");
        QTest::newRow("shown") << true << 1 << QList<qint64>{11, 12} << QList<qint64>{-1, 11, 12};
        QTest::newRow("all") << true << -1 << QList<qint64>{11, 12} << QList<qint64>{-1, 11, 12};
        QTest::newRow("no book of the service") << true << 1 << QList<qint64>{} << QList<qint64>{-1};
        QTest::newRow("a stored row of the default book")
            << true << -1 << QList<qint64>{-1, 11} << QList<qint64>{-1, 11};
        QTest::newRow("hidden") << true << 0 << QList<qint64>{11} << QList<qint64>{11};
        QTest::newRow("signed out") << false << 1 << QList<qint64>{11} << QList<qint64>{11};
    }
    // Calls the static function on lists built in memory, so neither the table nor the server
    // takes part.
    void choosableBooksStartWithTheLocalDefault()
    {
        QFETCH(bool, signedIn);
        QFETCH(int, visible);
        QFETCH(QList<qint64>, stored);
        QFETCH(QList<qint64>, offered);
        if (!signedIn) {
            AccountManager::instance().resetForTest();
            CoreHooks::userId = [] { return QString(); };
        }
        QList<Book> books;
        for (qint64 id : stored) {
            Book b = bookOf(id, visible == 0 ? 0 : 1, std::nullopt, id);
            // Every input book gets this name. In the row where the default book is already
            // stored, the check for its own name below shows that the stored name was replaced.
            b.name = QStringLiteral("Stored");
            books << b;
        }
        const QList<Book> choosable = BookListPresenterImpl::withLocalDefault(books, visible);
        QCOMPARE(idsOf(choosable), offered);
        // True for the rows that offer the default book. It must carry the signed-in user's id,
        // not just the right name.
        if (offered.first() == Book::kDefaultBookId) {
            QCOMPARE(choosable.first().name, S::book_default_name());
            QCOMPARE(choosable.first().userid, kUser);
        }
    }

    // The default book alone is not the service's list: it is still fetched.
    void theDefaultBookAloneIsDue()
    {
        // The stamp has an age of zero, so the content of the list alone decides the two answers
        // below.
        KV::saveUserInt(BookListPresenterImpl::refreshKey(1), kNow);
        QVERIFY(BookListPresenterImpl::needRefresh(QList<Book>{Book::newDefaultBook()}, 1));
        QVERIFY(!BookListPresenterImpl::needRefresh(QList<Book>{Book::newDefaultBook(), bookOf(5, 1, 0, 1)}, 1));
    }

    // Each number is an index into the ordered list of the test. The same six books arrive in
    // three orders and must leave in one, so the result cannot depend on how they came in.
    void serverOrderIsStrict_data()
    {
        QTest::addColumn<QList<int>>("permutation");
        QTest::newRow("as listed") << QList<int>{0, 1, 2, 3, 4, 5};
        QTest::newRow("reversed") << QList<int>{5, 4, 3, 2, 1, 0};
        QTest::newRow("mixed") << QList<int>{3, 0, 5, 1, 4, 2};
    }
    // The books are chosen so that each rule decides somewhere. 3 and 7 tie on sort 0 and time 50,
    // so the id decides. 2 with sort 4 stands before 1, which has none, although 1 is older. 1 and
    // 9 tie on time 5. 4 comes last because it is hidden, in spite of sort 0 and the earliest
    // time.
    void serverOrderIsStrict()
    {
        QFETCH(QList<int>, permutation);
        // Shown before hidden, a sort value before none, sort, time, then id.
        const QList<Book> ordered{bookOf(3, 1, 0, 50),           bookOf(7, 1, 0, 50),
                                  bookOf(2, 1, 4, 10),           bookOf(1, 1, std::nullopt, 5),
                                  bookOf(9, 1, std::nullopt, 5), bookOf(4, 0, 0, 1)};
        QList<Book> input;
        for (int i : permutation)
            input << ordered.at(i);
        BookListPresenterImpl::sortBookList(input);
        QCOMPARE(idsOf(input), idsOf(ordered));
    }

    // Changes the current book on the server step by step and checks which event each load sends.
    // A changed range alone sends one event, a changed name with a changed range sends a different
    // single one, and an unchanged book sends none.
    void renamedCurrentBookSendsSubmitOnly()
    {
        QJsonObject trip = BookService::book(31, kUser, QStringLiteral("Trip"), 100);
        trip.insert(QStringLiteral("config"), QJsonObject{{QStringLiteral("range"), QStringLiteral("m5")}});
        m_books->putBook(trip);
        BookListPresenterImpl presenter;
        QVERIFY(QCoro::waitFor(presenter.loadFromAPI(1)));
        // The comparison is made for the current book, so it has to be this one first. The switch
        // sends events of its own, which are cleared next.
        QVERIFY(BookManager::instance().switchBook(presenter.loadFromDB(1).first(), false));
        m_events.clear();

        // The range alone changed.
        trip.insert(QStringLiteral("config"), QJsonObject{{QStringLiteral("range"), QStringLiteral("m9")}});
        m_books->putBook(trip);
        QVERIFY(QCoro::waitFor(presenter.loadFromAPI(1)));
        QCOMPARE(m_events, QStringList{QStringLiteral("book.rangechanged")});

        // Name and range changed: only the submit goes out.
        m_events.clear();
        trip.insert(QStringLiteral("name"), QStringLiteral("Journey"));
        trip.insert(QStringLiteral("config"), QJsonObject{{QStringLiteral("range"), QStringLiteral("m2")}});
        m_books->putBook(trip);
        QVERIFY(QCoro::waitFor(presenter.loadFromAPI(1)));
        QCOMPARE(m_events, QStringList{QStringLiteral("book.submit")});
        // The event alone is not enough: BookManager must hold the new name as well.
        QCOMPARE(BookManager::instance().currentBook().name, QStringLiteral("Journey"));

        // Nothing changed: nothing goes out.
        m_events.clear();
        QVERIFY(QCoro::waitFor(presenter.loadFromAPI(1)));
        QVERIFY(m_events.isEmpty());
    }

    // Takes the current book through two states: hidden but still known, where it stays current,
    // and gone altogether, where the default book takes over. What decides is whether the table
    // still has the book, not whether the loaded list does.
    void currentBookGoneFallsBackUnlessOnlyHidden()
    {
        putBook(41, QStringLiteral("Home"), 100);
        BookListPresenterImpl presenter;
        QVERIFY(QCoro::waitFor(presenter.loadFromAPI(-1)));
        QVERIFY(BookManager::instance().switchBook(presenter.loadFromDB(1).first(), false));
        // Hidden on another device: the hidden list holds it, and the shown
        // list that no longer does leaves it in place, as the table has it.
        m_books->setHidden(41, kUser, true);
        QVERIFY(QCoro::waitFor(presenter.loadFromAPI(0)));
        QCOMPARE(BookManager::instance().getCurrentBookId(), 41);
        // The load for hidden books also renews the current book's own data, so its visibility
        // follows the server.
        QCOMPARE(BookManager::instance().currentBook().visible, 0);
        QVERIFY(QCoro::waitFor(presenter.loadFromAPI(1)));
        QCOMPARE(BookManager::instance().getCurrentBookId(), 41);
        // Gone from the server and so from the table: the default book.
        m_fixture->server.enqueueReply(QStringLiteral("book"), QStringLiteral("list"),
                                       ServerReply::ok(QJsonObject{{QStringLiteral("list"), QJsonArray()}}));
        // The queued empty reply answers this one call in place of the store, which still has book
        // 41. With visibility -1 it covers hidden books too, so 41 leaves the table.
        QVERIFY(QCoro::waitFor(presenter.loadFromAPI(-1)));
        QCOMPARE(BookManager::instance().getCurrentBookId(), Book::kDefaultBookId);
    }

    // A view keeps its spinner until a final report, so one has to come after a failure as well.
    // The test goes through an unforced load that fails, a forced one that fails, and a list that
    // is still fresh.
    void refreshReportsFinalEvenWhenTheLoadFails()
    {
        RecordingView view;
        BookListPresenterImpl presenter(&view);
        m_books->failWith(1001);
        QCoro::waitFor(presenter.refresh(1, false));
        // The empty table is due: a non-final report, then the final one after the failure.
        QCOMPARE(view.reports.size(), 2);
        QVERIFY(!view.reports.at(0).second);
        QVERIFY(view.reports.at(1).second);
        // The first report came from the table, so the two reports took a single request.
        QCOMPARE(listCalls().size(), 1);

        view.reports.clear();
        QCoro::waitFor(presenter.refresh(1, true));
        // A forced refresh skips the early report from the table and sends just the final one.
        QCOMPARE(view.reports.size(), 1);
        QVERIFY(view.reports.at(0).second);

        // Fresh stamps: the table's list is final and the server is not asked.
        m_books->failWith(0);
        putBook(51, QStringLiteral("Home"), 1);
        // A successful forced load fills the table and sets the stamp, which the unforced refresh
        // below relies on.
        QCoro::waitFor(presenter.refresh(1, true));
        view.reports.clear();
        QCoro::waitFor(presenter.refresh(1, false));
        QCOMPARE(view.reports.size(), 1);
        QCOMPARE(view.reports.at(0).first, QList<qint64>{51});
        QVERIFY(view.reports.at(0).second);
        // Two failed calls and the successful forced one. The last refresh added none.
        QCOMPARE(listCalls().size(), 3);
    }

    void signedOutStoresNothingAndForcedRefreshDoesNothing()
    {
        putBook(61, QStringLiteral("Home"), 1);
        // All three places are signed out, the reverse of signIn(): the account, the test server
        // and the hook that tells the id. Book 61 stays on the server for kUser.
        AccountManager::instance().resetForTest();
        m_fixture->signOut();
        CoreHooks::userId = [] { return QString(); };
        RecordingView view;
        BookListPresenterImpl presenter(&view);
        // Without a user, a forced refresh ends before it reports or asks the server.
        QCoro::waitFor(presenter.refresh(1, true));
        QVERIFY(view.reports.isEmpty());
        QVERIFY(listCalls().isEmpty());
        // Not forced: the table's (empty) list, final, and no server load.
        QCoro::waitFor(presenter.refresh(1, false));
        QCOMPARE(view.reports.size(), 1);
        QVERIFY(view.reports.at(0).second);
        QVERIFY(listCalls().isEmpty());
        // The chooser's public load: shown, not stored.
        const auto loaded = QCoro::waitFor(presenter.loadFromAPI(1));
        QVERIFY(loaded);
        // Book 61 belongs to kUser, so a call without a user does not get it. The call itself did
        // go out, as the next check reads its fields.
        QVERIFY(loaded->isEmpty());
        QCOMPARE(listCalls().constLast().field(QStringLiteral("uid")), QString());
        // Neither rows nor a stamp may be left behind, or the next account could take them for its
        // own.
        QVERIFY(BookDao().listAll().value().isEmpty());
        QVERIFY(!KV::containsKey(QStringLiteral("book_refresh_1")));
    }

    // Starts two loads, of which the first gets its answer last. The late answer is empty, so if
    // it were applied, book 71 would vanish from the table.
    void olderReplyNeverReplacesNewerList()
    {
        putBook(71, QStringLiteral("Home"), 1);
        RecordingView view;
        BookListPresenterImpl presenter(&view);
        // The queued reply goes to the first list call and is held for 800 ms. The second call
        // finds the queue empty and is answered from the store.
        m_fixture->server.enqueueReply(
            QStringLiteral("book"), QStringLiteral("list"),
            ServerReply::ok(QJsonObject{{QStringLiteral("list"), QJsonArray()}}).after(800));
        // A QCoro task starts running when it is called, so both requests are under way before
        // either is awaited, and this one is the older.
        QCoro::Task<std::optional<QList<Book>>> slow = presenter.loadFromAPI(1);
        QCoro::Task<std::optional<QList<Book>>> fast = presenter.loadFromAPI(1);
        // Tasks can be moved but not copied, hence std::move.
        const auto second = QCoro::waitFor(std::move(fast));
        const auto first = QCoro::waitFor(std::move(slow));
        QVERIFY(second);
        // The overtaken load returns nullopt, which callers can tell apart from an empty list. It
        // sends no report either, so the view has the newer list's alone.
        QVERIFY(!first);
        QCOMPARE(view.reports.size(), 1);
        QCOMPARE(view.reports.at(0).first, QList<qint64>{71});
        QCOMPARE(idsOf(presenter.loadFromDB(1)), QList<qint64>{71});
    }

    void copyMakesTheCallersBookAndChecksTheSource()
    {
        // Book 81 belongs to the caller and 82 to somebody else, so the right to copy depends on
        // ownership at first and on membership later.
        putBook(81, QStringLiteral("Home"), 1);
        m_books->putBook(BookService::book(82, QStringLiteral("u-other"), QStringLiteral("Theirs"), 1));
        const APIResult made = QCoro::waitFor(BookAPI().copy(kUser, 81));
        QCOMPARE(made.ec, 200);
        const Book book = made.dataAs<Book>();
        QVERIFY(book.bookid != 81);
        QCOMPARE(book.userid, kUser);
        QCOMPARE(book.name, QStringLiteral("Home"));
        // The test server takes the time from the fake clock and cuts it to seconds:
        // 1'750'000'000.
        QCOMPARE(book.createtime, kNow / 1000);
        // Another user's book and an unknown id get the same code, so the answer does not tell
        // whether the id exists.
        QCOMPARE(QCoro::waitFor(BookAPI().copy(kUser, 82)).ec, 1001);
        QCOMPARE(QCoro::waitFor(BookAPI().copy(kUser, 999)).ec, 1001);
        // The owner stays the same; being a member is enough to copy book 82.
        m_books->addMember(82, kUser, QStringLiteral("Me"));
        QCOMPARE(QCoro::waitFor(BookAPI().copy(kUser, 82)).ec, 200);
        const auto listed = QCoro::waitFor(BookListPresenterImpl().loadFromAPI(-1));
        QVERIFY(listed);
        // Books 81 and 82 and the two copies that succeeded. The refused calls left nothing
        // behind.
        QCOMPARE(listed->size(), 4);
        // Searched by id because the copies take part in the order, so the place of book 82 is not
        // fixed here.
        const auto shared =
            std::find_if(listed->cbegin(), listed->cend(), [](const Book& b) { return b.bookid == 82; });
        QVERIFY(shared != listed->cend());
        // The owner and the member added above. The member id is the caller's, not the owner's.
        QCOMPARE(shared->membercount, 2);
        QCOMPARE(shared->memberId, kUser);
    }
};

ZV_TEST_MAIN(TestBookListPresenter)
#include "tst_book_list_presenter.moc"
