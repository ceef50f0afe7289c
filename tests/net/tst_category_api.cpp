/*
 * Checks the category, card and currency calls against a local test server. Most checks are rows
 * of one table, each pairing a call with the request it must send, the reply it gets and a look at
 * the parsed result; a single test function runs them by index. The remaining tests cover what a
 * table row does not: replies that lack required data, a signed-out user and a refusal by the
 * server. A fresh fixture with a signed-in user is built before each test and destroyed after it.
 */
#include "i18n/s.h"
#include "model/card.h"
#include "model/category.h"
#include "model/category_icon.h"
#include "model/currency.h"
#include "net/api/card_api.h"
#include "net/api/category_api.h"
#include "net/api/currency_api.h"
#include "net/parser/delete_category_check_result.h"
#include "support/api_case.h"
#include "support/api_test_fixture.h"
#include "support/test_json.h"
#include "support/test_main.h"

#include <QJsonArray>

using namespace zv;
using namespace zv::server;
using namespace zv::test;

namespace {

using Fields = QList<QPair<QString, QString>>;

// Also the user that init() signs in, so the uid in the expected fields and the session agree.
const QString kUser = QStringLiteral("42");
// Too large for a double to hold exactly: it would come back as 1710000000000123392. Any step that
// passes an id through floating point therefore fails the comparisons.
const qint64 kBigId = 1710000000000123456LL;

// The id is inserted as a 64-bit integer after the rest is parsed, so it reaches the reply with
// all its digits.
QJsonObject categoryJson(qint64 id)
{
    QJsonObject c = jsonObject("{'name':'Food','type':0,'parentid':-1,'level':1}");
    c.insert("id", id);
    return c;
}

QJsonObject list(const QJsonArray& items)
{
    return QJsonObject{{"list", items}};
}

// Builds the table anew on each call. Each row holds, in order, a name, the call to make, the
// expected path, the expected fields, the reply's data and a check of the result. The calls and
// API objects are captured by copy because they run after this function has returned.
QList<ApiCase> cases()
{
    const CategoryAPI cate;
    const CardAPI card;
    const CurrencyAPI currency;
    // For actions that answer with nothing to parse: the result must hold no data at all, not an
    // empty object.
    const auto noData = [](const APIResult& r) { QVERIFY(!r.data.isValid()); };
    const auto oneCategory = [](const APIResult& r) {
        QCOMPARE(r.dataAs<Category>().id, std::optional<qint64>(kBigId));
    };
    // Used with replies that have one usable entry. For the list rows that means two of three
    // entries were dropped without failing the call.
    const auto categories = [](const APIResult& r) {
        const auto got = r.dataAs<QList<Category>>();
        QCOMPARE(got.size(), 1);
        QCOMPARE(got.at(0).id, std::optional<qint64>(kBigId));
    };
    // An empty entry and one without "id" make no category.
    const QJsonObject categoryList =
        list({QJsonObject(), jsonObject("{'name':'x','type':0}"), categoryJson(kBigId)});

    QList<ApiCase> out;
    // Type 0 is a real value and is sent as "t"; compare the next row, where -1 stands for no
    // filter.
    out << ApiCase{"category/listv2 spending",
                   [=] { return cate.list(kUser, 12, 0); },
                   "category/listv2",
                   Fields{{"uid", kUser}, {"bookid", "12"}, {"t", "0"}},
                   categoryList,
                   categories};
    // With type -1 the "t" field is left out altogether instead of being sent as -1.
    out << ApiCase{"category/listv2 both types",
                   [=] { return cate.list(kUser, 12, -1); },
                   "category/listv2",
                   Fields{{"uid", kUser}, {"bookid", "12"}},
                   categoryList,
                   categories};
    // The name is trimmed before it is sent, so "  Food " becomes "Food". Parent -1 and id -1 both
    // mean none, and neither "parentid" nor "did" appears in the request.
    out << ApiCase{"category/submitv2 new top-level",
                   [=] { return cate.submit(kUser, 12, -1, -1, "  Food ", QString("f.png"), 0); },
                   "category/submitv2",
                   Fields{{"uid", kUser}, {"v", "Food"}, {"t", "0"}, {"icon", "f.png"}, {"bookid", "12"}},
                   categoryJson(kBigId),
                   oneCategory};
    // The optional arguments drop out when unset: no book gives no "bookid" and no icon gives no
    // "icon". An id of 0 counts as new, just like -1, so "did" is missing here too.
    out << ApiCase{"category/submitv2 new sub-category",
                   [=] { return cate.submit(kUser, std::nullopt, 7, 0, "Tea", std::nullopt, 1); },
                   "category/submitv2",
                   Fields{{"uid", kUser}, {"v", "Tea"}, {"t", "1"}, {"parentid", "7"}},
                   categoryJson(kBigId),
                   oneCategory};
    // A positive id turns the same call into an edit and is sent as "did", written out with all
    // its digits.
    out << ApiCase{"category/submitv2 edit",
                   [=] { return cate.submit(kUser, 12, 7, kBigId, "Tea", std::nullopt, 0); },
                   "category/submitv2",
                   Fields{{"uid", kUser},
                          {"v", "Tea"},
                          {"t", "0"},
                          {"bookid", "12"},
                          {"did", "1710000000000123456"},
                          {"parentid", "7"}},
                   categoryJson(kBigId),
                   oneCategory};
    // Two icons go in but only "Bus" is sent: the group heading is not a category and is filtered
    // out. The reply lists the created categories next to "repeats", and the result is read from
    // "list".
    out << ApiCase{
        "category/submitmultiple",
        [=] {
            CategoryIcon group;
            group.groupname = "Daily";
            group.icon = "g.png";
            CategoryIcon icon;
            icon.icon = "a.png";
            icon.name = "Bus";
            return cate.submitMultiple(kUser, 12, 0, {group, icon}, 0);
        },
        "category/submitmultiple",
        Fields{
            {"uid", kUser}, {"v", "[{\"icon\":\"a.png\",\"name\":\"Bus\"}]"}, {"t", "0"}, {"bookid", "12"}},
        QJsonObject{{"list", QJsonArray{categoryJson(kBigId)}}, {"repeats", QJsonArray{}}},
        categories};
    out << ApiCase{"category/deletecheckv2",
                   [=] { return cate.deleteCheck(kUser, kBigId); },
                   "category/deletecheckv2",
                   Fields{{"uid", kUser}, {"did", "1710000000000123456"}},
                   jsonObject("{'count':3}"),
                   [](const APIResult& r) {
                       const auto check = r.dataAs<DeleteCategoryCheckResult>();
                       QCOMPARE(check.count, 3);
                       // The reply has no "other" key, which reads as 0 and does not make the
                       // reply invalid.
                       QCOMPARE(check.other, 0);
                   }};
    // Successor -1 means there is none, so "newcateid" must be absent and not sent as -1.
    out << ApiCase{"category/deletev2 without successor",
                   [=] { return cate.deleteCategory(kUser, 5, -1); },
                   "category/deletev2",
                   Fields{{"uid", kUser}, {"did", "5"}},
                   {},
                   noData};
    out << ApiCase{"category/deletev2 with successor",
                   [=] { return cate.deleteCategory(kUser, 5, 6); },
                   "category/deletev2",
                   Fields{{"uid", kUser}, {"did", "5"}, {"newcateid", "6"}},
                   {},
                   noData};
    // Parent 0 moves the category to the top level, which the request expresses by leaving
    // "parentid" out.
    out << ApiCase{"category/changelevel to top", [=] { return cate.changeLevel(kUser, 5, 0); },
                   "category/changelevel",        Fields{{"uid", kUser}, {"did", "5"}},
                   categoryJson(kBigId),          oneCategory};
    out << ApiCase{"category/changelevel under a parent",
                   [=] { return cate.changeLevel(kUser, 5, 9); },
                   "category/changelevel",
                   Fields{{"uid", kUser}, {"did", "5"}, {"parentid", "9"}},
                   categoryJson(kBigId),
                   oneCategory};
    // Sends the same fields as changing the level under a parent; only the action differs.
    out << ApiCase{"category/movesubcate", [=] { return cate.moveSubCategory(kUser, 5, 9); },
                   "category/movesubcate", Fields{{"uid", kUser}, {"did", "5"}, {"parentid", "9"}},
                   categoryJson(kBigId),   oneCategory};
    out << ApiCase{"category/reorder2",
                   [=] { return cate.reorder(kUser, "[3,1,2]"); },
                   "category/reorder2",
                   Fields{{"uid", kUser}, {"v", "[3,1,2]"}},
                   {},
                   noData};
    // The one call in the table that takes no user, hence the empty field list.
    out << ApiCase{
        "category/iconlist",
        [=] { return cate.iconList(); },
        "category/iconlist",
        Fields{},
        list({jsonObject("{'group':'Daily','icon':'g.png'}"), jsonObject("{'icon':'a.png','name':'Bus'}")}),
        [](const APIResult& r) {
            const auto icons = r.dataAs<QList<CategoryIcon>>();
            QCOMPARE(icons.size(), 2);
            // The first entry counts as a group because it has the "group" key; the second has a
            // name instead.
            QVERIFY(icons.at(0).isGroup());
            QCOMPARE(icons.at(1).name, std::optional<QString>("Bus"));
        }};
    // The second entry has no id and is dropped, so one card is left from two.
    out << ApiCase{
        "usercard/mycards",
        [=] { return card.list(kUser); },
        "usercard/mycards",
        Fields{{"uid", kUser}},
        list({jsonObject("{'id':7,'userid':'42','type':1}"), jsonObject("{'userid':'42','type':1}")}),
        [](const APIResult& r) {
            const auto cards = r.dataAs<QList<Card>>();
            QCOMPARE(cards.size(), 1);
            QCOMPARE(cards.at(0).id, qint64(7));
        }};
    // The card is sent whole, as JSON text in "v". Keys come out in alphabetical order, unset
    // texts as null, and the untouched id and sort as their defaults -1 and 0. A new field on the
    // card that is written to JSON changes this expected text.
    out << ApiCase{
        "usercard/submit",
        [=] {
            Card c;
            c.userid = kUser;
            c.type = 2;
            c.cardno = "6222";
            return card.submit(kUser, c);
        },
        "usercard/submit",
        Fields{{"uid", kUser},
               {"v", "{\"bank\":null,\"cardno\":\"6222\",\"createtime\":null,\"id\":-1,\"owner\":null,"
                     "\"remark\":null,\"sort\":0,\"type\":2,\"userid\":\"42\"}"}},
        jsonObject("{'id':8,'userid':'42','type':2}"),
        [](const APIResult& r) { QCOMPARE(r.dataAs<Card>().id, qint64(8)); }};
    out << ApiCase{"usercard/delete",
                   [=] { return card.deleteCard(kUser, 8); },
                   "usercard/delete",
                   Fields{{"uid", kUser}, {"did", "8"}},
                   {},
                   noData};
    // The ids are sent as a JSON list of plain integers in the given order; the large one must not
    // turn into exponent notation or lose digits.
    out << ApiCase{"usercard/reorder",
                   [=] {
                       return card.reorder(kUser, {kBigId, 3});
                   },
                   "usercard/reorder",
                   Fields{{"uid", kUser}, {"v", "[1710000000000123456,3]"}},
                   {},
                   noData};
    out << ApiCase{
        "currency/listv2",
        [=] { return currency.list(kUser); },
        "currency/listv2",
        Fields{{"uid", kUser}},
        list({jsonObject(
            "{'symbol':'USD','name':'Dollar','sign':'$','baseprice':7.1,'pricetime':1700000000}")}),
        [](const APIResult& r) {
            const auto all = r.dataAs<QList<Currency>>();
            QCOMPARE(all.size(), 1);
            QCOMPARE(all.at(0).symbol, QString("USD"));
            QCOMPARE(all.at(0).baseprice, 7.1);
            QCOMPARE(all.at(0).pricetime, std::optional<qint64>(1700000000));
        }};
    return out;
}

} // namespace

