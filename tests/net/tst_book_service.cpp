// The test server's book store through the client's own calls: what each
// user's list holds, the checks of a copy, and the books kept in the
// service's store across a new service on the same file.
#include "model/book.h"
#include "model/book_type.h"
#include "net/api/book_api.h"
#include "net/common_request.h"
#include "net/parser/book_parser.h"
#include "server/book_service.h"
#include "server/server_store.h"
#include "support/api_test_fixture.h"
#include "support/fake_clock.h"
#include "support/test_environment.h"
#include "support/test_main.h"

#include <QJsonDocument>
#include <QRegularExpression>
#include <QtTest>

using namespace zv;
using namespace zv::server;
using namespace zv::test;

namespace {

// Ann is signed in by init(). Bo is known to the server from the start but signs in only where a
// test needs his view.
const QString kAnn = QStringLiteral("u-ann");
const QString kBo = QStringLiteral("u-bo");

// Keeps the order of the reply, so comparisons against a list check the sorting as well as the
// contents.
QList<qint64> idsOf(const APIResult& result)
{
    QList<qint64> ids;
    for (const Book& b : result.dataAs<QList<Book>>())
        ids << b.bookid;
    return ids;
}

} // namespace

class TestBookService : public QObject
{
    Q_OBJECT

private:
    // The server is given a plain pointer to the store, so the fixture must go first. Members are
    // destroyed in reverse order, which would be the wrong way round here; cleanup() therefore
    // resets both by hand.
    std::unique_ptr<ApiTestFixture> m_fixture;
    std::unique_ptr<ServerStore> m_store;

    // A visibility of -1 asks for all of the user's books, 1 for the visible ones and 0 for the
    // hidden ones.
    APIResult list(const QString& uid, int visibility)
    {
        // waitFor() runs an event loop until the coroutine has finished, so the tests can be
        // written as plain blocking calls.
        return QCoro::waitFor(BookAPI().list(uid, visibility));
    }

private Q_SLOTS:
    void init()
    {
        m_fixture = std::make_unique<ApiTestFixture>();
        QVERIFY(m_fixture->started);
        m_store = std::make_unique<ServerStore>();
        // Books are kept in a file in a folder of its own, so a second service in the same test
        // can find what the first one wrote.
        QVERIFY(m_store->open(TestEnvironment::newFolder(QStringLiteral("book-store")) +
                              QStringLiteral("/s.db")));
        // Has to happen before a test creates its BookService, which is built on this server and
        // keeps its books in the store.
        m_fixture->server.setStore(m_store.get());
        m_fixture->server.addUser(kBo, QStringLiteral("tok-bo"));
        m_fixture->signIn(kAnn, QStringLiteral("tok-ann"));
    }
    void cleanup()
    {
        m_fixture.reset();
        m_store.reset();
    }

    void listsByMembershipAndTheCallersVisibility()
    {
        BookService books(m_fixture->server);
        // Book 1 is Ann's, 2 is Bo's with Ann as a member, and 3 is Bo's alone, so 3 must not
        // appear in any of Ann's lists.
        books.putBook(BookService::book(1, kAnn, QStringLiteral("Home"), 10));
        books.putBook(BookService::book(2, kBo, QStringLiteral("Shared"), 20));
        books.putBook(BookService::book(3, kBo, QStringLiteral("Bo's own"), 30));
        books.addMember(2, kAnn, QStringLiteral("Ann"));
        books.setHidden(2, kAnn, true);
        QCOMPARE(idsOf(list(kAnn, -1)), (QList<qint64>{1, 2}));
        QCOMPARE(idsOf(list(kAnn, 1)), QList<qint64>{1});
        QCOMPARE(idsOf(list(kAnn, 0)), QList<qint64>{2});
        const Book shared = list(kAnn, 0).dataAs<QList<Book>>().first();
        // One addMember() call gives a count of 2, because the owner is counted too.
        QCOMPARE(shared.membercount, 2);
        QCOMPARE(shared.memberId, kAnn);
        QCOMPARE(shared.visible, 0);
        // Hidden for Ann only.
        QCOMPARE(books.bookFor(2, kBo)->value(QStringLiteral("visible")).toInt(), 1);
        // 2 is not one of the accepted visibilities; it is refused rather than read as "all".
        QCOMPARE(list(kAnn, 2).ec, 1001);
        // Nobody signed in owns nothing.
        m_fixture->signOut();
        // Being signed out is not an error for the list: the call succeeds and the list is empty.
        QCOMPARE(list(QString(), 1).ec, 200);
        QVERIFY(idsOf(list(QString(), -1)).isEmpty());
    }

