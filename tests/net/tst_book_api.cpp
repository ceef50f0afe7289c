/*
 * Exercises BookAPI against a test server, checking the request that goes out and the value that
 * comes back. Most calls are rows of one table, which a data-driven test plays one at a time; the
 * remaining tests cover replies or login states that need their own setup. Every test works on a
 * fixture holding the server, the login and the recorded toasts, built anew before it runs. Within
 * a test the reply has to be set before the call is awaited, and requests and toasts are read
 * afterwards.
 */
#include "i18n/s.h"
#include "model/book.h"
#include "model/book_member.h"
#include "model/book_type.h"
#include "net/api/book_api.h"
#include "support/api_case.h"
#include "support/api_test_fixture.h"
#include "support/test_json.h"
#include "support/test_main.h"

#include <QJsonArray>
#include <QJsonDocument>

using namespace zv;
using namespace zv::server;
using namespace zv::test;

namespace {

using Fields = QList<QPair<QString, QString>>;

const QString kUser = QStringLiteral("42");
// Larger than 2^53, so an id that passes through a double anywhere is caught: it would come back
// as 1710000000000123392, not ...456.
const qint64 kBigId = 1710000000000123456LL;

// The id is inserted as a qint64 rather than written into the text, so one template serves both
// small and very large ids.
QJsonObject bookJson(qint64 id)
{
    QJsonObject b = jsonObject("{'userid':'42','name':'Home','cover':null,'visible':1}");
    b.insert("bookid", id);
    return b;
}

QJsonObject list(const QJsonArray& items)
{
    return QJsonObject{{"list", items}};
}

// Decodes a form field that itself holds JSON text. Text that doesn't parse gives an empty object,
// so a comparison with a non-empty expected object fails instead of crashing.
QJsonObject sentJson(const QString& text)
{
    return QJsonDocument::fromJson(text.toUtf8()).object();
}

// Each row pairs a deferred call with its path, form fields, reply data and a check on the result.
// Building the list sends nothing, because the calls sit in lambdas. These capture api by value,
// since they run after this function has returned. The list is rebuilt for each row played, so its
// order must not vary between calls.
QList<ApiCase> cases()
{
    const BookAPI api;
    const auto noData = [](const APIResult& r) { QVERIFY(!r.data.isValid()); };
    const auto oneBook = [](const APIResult& r) { QCOMPARE(r.dataAs<Book>().bookid, kBigId); };
    QList<ApiCase> out;
    // The second entry has a bookid that isn't a number. It must be dropped without failing the
    // whole list, hence one book from two entries.
    out << ApiCase{"book/list all",
                   [=] { return api.list(kUser, -1); },
                   "book/list",
                   Fields{{"uid", kUser}, {"t", "-1"}},
                   list({bookJson(kBigId), QJsonObject{{"bookid", "x"}}}),
                   [](const APIResult& r) {
                       const auto books = r.dataAs<QList<Book>>();
                       QCOMPARE(books.size(), 1);
                       QCOMPARE(books.at(0).bookid, kBigId);
                   }};
    // A successful reply without a list must read as an empty list of books.
    out << ApiCase{"book/list hidden",
                   [=] { return api.list(kUser, 0); },
                   "book/list",
                   Fields{{"uid", kUser}, {"t", "0"}},
                   {},
                   [](const APIResult& r) { QVERIFY(r.dataAs<QList<Book>>().isEmpty()); }};
    // Shows how the form is turned into v: " Trip " is trimmed to "Trip" and the last value, 5,
    // becomes "m5". The keys are in alphabetical order because QJsonObject sorts them, which
    // matters as the expected value is plain text.
    out << ApiCase{"book/submit edit",
                   [=] {
                       return api.submit(kUser, BookSubmitForm{" Trip ", "c.png", 3, kBigId, 5});
                   },
                   "book/submit",
                   Fields{{"uid", kUser},
                          {"v", "{\"bookid\":1710000000000123456,\"cover\":\"c.png\",\"name\":\"Trip\","
                                "\"range\":\"m5\",\"type\":3}"}},
                   QJsonObject{{"v", bookJson(kBigId)}},
                   oneBook};
    out << ApiCase{"book/copy",
                   [=] { return api.copy(kUser, kBigId); },
                   "book/copy",
                   Fields{{"uid", kUser}, {"v", "1710000000000123456"}},
                   QJsonObject{{"v", bookJson(kBigId)}},
                   oneBook};
    out << ApiCase{"book/delete",
                   [=] { return api.deleteBook(kUser, 12); },
                   "book/delete",
                   Fields{{"uid", kUser}, {"bookid", "12"}},
                   {},
                   noData};
    out << ApiCase{"book/visible",
                   [=] { return api.changeVisible(kUser, 12); },
                   "book/visible",
                   Fields{{"uid", kUser}, {"bookid", "12"}},
                   {},
                   noData};
    out << ApiCase{"book/members",
                   [=] { return api.members(kUser, 12); },
                   "book/members",
                   Fields{{"uid", kUser}, {"bookid", "12"}},
                   list({jsonObject("{'bookid':12,'id':'43','name':'Ann'}")}),
                   [](const APIResult& r) {
                       const auto members = r.dataAs<QList<BookMember>>();
                       QCOMPARE(members.size(), 1);
                       // The key is the book id followed directly by the member id: 12 and "43"
                       // give "1243".
                       QCOMPARE(members.at(0).pkey, QString("1243"));
                   }};
    // Two user ids travel here: uid is the caller, v the member to remove.
    out << ApiCase{"book/quit", [=] { return api.removeMember(kUser, 12, "43"); },
                   "book/quit", Fields{{"uid", kUser}, {"bookid", "12"}, {"v", "43"}},
                   {},          noData};
    out << ApiCase{"book/invitecode",
                   [=] { return api.getInviteCode(kUser, 12); },
                   "book/invitecode",
                   Fields{{"uid", kUser}, {"bookid", "12"}},
                   QJsonObject{{"v", "AB12CD34"}},
                   [](const APIResult& r) { QCOMPARE(r.dataAs<QString>(), QString("AB12CD34")); }};
    out << ApiCase{"book/infobycode",
                   [=] { return api.getBookInfoByCode(kUser, "AB12CD34"); },
                   "book/infobycode",
                   Fields{{"uid", kUser}, {"v", "AB12CD34"}},
                   QJsonObject{{"v", bookJson(kBigId)}},
                   oneBook};
    out << ApiCase{"book/addbycode",
                   [=] { return api.joinBookByCode(kUser, "AB12CD34"); },
                   "book/addbycode",
                   Fields{{"uid", kUser}, {"v", "AB12CD34"}},
                   QJsonObject{{"v", bookJson(kBigId)}},
                   oneBook};
    // Takes no user id, so no fields are expected. The entry without a type is left out of the
    // result.
    out << ApiCase{"book/typeList",
                   [=] { return api.typeList(); },
                   "book/typeList",
                   Fields{},
                   list({jsonObject("{'type':3,'name':'Travel'}"), jsonObject("{'name':'no type'}")}),
                   [](const APIResult& r) {
                       const auto types = r.dataAs<QList<BookType>>();
                       QCOMPARE(types.size(), 1);
                       QCOMPARE(types.at(0).type, std::optional<int>(3));
                   }};
    // Null entries are skipped and the order of the others is kept.
    out << ApiCase{"settings/headimages",
                   [=] { return api.coverList(); },
                   "settings/headimages",
                   Fields{},
                   list({"a.png", QJsonValue::Null, "b.png"}),
                   [](const APIResult& r) {
                       QCOMPARE(r.dataAs<QList<QString>>(), (QList<QString>{"a.png", "b.png"}));
                   }};
    // The -1 for all books is sent as it stands, not left out, and both time bounds go out
    // unchanged.
    out << ApiCase{"data/clearbook all books",
                   [=] { return api.clearBook(kUser, -1, 1767196800, 1769875199); },
                   "data/clearbook",
                   Fields{{"uid", kUser}, {"bookid", "-1"}, {"start", "1767196800"}, {"end", "1769875199"}},
                   {},
                   noData};
    // The two ids differ so that swapping bookid and did would show up.
    out << ApiCase{"data/mergebook",
                   [=] { return api.migrateBook(kUser, 12, kBigId); },
                   "data/mergebook",
                   Fields{{"uid", kUser}, {"bookid", "12"}, {"did", "1710000000000123456"}},
                   {},
                   noData};
    return out;
}

} // namespace

