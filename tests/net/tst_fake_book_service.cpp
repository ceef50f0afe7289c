// The test server's book store through the client's own calls: what each
// user's list holds, the checks of a copy, and the books kept in the
// service's store across a new service on the same file.
#include "model/book.h"
#include "model/book_type.h"
#include "net/api/book_api.h"
#include "server/fake_book_service.h"
#include "server/server_store.h"
#include "support/api_test_fixture.h"
#include "support/fake_clock.h"
#include "support/test_environment.h"
#include "support/test_main.h"

#include <QtTest>

using namespace zv;
using namespace zv::test;

namespace {

const QString kAnn = QStringLiteral("u-ann");
const QString kBo = QStringLiteral("u-bo");

// Keeps the order of the answer, so comparisons with it check the sorting as well as the
// membership.
QList<qint64> idsOf(const APIResult& result)
{
    QList<qint64> ids;
    for (const Book& b : result.dataAs<QList<Book>>())
        ids << b.bookid;
    return ids;
}

} // namespace

class TestFakeBookService : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<ApiTestFixture> m_fixture;
    // The server is handed a plain pointer to this store, so cleanup() drops the fixture first;
    // member destruction alone would free the store before the server.
    std::unique_ptr<ServerStore> m_store;

    APIResult list(const QString& uid, int visibility)
    {
        return QCoro::waitFor(BookAPI().list(uid, visibility));
    }

private Q_SLOTS:
    void init()
    {
        m_fixture = std::make_unique<ApiTestFixture>();
        QVERIFY(m_fixture->started);
        m_store = std::make_unique<ServerStore>();
        QVERIFY(m_store->open(TestEnvironment::newFolder(QStringLiteral("book-store")) +
                              QStringLiteral("/s.db")));
        m_fixture->server.setStore(m_store.get());
        m_fixture->server.addUser(kBo, QStringLiteral("tok-bo"));
        m_fixture->signIn(kAnn, QStringLiteral("tok-ann"));
    }
    void cleanup()
    {
        m_fixture.reset();
        m_store.reset();
    }

    // Ann owns book 1 and joins Bo's book 2, which is then hidden for her; book 3 has no tie to
    // her. So -1 returns books 1 and 2, 1 returns the visible book 1, and 0 returns the hidden
    // book 2.
    void listsByMembershipAndTheCallersVisibility()
    {
        FakeBookService books(m_fixture->server);
        books.putBook(FakeBookService::book(1, kAnn, QStringLiteral("Home"), 10));
        books.putBook(FakeBookService::book(2, kBo, QStringLiteral("Shared"), 20));
        books.putBook(FakeBookService::book(3, kBo, QStringLiteral("Bo's own"), 30));
        books.addMember(2, kAnn, QStringLiteral("Ann"));
        books.setHidden(2, kAnn, true);
        QCOMPARE(idsOf(list(kAnn, -1)), (QList<qint64>{1, 2}));
        QCOMPARE(idsOf(list(kAnn, 1)), QList<qint64>{1});
        QCOMPARE(idsOf(list(kAnn, 0)), QList<qint64>{2});
        const Book shared = list(kAnn, 0).dataAs<QList<Book>>().first();
        // Bo as the owner plus Ann as the added member make 2.
        QCOMPARE(shared.membercount, 2);
        QCOMPARE(shared.memberId, kAnn);
        QCOMPARE(shared.visible, 0);
        // Hidden for Ann only.
        QCOMPARE(books.bookFor(2, kBo)->value(QStringLiteral("visible")).toInt(), 1);
        // A visibility of 2 is answered with an error code, not with an empty list.
        QCOMPARE(list(kAnn, 2).ec, 1001);
        // Nobody signed in owns nothing.
        m_fixture->signOut();
        // Without a session the call still succeeds; the answer is just an empty list.
        QCOMPARE(list(QString(), 1).ec, 200);
        QVERIFY(idsOf(list(QString(), -1)).isEmpty());
    }

    void copyChecksTheCallerAndSurvivesANewService()
    {
        // The clock counts milliseconds while createtime is in seconds: 1'760'000'000'000 here
        // becomes 1'760'000'000 in the copy.
        FakeClock clock(1'760'000'000'000);
        qint64 copied = 0;
        {
            // The inner scope ends this service's life, so the books the second service finds have
            // to come from the store.
            FakeBookService books(m_fixture->server);
            books.putBook(FakeBookService::book(5, kAnn, QStringLiteral("Home"), 10, 2, QStringLiteral("-")));
            books.putBook(FakeBookService::book(6, kBo, QStringLiteral("Bo's"), 20));
            // Ann is neither owner nor member of book 6, so her copy is refused.
            QCOMPARE(QCoro::waitFor(BookAPI().copy(kAnn, 6)).ec, 1001);
            const APIResult made = QCoro::waitFor(BookAPI().copy(kAnn, 5));
            QCOMPARE(made.ec, 200);
            const Book book = made.dataAs<Book>();
            copied = book.bookid;
            QCOMPARE(book.userid, kAnn);
            QCOMPARE(book.cover, QStringLiteral("-"));
            // The copy keeps the cover but starts without a sort value.
            QCOMPARE(book.sort, std::nullopt);
            QCOMPARE(book.createtime, 1'760'000'000);
            m_fixture->signOut();
            QVERIFY(!QCoro::waitFor(BookAPI().copy(QString(), 5)).isSuccess());
            // The list and the copy after this scope are made as Ann, so she needs her session
            // back.
            m_fixture->signIn(kAnn, QStringLiteral("tok-ann"));
        }
        FakeBookService again(m_fixture->server);
        QCOMPARE(idsOf(list(kAnn, -1)), (QList<qint64>{5, copied}));
        const APIResult next = QCoro::waitFor(BookAPI().copy(kAnn, copied));
        QCOMPARE(next.ec, 200);
        // Ids have to go on from those already stored: a count starting afresh could give the new
        // copy an id in use.
        QVERIFY(next.dataAs<Book>().bookid > copied);
    }

    void cataloguesAnswerAnyone()
    {
        FakeBookService books(m_fixture->server);
        books.setTypes(
            {QJsonObject{{QStringLiteral("type"), 1}, {QStringLiteral("name"), QStringLiteral("Daily")}},
             QJsonObject{{QStringLiteral("name"), QStringLiteral("No kind")}}});
        books.setCovers({QStringLiteral("http://127.0.0.1:9/a.jpg")});
        m_fixture->signOut();
        const APIResult types = QCoro::waitFor(BookAPI().typeList());
        QCOMPARE(types.ec, 200);
        // Two entries were set, but the one without a type does not reach the parsed list.
        QCOMPARE(types.dataAs<QList<BookType>>().size(), 1);
        const APIResult covers = QCoro::waitFor(BookAPI().coverList());
        QCOMPARE(covers.ec, 200);
        QCOMPARE(covers.dataAs<QList<QString>>(), QStringList{QStringLiteral("http://127.0.0.1:9/a.jpg")});
    }
};

ZV_TEST_MAIN(TestFakeBookService)
#include "tst_fake_book_service.moc"