class TestCategoryApi : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Signing in comes after the check that the server started, since without it no request could
    // be answered.
    void init()
    {
        m_fixture = std::make_unique<ApiTestFixture>();
        QVERIFY(m_fixture->started);
        m_fixture->signIn(kUser, QStringLiteral("tok-42"));
    }
    void cleanup() { m_fixture.reset(); }

    // The rows carry only an index into the table, and actions() builds the table again to look
    // its case up. cases() must therefore give the same rows in the same order each time.
    void actions_data()
    {
        addApiCaseRows(cases());
    }
    void actions()
    {
        QFETCH(int, index);
        runApiCase(*m_fixture, cases().at(index));
    }

    // Each row names an action whose reply must contain something usable, together with a
    // successful reply that does not. "withData" separates a reply with an empty object from one
    // with no data at all, since both have to be refused.
    void savedCategoryRequired_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<bool>("withData");
        QTest::addColumn<QJsonObject>("data");
        QTest::newRow("submit without data") << "submitv2" << false << QJsonObject();
        QTest::newRow("submit empty object") << "submitv2" << true << QJsonObject();
        QTest::newRow("change level without id")
            << "changelevel" << true << jsonObject("{'name':'x','type':0}");
        QTest::newRow("move without data") << "movesubcate" << false << QJsonObject();
        QTest::newRow("delete check without data") << "deletecheckv2" << false << QJsonObject();
    }
    // The server reports success each time, yet the caller must get -1 and no data, because there
    // is no saved category or count to hand over.
    void savedCategoryRequired()
    {
        QFETCH(QString, action);
        QFETCH(bool, withData);
        QFETCH(QJsonObject, data);
        m_fixture->server.setReply("category", action,
                                   withData ? ServerReply::ok(data) : ServerReply::okWithoutData());
        const CategoryAPI api;
        APIResult result;
        // The arguments are valid for each call, so the failure can only come from the reply set
        // above.
        if (action == "submitv2")
            result = QCoro::waitFor(api.submit(kUser, 12, -1, -1, "Food", std::nullopt, 0));
        else if (action == "changelevel")
            result = QCoro::waitFor(api.changeLevel(kUser, 5, 9));
        else if (action == "movesubcate")
            result = QCoro::waitFor(api.moveSubCategory(kUser, 5, 9));
        else
            result = QCoro::waitFor(api.deleteCheck(kUser, 5));
        QCOMPARE(result.ec, std::optional<int>(-1));
        QVERIFY(!result.data.isValid());
        // Exactly one message is shown, and only its beginning is compared, so further detail may
        // follow the common text.
        QCOMPARE(m_fixture->toasts.texts().size(), 1);
        QVERIFY(m_fixture->toasts.texts().at(0).startsWith(S::network_error_common()));
    }

    // Unlike the category calls above, a card reply without an id is not an error: the result
    // stays 200 and simply holds no card.
    void cardWithoutIdIsNone()
    {
        m_fixture->server.setReply("usercard", "delete",
                                   ServerReply::ok(jsonObject("{'userid':'42','type':1}")));
        const APIResult result = QCoro::waitFor(CardAPI().deleteCard(kUser, 8));
        QCOMPARE(result.ec, std::optional<int>(200));
        QVERIFY(!result.data.isValid());
    }

    void signedOut()
    {
        m_fixture->signOut();
        QCOMPARE(CategoryAPI::localOwnerId(QString()), QString("u10001"));
        QCOMPARE(CategoryAPI::localOwnerId(kUser), kUser);
        m_fixture->server.setReply("category", "listv2", ServerReply::ok());
        const APIResult result = QCoro::waitFor(CategoryAPI().list(QString(), -1, -1));
        QCOMPARE(result.ec, std::optional<int>(200));
        QVERIFY(result.dataAs<QList<Category>>().isEmpty());
        // Book -1 is sent as it is, whereas type -1 is left out, so the two arguments do not treat
        // -1 alike.
        QCOMPARE(m_fixture->server.lastRequest().fields, (Fields{{"uid", ""}, {"bookid", "-1"}}));
    }

    // The server's own code and message must pass through unchanged: 3001 is not replaced by -1,
    // and the user sees "In use" once, without the common network text.
    void refusalReachesCaller()
    {
        m_fixture->server.setReply("category", "deletev2", ServerReply::error(3001, "In use"));
        const APIResult result = QCoro::waitFor(CategoryAPI().deleteCategory(kUser, 5, 0));
        QCOMPARE(result.ec, std::optional<int>(3001));
        QCOMPARE(m_fixture->toasts.texts(), QStringList{"In use"});
    }

private:
    std::unique_ptr<ApiTestFixture> m_fixture;
};

ZV_TEST_MAIN(TestCategoryApi)
#include "tst_category_api.moc"