    void copyChecksTheCallerAndSurvivesANewService()
    {
        // Holds the time at a fixed number of milliseconds. Book times are in seconds, so
        // 1'760'000'000'000 here becomes a createtime of 1'760'000'000 below.
        FakeClock clock(1'760'000'000'000);
        // Declared outside the block because the id is needed after the first service is gone.
        qint64 copied = 0;
        {
            BookService books(m_fixture->server);
            books.putBook(BookService::book(5, kAnn, QStringLiteral("Home"), 10, 2, QStringLiteral("-")));
            books.putBook(BookService::book(6, kBo, QStringLiteral("Bo's"), 20));
            // Ann has no part in book 6, so she cannot copy it.
            QCOMPARE(QCoro::waitFor(BookAPI().copy(kAnn, 6)).ec, 1001);
            const APIResult made = QCoro::waitFor(BookAPI().copy(kAnn, 5));
            QCOMPARE(made.ec, 200);
            const Book book = made.dataAs<Book>();
            copied = book.bookid;
            // The copy belongs to the caller and keeps the cover, but starts without a sort value
            // of its own.
            QCOMPARE(book.userid, kAnn);
            QCOMPARE(book.cover, QStringLiteral("-"));
            QCOMPARE(book.sort, std::nullopt);
            QCOMPARE(book.createtime, 1'760'000'000);
            m_fixture->signOut();
            QVERIFY(!QCoro::waitFor(BookAPI().copy(QString(), 5)).isSuccess());
            // The refused call needed a signed-out client; the second half needs Ann again.
            m_fixture->signIn(kAnn, QStringLiteral("tok-ann"));
        }
        // No books are put into this service, so whatever it lists comes from the store. Book 6
        // was stored too but is Bo's, which leaves 5 and the copy.
        BookService again(m_fixture->server);
        QCOMPARE(idsOf(list(kAnn, -1)), (QList<qint64>{5, copied}));
        const APIResult next = QCoro::waitFor(BookAPI().copy(kAnn, copied));
        QCOMPARE(next.ec, 200);
        // Numbering continues above the ids already stored. If a new service started counting
        // afresh, it could hand out an id that is in use.
        QVERIFY(next.dataAs<Book>().bookid > copied);
    }

    void submitChecksTheFormAndTheOwner_data()
    {
        QTest::addColumn<QString>("form");
        QTest::addColumn<int>("ec");
        // The blanks around the name are cut off before saving: " Trip " is stored as "Trip".
        QTest::newRow("new book") << R"({"name":" Trip ","cover":"-","range":"m5","type":2})" << 200;
        // The name limit includes 24: this row passes and the next, one letter longer, is refused.
        QTest::newRow("24 characters")
            << R"({"name":"abcdefghijklmnopqrstuvwx","cover":null,"range":null})" << 200;
        QTest::newRow("25 characters")
            << R"({"name":"abcdefghijklmnopqrstuvwxy","cover":null,"range":null})" << 1001;
        // After trimming nothing is left, and an empty name is refused.
        QTest::newRow("blank name") << R"({"name":"   ","cover":"-","range":null})" << 1001;
        // Among these rows m3, m5 and m9 are accepted, as is null for no range; m29, m1 and y are
        // refused.
        QTest::newRow("day 29") << R"({"name":"A","cover":"-","range":"m29"})" << 1001;
        QTest::newRow("day 1 as m1") << R"({"name":"A","cover":"-","range":"m1"})" << 1001;
        QTest::newRow("year option") << R"({"name":"A","cover":"-","range":"y"})" << 1001;
        QTest::newRow("not json") << "{name" << 1001;
        QTest::newRow("own book") << R"({"name":"Renamed","cover":"-","range":"m9","bookid":1})" << 200;
        // Ann is a member of book 2, but membership does not give the right to edit; only the
        // owner may.
        QTest::newRow("member's book")
            << R"({"name":"Mine now","cover":"-","range":null,"bookid":2})" << 1001;
        QTest::newRow("stranger's book")
            << R"({"name":"Mine now","cover":"-","range":null,"bookid":3})" << 1001;
        QTest::newRow("unknown book") << R"({"name":"A","cover":"-","range":null,"bookid":77})" << 1001;
        // Id -1 is not among the stored books, and yet it is accepted, unlike the unknown id 77.
        QTest::newRow("device book") << R"({"name":"Default","cover":"-","range":"m3","bookid":-1})" << 200;
    }
    void submitChecksTheFormAndTheOwner()
    {
        QFETCH(QString, form);
        QFETCH(int, ec);
        FakeClock clock(1'760'000'000'000);
        BookService books(m_fixture->server);
        books.setTypes(
            {QJsonObject{{QStringLiteral("type"), 2}, {QStringLiteral("name"), QStringLiteral("Travel")}}});
        books.putBook(BookService::book(1, kAnn, QStringLiteral("Home"), 10));
        books.putBook(BookService::book(2, kBo, QStringLiteral("Shared"), 20));
        books.putBook(BookService::book(3, kBo, QStringLiteral("Bo's own"), 30));
        books.addMember(2, kAnn);
        // The request is built by hand so that the form reaches the server exactly as written in
        // the row, including text that is not JSON.
        CommonRequest r;
        r.path(QStringLiteral("book"), QStringLiteral("submit"));
        // Turns the reply into a Book, which is what dataAs<Book>() expects below.
        r.parser = std::make_shared<BookParser>();
        r.userId(kAnn).value(form);
        const APIResult result = QCoro::waitFor(r.post());
        QCOMPARE(result.ec, ec);
        // A refused form must leave the stored books alone. Book 2 is checked because one of the
        // rows tries to rename it. There is no saved book to compare, so the test ends here.
        if (ec != 200) {
            QCOMPARE(books.bookFor(2, kBo)->value(QStringLiteral("name")).toString(),
                     QStringLiteral("Shared"));
            return;
        }
        const Book saved = result.dataAs<Book>();
        QCOMPARE(saved.userid, kAnn);
        // The expected values are taken from the form itself, so a new accepted row needs no
        // further columns.
        const QJsonObject sent = QJsonDocument::fromJson(form.toUtf8()).object();
        QCOMPARE(saved.name.value_or(QString()), sent.value(QStringLiteral("name")).toString().trimmed());
        const QJsonValue range = sent.value(QStringLiteral("range"));
        // A book without a config counts as having no range, the same as a form whose range is
        // null; "m5" must come back as "m5".
        QCOMPARE(saved.config ? saved.config->range : std::nullopt,
                 range.isString() ? std::optional<QString>(range.toString()) : std::nullopt);
        // A form without an id creates a book. The new id must lie above the three used here, and
        // the creation time comes from the fixed clock.
        if (!sent.contains(QStringLiteral("bookid"))) {
            QVERIFY(saved.bookid > 3);
            QCOMPARE(saved.createtime, 1'760'000'000);
            // The form sends only the number 2; the name "Travel" is looked up in the types set
            // above.
            if (sent.contains(QStringLiteral("type")))
                QCOMPARE(saved.typeName, std::optional<QString>(QStringLiteral("Travel")));
            QVERIFY(books.bookFor(saved.bookid, kAnn).has_value());
        }
    }

    void invitationCodesLetOthersJoinForFiveMinutes()
    {
        // Time stands still until the test advances it, so the life of the code does not depend on
        // how long the test takes.
        FakeClock clock(1'760'000'000'000);
        const QString kCy = QStringLiteral("u-cy");
        m_fixture->server.addUser(kCy, QStringLiteral("tok-cy"));
        // Outlives the first service, so that the second one can be asked about the same code.
        QString code;
        {
            BookService books(m_fixture->server);
            books.putBook(BookService::book(1, kAnn, QStringLiteral("Home"), 10));
            books.putBook(BookService::book(2, kBo, QStringLiteral("Bo's"), 20));
            books.addMember(2, kAnn);
            // Only the owner, never the device book, and never a stranger's book.
            QCOMPARE(QCoro::waitFor(BookAPI().getInviteCode(kAnn, 2)).ec, 1001);
            QCOMPARE(QCoro::waitFor(BookAPI().getInviteCode(kAnn, -1)).ec, 1001);
            QCOMPARE(QCoro::waitFor(BookAPI().getInviteCode(kAnn, 9)).ec, 1001);
            const APIResult invite = QCoro::waitFor(BookAPI().getInviteCode(kAnn, 1));
            QCOMPARE(invite.ec, 200);
            code = invite.dataAs<QString>();
            // Eight digits, leading zeros included, which is why the code is handled as text. A
            // failure prints the code.
            QVERIFY2(QRegularExpression(QStringLiteral("^[0-9]{8}$")).match(code).hasMatch(),
                     qPrintable(code));
            QCOMPARE(books.codeOf(1), std::optional<QString>(code));
            QCOMPARE(QCoro::waitFor(BookAPI().getBookInfoByCode(kAnn, QStringLiteral("00000000"))).ec, 1001);
        }
        // A new service on the same store still knows the code.
        BookService books(m_fixture->server);
        m_fixture->signIn(kCy, QStringLiteral("tok-cy"));
        const APIResult info = QCoro::waitFor(BookAPI().getBookInfoByCode(kCy, code));
        QCOMPARE(info.ec, 200);
        QCOMPARE(info.dataAs<Book>().bookid, 1);
        // Looking a book up by its code only shows it; the membership begins with the join.
        QVERIFY(!books.bookFor(1, kCy).has_value());
        const APIResult joined = QCoro::waitFor(BookAPI().joinBookByCode(kCy, code));
        QCOMPARE(joined.ec, 200);
        // The owner and the new member make 2, and the reply is already the book as the new member
        // sees it.
        QCOMPARE(joined.dataAs<Book>().membercount, 2);
        QCOMPARE(joined.dataAs<Book>().memberId, std::optional<QString>(kCy));
        QVERIFY(books.bookFor(1, kCy).has_value());
        // Joining again keeps one membership; the owner cannot join its own book.
        QCOMPARE(QCoro::waitFor(BookAPI().joinBookByCode(kCy, code)).dataAs<Book>().membercount, 2);
        m_fixture->signIn(kAnn, QStringLiteral("tok-ann"));
        QCOMPARE(QCoro::waitFor(BookAPI().joinBookByCode(kAnn, code)).ec, 1001);
        // Five minutes later the code is gone.
        m_fixture->signIn(kBo, QStringLiteral("tok-bo"));
        // The clock has not moved since the code was made. One millisecond short of its life the
        // code still works; the next advance reaches the full life, and from that moment it is
        // refused.
        clock.advanceMs(BookService::kCodeLifeMs - 1);
        QCOMPARE(QCoro::waitFor(BookAPI().getBookInfoByCode(kBo, code)).ec, 200);
        clock.advanceMs(1);
        QCOMPARE(QCoro::waitFor(BookAPI().getBookInfoByCode(kBo, code)).ec, 1001);
        QCOMPARE(QCoro::waitFor(BookAPI().joinBookByCode(kBo, code)).ec, 1001);
        // The late attempt must not leave a membership behind.
        QVERIFY(!books.bookFor(1, kBo).has_value());
        // Signed out: nothing at all.
        m_fixture->signOut();
        QVERIFY(!QCoro::waitFor(BookAPI().getInviteCode(QString(), 1)).isSuccess());
        QVERIFY(!QCoro::waitFor(BookAPI().joinBookByCode(QString(), code)).isSuccess());
    }

    void cataloguesAnswerAnyone()
    {
        BookService books(m_fixture->server);
        // The second entry has no type number and is left out of the answer, so two entries yield
        // one BookType.
        books.setTypes(
            {QJsonObject{{QStringLiteral("type"), 1}, {QStringLiteral("name"), QStringLiteral("Daily")}},
             QJsonObject{{QStringLiteral("name"), QStringLiteral("No kind")}}});
        books.setCovers({QStringLiteral("http://127.0.0.1:9/a.jpg")});
        // Signing out first shows that the types and covers are served without a user.
        m_fixture->signOut();
        const APIResult types = QCoro::waitFor(BookAPI().typeList());
        QCOMPARE(types.ec, 200);
        QCOMPARE(types.dataAs<QList<BookType>>().size(), 1);
        const APIResult covers = QCoro::waitFor(BookAPI().coverList());
        QCOMPARE(covers.ec, 200);
        QCOMPARE(covers.dataAs<QList<QString>>(), QStringList{QStringLiteral("http://127.0.0.1:9/a.jpg")});
    }
};

ZV_TEST_MAIN(TestBookService)
#include "tst_book_service.moc"