class TestBookApi : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test runs this before each test function and each data row, so replies and toasts can't
    // leak between them. If the server didn't start, the failed check keeps the test body from
    // running.
    void init()
    {
        m_fixture = std::make_unique<ApiTestFixture>();
        QVERIFY(m_fixture->started);
        m_fixture->signIn(kUser, QStringLiteral("tok-42"));
    }
    void cleanup() { m_fixture.reset(); }

    void actions_data()
    {
        addApiCaseRows(cases());
    }
    // The row carries only a position, which is looked up in a freshly built list.
    void actions()
    {
        QFETCH(int, index);
        runApiCase(*m_fixture, cases().at(index));
    }

    // With only a name set, cover and range are sent as explicit nulls while bookid and type are
    // absent. QJsonObject equality tells a null from a missing key, so the two are not
    // interchangeable here.
    void newBookMap()
    {
        m_fixture->server.setReply("book", "submit", ServerReply::ok(QJsonObject{{"v", bookJson(kBigId)}}));
        BookSubmitForm form;
        form.name = "Home";
        const APIResult result = QCoro::waitFor(BookAPI().submit(kUser, form));
        QCOMPARE(result.ec, std::optional<int>(200));
        const QJsonObject v = sentJson(m_fixture->server.lastRequest().field("v"));
        QCOMPARE(v, jsonObject("{'name':'Home','cover':null,'range':null}"));
        QVERIFY(!v.contains("bookid"));
        QVERIFY(!v.contains("type"));
    }

    // Each row is a reply the server marks as successful but that holds no usable book: v is
    // missing, null, or has an unreadable bookid.
    void savedBookRequired_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QJsonObject>("data");
        QTest::newRow("submit without v") << "submit" << QJsonObject();
        QTest::newRow("submit with unreadable v")
            << "submit" << QJsonObject{{"v", QJsonObject{{"bookid", "x"}}}};
        QTest::newRow("copy without v") << "copy" << QJsonObject{{"v", QJsonValue::Null}};
        QTest::newRow("join without v") << "addbycode" << QJsonObject();
        QTest::newRow("info without v") << "infobycode" << QJsonObject();
    }
    // Calls that must return a book turn such a reply into a failure: ec becomes -1, no data is
    // set and exactly one toast appears. An action not named in the chain falls through to
    // getBookInfoByCode, so a new action in the table needs its own branch.
    void savedBookRequired()
    {
        QFETCH(QString, action);
        QFETCH(QJsonObject, data);
        m_fixture->server.setReply("book", action, ServerReply::ok(data));
        const BookAPI api;
        APIResult result;
        if (action == "submit")
            result = QCoro::waitFor(api.submit(kUser, BookSubmitForm{"Home", {}, {}, {}, 1}));
        else if (action == "copy")
            result = QCoro::waitFor(api.copy(kUser, 12));
        else if (action == "addbycode")
            result = QCoro::waitFor(api.joinBookByCode(kUser, "AB12CD34"));
        else
            result = QCoro::waitFor(api.getBookInfoByCode(kUser, "AB12CD34"));
        QCOMPARE(result.ec, std::optional<int>(-1));
        QVERIFY(!result.data.isValid());
        QCOMPARE(m_fixture->toasts.texts().size(), 1);
        // Only the start is compared, so any text after the common message is left open.
        QVERIFY(m_fixture->toasts.texts().at(0).startsWith(S::network_error_common()));
    }

    // Unlike the calls that return a book, a missing v is no error here: ec stays 200 and the
    // result simply has no data.
    void inviteCodeWithoutValueIsNone()
    {
        m_fixture->server.setReply("book", "invitecode", ServerReply::ok());
        const APIResult result = QCoro::waitFor(BookAPI().getInviteCode(kUser, 12));
        QCOMPARE(result.ec, std::optional<int>(200));
        QVERIFY(!result.data.isValid());
    }

    // The server's "Moved" must stay hidden. Toasts add up within a test, so the final list
    // holding just "Cleared" shows both that recording works and that the merge added nothing.
    void mergeSuccessShowsNoToast()
    {
        m_fixture->server.setReply("data", "mergebook", ServerReply::ok({}, "Moved"));
        QCOMPARE(QCoro::waitFor(BookAPI().migrateBook(kUser, 12, 13)).ec, std::optional<int>(200));
        QCOMPARE(m_fixture->toasts.texts(), QStringList());
        // Other calls show the server's success message.
        m_fixture->server.setReply("data", "clearbook", ServerReply::ok({}, "Cleared"));
        QCOMPARE(QCoro::waitFor(BookAPI().clearBook(kUser, 12, 0, 1)).ec, std::optional<int>(200));
        QCOMPARE(m_fixture->toasts.texts(), QStringList{"Cleared"});
    }

    // Only the success message is held back: a refusal keeps its code, 5001, and its text reaches
    // the user.
    void mergeRefusalStillShown()
    {
        m_fixture->server.setReply("data", "mergebook", ServerReply::error(5001, "Not allowed"));
        QCOMPARE(QCoro::waitFor(BookAPI().migrateBook(kUser, 12, 13)).ec, std::optional<int>(5001));
        QCOMPARE(m_fixture->toasts.texts(), QStringList{"Not allowed"});
    }

    // Undoes the login made in init, then checks that both catalogue calls still succeed and send
    // no fields. The request is read after each call, before the next one replaces it as the last.
    void signedOutCatalogues()
    {
        m_fixture->signOut();
        m_fixture->server.setReply("book", "typeList", ServerReply::ok());
        m_fixture->server.setReply("settings", "headimages", ServerReply::ok());
        QCOMPARE(QCoro::waitFor(BookAPI().typeList()).ec, std::optional<int>(200));
        QCOMPARE(m_fixture->server.lastRequest().fields, Fields{});
        QCOMPARE(QCoro::waitFor(BookAPI().coverList()).ec, std::optional<int>(200));
        QCOMPARE(m_fixture->server.lastRequest().fields, Fields{});
    }

private:
    // Set only between init and cleanup, so nothing may use it outside a running test.
    std::unique_ptr<ApiTestFixture> m_fixture;
};

ZV_TEST_MAIN(TestBookApi)
#include "tst_book_api.moc"
