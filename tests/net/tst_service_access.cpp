// The service as several users share it: every action sent by a second user
// with the first user's ids is refused or answers only the second user's
// own records, and the first user's records stay as they were; a shared
// book is the same for all its members (its categories, every member's
// bills, the members by name).

#include "core/shared_functions.h"
#include "support/api_test_fixture.h"
#include "support/service_session.h"
#include "support/test_environment.h"
#include "support/test_main.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTest>

using namespace zv;
using namespace zv::test;

namespace {

// Every record of the first user carries this mark, so an answer that
// shows any of them is caught by its text.
const QString kMark = QStringLiteral("ANNSECRET");

using Fields = QList<QPair<QString, QString>>;

// The request goes out as the user last signed up or chosen with ServiceSession::actAs. A "uid"
// among the fields is only data and does not change who is signed in.
APIResult post(const QString& controller, const QString& action, const Fields& fields)
{
    return ServiceSession::post(controller, action, fields);
}

// Many actions take a whole object or list as the text of a single form field, which is what these
// two overloads prepare.
QString json(const QJsonObject& o)
{
    return ServiceSession::json(o);
}

QString json(const QJsonArray& a)
{
    return ServiceSession::json(a);
}

// An empty key reads the field from the top of the answer, any other key from the object under it.
// Going through a variant keeps large integers exact, where a double would round ids above 2^53. A
// missing field gives 0. The answer must hold JSON, since it is dereferenced without a check.
qint64 idIn(const APIResult& r, const QString& key, const QString& field = QStringLiteral("id"))
{
    const QJsonObject o = key.isEmpty() ? *r.json : r.json->value(key).toObject();
    return o.value(field).toVariant().toLongLong();
}

// Uses a plain network manager with no sign-in, as any browser would. If nothing arrives within
// ten seconds there is no status attribute and the result is 0, which matches none of the codes
// the tests expect.
int fetch(const QString& address)
{
    QNetworkAccessManager nam;
    std::unique_ptr<QNetworkReply> reply(nam.get(QNetworkRequest(QUrl(address))));
    QTest::qWaitFor([&] { return reply->isFinished(); }, 10000);
    return reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
}

// The tests pass kind 3 for a file to import and kind 1 for a picture. A refused request gives an
// empty token, and the failure then shows in the upload that uses it.
QString uploadToken(const ServiceUser& user, int kind)
{
    const APIResult r = post("common", "uploadtoken",
                             {{"uid", user.id}, {"dt", QString::number(kind)}, {"location", QString()}});
    return r.ec == std::optional<int>(200) ? r.json->value("v").toString() : QString();
}

/// Every bill and deletion a pull gives the user acted as, page after page.
QJsonArray pullAll()
{
    QJsonArray all;
    // The first page starts from these fixed values; every later one repeats the position and
    // "pagesign" of the answer before it.
    Fields cursor{{"bookid", "-1"}, {"pageoffset", "0"}};
    // The limit ends the loop even if the service keeps reporting that there is more.
    for (int page = 0; page < 100; ++page) {
        Fields fields = cursor;
        fields.append(qMakePair(QStringLiteral("lasttimes"), QStringLiteral("null")));
        const APIResult r = post("syncv2", "pull", fields);
        // A refusal becomes one text element, so a test that expects an empty pull cannot mistake
        // it for one.
        if (r.ec != std::optional<int>(200))
            return QJsonArray{QStringLiteral("pull refused")};
        for (const QJsonValue& b : r.json->value("changes").toArray())
            all.append(b);
        // Deletions are wrapped, so they count in the size of the result yet cannot be confused
        // with bills.
        for (const QJsonValue& d : r.json->value("deletes").toArray())
            all.append(QJsonObject{{"deleted", d}});
        if (r.json->value("hasmore").toInt() != 1)
            break;
        cursor = {{"bookid", QString::number(r.json->value("bookid").toVariant().toLongLong())},
                  {"pageoffset", QString::number(r.json->value("pageoffset").toInt())},
                  {"pagesign", r.json->value("pagesign").toString()}};
    }
    return all;
}

// The user id is only what the sender claims. membersShareTheBook() sends Carol's bill with Dan's
// id in it and expects the bill to stay hers.
QJsonObject bill(qint64 id, const QString& userId, qint64 bookId, qint64 cateId, const QString& remark)
{
    return QJsonObject{{"id", id},       {"userid", userId}, {"bookid", bookId}, {"type", 0},
                       {"money", 12.5},  {"cateid", cateId}, {"time", 1760000000},
                       {"status", 2},    {"remark", remark}};
}

/// One push as the user acted as: the "bill" result set.
QJsonObject push(const QJsonArray& changes, const QJsonArray& deletes = {})
{
    // The changes travel as JSON text inside the JSON, the deletions as a plain array. An empty
    // list is left out altogether.
    QJsonObject bills;
    if (!changes.isEmpty())
        bills.insert("changelist", json(changes));
    if (!deletes.isEmpty())
        bills.insert("dellist", deletes);
    const APIResult r = post("bill", "syncall", {{"v", json(QJsonObject{{"bills", bills}})}});
    // Reading any id list from this object gives an empty array, so a test that expects a
    // confirmed id fails on a refused push.
    if (r.ec != std::optional<int>(200))
        return {{"refused", true}};
    return r.json->value("sync_result").toObject().value("bill").toObject();
}

/// The first user's records and their ids.
struct Ann
{
    ServiceUser user;
    qint64 book = 0;
    qint64 cate = 0;
    qint64 sub = 0;
    // The client chooses the ids of bills, so this one is set before the push; those of the book,
    // categories, asset, card, plan, pack and task are taken from the service's answers.
    qint64 bill = 0;
    qint64 asset = 0;
    qint64 card = 0;
    qint64 plan = 0;
    qint64 pack = 0;
    qint64 task = 0;
    qint64 login = 0;
    // Removing a sign-in takes the device along with the record's id, so a row needs both.
    QString loginDevice;
    QString importKey;
    QString pictureKey;
};

// The month has to equal the "typeinfo" of the budget made in initTestCase(), or annsView() would
// not list that budget and a change to it would go unseen.
QString period()
{
    return json(QJsonObject{{"month", "2026,5"}});
}

} // namespace

// initTestCase() runs once: it starts the service, fills it with one record of each kind for Ann
// and signs up Bob. Every row of the refusal test then works on that same data, with annsView()
// taken before and after. The other tests that need members or new books sign up users of their
// own, which keeps Ann's records out of their way.
class TestServiceAccess : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();

    void anotherUsersIdsAreRefused_data();
    void anotherUsersIdsAreRefused();
    void membersShareTheBook();
    void aBookNotMadeYetIsNobodys();
    void storedFilesOfImportsAreNotServed();

private:
    /// What the first user reads of its records, to compare before and after.
    QString annsView();

    std::unique_ptr<ApiTestFixture> m_fixture;
    std::unique_ptr<ServiceSession> m_session;
    Ann m_ann;
    ServiceUser m_bob;
};

void TestServiceAccess::initTestCase()
{
    m_fixture = std::make_unique<ApiTestFixture>();
    m_session = std::make_unique<ServiceSession>(
        QDir(TestEnvironment::newFolder(QStringLiteral("service"))).filePath(QStringLiteral("server")));
    QVERIFY2(m_session->start(), qPrintable(m_session->error()));
    Ann& a = m_ann;
    // Signing up also makes Ann the user acted as, so the requests below are hers until Bob signs
    // up at the end.
    a.user = m_session->signUp(QStringLiteral("ann@example.com"), QStringLiteral("Ann"));
    QVERIFY(!a.user.id.isEmpty());

    const APIResult book = post("book", "submit", {{"uid", a.user.id}, {"v", json(QJsonObject{{"name", kMark}})}});
    QCOMPARE(book.ec, std::optional<int>(200));
    a.book = idIn(book, "v", "bookid");
    const APIResult cate =
        post("category", "submitv2", {{"uid", a.user.id}, {"bookid", QString::number(a.book)}, {"t", "0"}, {"v", kMark}});
    QCOMPARE(cate.ec, std::optional<int>(200));
    a.cate = idIn(cate, QString());
    // No book is sent here: the parent category is enough to place the new one.
    const APIResult sub = post("category", "submitv2",
                               {{"uid", a.user.id}, {"parentid", QString::number(a.cate)}, {"v", kMark + "sub"}});
    QCOMPARE(sub.ec, std::optional<int>(200));
    a.sub = idIn(sub, QString());
    a.bill = 1770000000000000001LL;
    // One bill lies in Ann's own book and one outside it under book -1, so the view compared later
    // covers both places.
    const QJsonObject pushed = push(QJsonArray{bill(a.bill, a.user.id, a.book, a.cate, kMark),
                                               bill(a.bill + 1, a.user.id, -1, -1, kMark)});
    QCOMPARE(pushed.value("new_ids").toArray().size(), 2);

    // An id of -1 asks for a new record; the rows that try to edit send Ann's real id in the same
    // field.
    const APIResult asset = post("asset", "submit",
                                 {{"uid", a.user.id},
                                  {"v", json(QJsonObject{{"id", -1}, {"type", 2}, {"stype", 21}, {"name", kMark}, {"money", -20}})}});
    QCOMPARE(asset.ec, std::optional<int>(200));
    a.asset = idIn(asset, "asset");
    const APIResult card = post("usercard", "submit",
                                {{"uid", a.user.id}, {"v", json(QJsonObject{{"id", -1}, {"type", 1}, {"bank", kMark}})}});
    QCOMPARE(card.ec, std::optional<int>(200));
    a.card = idIn(card, QString());
    // The plan refers to Ann's asset, category and book, so those have to exist first. The mark
    // stands in its name, its remark and its category's name.
    const QJsonObject plan{{"name", kMark},     {"assetid", a.asset},  {"totalcount", 3}, {"count", 1},
                           {"totalmoney", 300}, {"totalfee", 0},       {"starttime", 1700000000},
                           {"data", QJsonObject{{"lefttype", "last"}, {"feetype", "ave"}, {"remark", kMark},
                                                {"category", QJsonObject{{"id", a.cate}, {"bookid", a.book}, {"name", kMark}}}}}};
    const APIResult planned = post("installment", "submit", {{"uid", a.user.id}, {"v", json(plan)}});
    QCOMPARE(planned.ec, std::optional<int>(200));
    a.plan = idIn(planned, "install");
    const QJsonArray budgets{QJsonObject{{"bookid", a.book}, {"type", 1}, {"typeinfo", "2026,5"}, {"flag", 2},
                                         {"cateid", a.cate}, {"money", 4242}}};
    QCOMPARE(post("budget", "submitv2",
                  {{"uid", a.user.id}, {"bookid", QString::number(a.book)}, {"flts", period()}, {"changelist", json(budgets)}})
                 .ec,
             std::optional<int>(200));
    const QJsonObject task{{"type", 0},
                           {"data", QJsonObject{{"start", "2026-01-01"},
                                                {"repeat", QJsonObject{{"type", "month"}, {"value", QJsonArray{1}}}},
                                                {"bookid", a.book}, {"fromid", -1}, {"cateid", a.cate},
                                                {"money", 10}, {"remark", kMark}, {"time", "9:0"}}}};
    const APIResult repeat = post("repeat_task", "submit", {{"uid", a.user.id}, {"v", json(task)}});
    QCOMPARE(repeat.ec, std::optional<int>(200));
    a.task = idIn(repeat, "task");

    // The client makes the key itself and puts imports under a prefix, while the picture below has
    // none. storedFilesOfImportsAreNotServed() relies on both files being stored here.
    a.importKey = _generateUploadFileKey(QStringLiteral("importfile/"));
    // One expense of 8, below a header naming time, category, type, amount, first account and
    // remark. Each %1 is replaced by the mark, so the category, the account and the remark all
    // carry it.
    const QByteArray csv = QStringLiteral("时间,分类,类型,金额,账户1,备注\n2026-05-02 10:00:00,%1,支出,8,%1,%1\n")
                               .arg(kMark)
                               .toUtf8();
    QCOMPARE(m_session->upload(uploadToken(a.user, 3), a.importKey, csv), 200);
    const APIResult pack = post("import", "submitfile",
                                {{"uid", a.user.id}, {"v", a.importKey}, {"pt", "1"}, {"filename", kMark + ".csv"},
                                 {"bookid", QString::number(a.book)}});
    QCOMPARE(pack.ec, std::optional<int>(200));
    a.pack = idIn(pack, "pack");
    a.pictureKey = _generateUploadFileKey();
    QCOMPARE(m_session->upload(uploadToken(a.user, 1), a.pictureKey, kMark.toUtf8()), 200);
    const APIResult logins = post("account", "loginrecords2", {});
    QCOMPARE(logins.ec, std::optional<int>(200));
    // Signing up has already left a sign-in record, and the first of the list is taken.
    a.login = logins.json->value("list").toArray().at(0).toObject().value("id").toVariant().toLongLong();
    a.loginDevice = logins.json->value("list").toArray().at(0).toObject().value("deviceid").toString();

    // Bob comes last because signing up switches the user acted as; any request of Ann's after
    // this needs actAs() first.
    m_bob = m_session->signUp(QStringLiteral("bob@example.com"), QStringLiteral("Bob"));
    QVERIFY(!m_bob.id.isEmpty());
}

void TestServiceAccess::cleanupTestCase()
{
    m_session.reset();
    m_fixture.reset();
}

// Joins the answers of all the listings into one text, so a single comparison covers every kind of
// record. It acts as Ann while reading and leaves Bob as the user acted as.
QString TestServiceAccess::annsView()
{
    ServiceSession::actAs(m_ann.user);
    const QString uid = m_ann.user.id;
    const QString book = QString::number(m_ann.book);
    QStringList parts;
    const auto read = [&parts](const QString& c, const QString& a, const Fields& f) {
        const APIResult r = post(c, a, f);
        // A call without JSON is noted as failed and not dropped, so a listing that stops working
        // also changes the text.
        parts << c + "/" + a + ": " + (r.json ? json(*r.json) : QStringLiteral("failed"));
    };
    read("book", "list", {{"uid", uid}, {"t", "-1"}});
    read("book", "members", {{"uid", uid}, {"bookid", book}});
    read("category", "listv2", {{"uid", uid}, {"bookid", book}});
    read("asset", "list", {{"uid", uid}, {"status", "0"}});
    read("usercard", "mycards", {{"uid", uid}});
    read("installment", "list", {{"uid", uid}});
    read("budget", "list", {{"uid", uid}, {"bookid", book}, {"flts", period()}});
    read("import", "packs", {{"uid", uid}});
    read("repeat_task", "list", {{"uid", uid}});
    read("account", "loginrecords2", {});
    parts << "bills: " + json(pullAll());
    ServiceSession::actAs(m_bob);
    return parts.join('\n');
}

void TestServiceAccess::anotherUsersIdsAreRefused_data()
{
    // Each row: an action Bob sends, with Ann's ids put in for {book},
    // {cate}, {sub}, {bill}, {asset}, {card}, {plan}, {pack}, {task},
    // {login}, {device}, {key}; whether it must be refused outright (a
    // listing of Bob's own may answer, with nothing of Ann's in it).
    QTest::addColumn<QString>("controller");
    QTest::addColumn<QString>("action");
    QTest::addColumn<Fields>("fields");
    QTest::addColumn<bool>("refused");
    // Rows leave out "uid", which the test adds as Bob's. Besides the names listed above, {ann}
    // stands for Ann's user id and {period} for the budget month.
    const auto row = [](const char* name, const char* c, const char* a, Fields f, bool refused) {
        QTest::newRow(name) << QString::fromLatin1(c) << QString::fromLatin1(a) << f << refused;
    };
    row("book members", "book", "members", {{"bookid", "{book}"}}, true);
    row("book edit", "book", "submit", {{"v", "{\"bookid\":{book},\"name\":\"x\"}"}}, true);
    row("book invite code", "book", "invitecode", {{"bookid", "{book}"}}, true);
    row("book hide", "book", "visible", {{"bookid", "{book}"}}, true);
    row("book delete", "book", "delete", {{"bookid", "{book}"}}, true);
    // "v" names the member who is to leave, so here Bob tries to put Ann out of her own book.
    row("book quit as the owner", "book", "quit", {{"bookid", "{book}"}, {"v", "{ann}"}}, true);
    row("book copy", "book", "copy", {{"v", "{book}"}}, true);
    row("book list", "book", "list", {{"t", "-1"}}, false);
    row("book clear", "data", "clearbook", {{"bookid", "{book}"}, {"start", "0"}, {"end", "2000000000"}}, true);
    // Merging is tried in both directions, since Ann's book could be emptied as the source or
    // filled as the target. The other side is book -1 each time.
    row("book merge away", "data", "mergebook", {{"bookid", "{book}"}, {"did", "-1"}}, true);
    row("book merge into", "data", "mergebook", {{"bookid", "-1"}, {"did", "{book}"}}, true);
    row("categories of the book", "category", "listv2", {{"bookid", "{book}"}}, true);
    row("category rename", "category", "submitv2", {{"did", "{cate}"}, {"v", "x"}}, true);
    row("category add to the book", "category", "submitv2", {{"bookid", "{book}"}, {"t", "0"}, {"v", "x"}}, true);
    row("category add under", "category", "submitv2", {{"parentid", "{cate}"}, {"v", "x"}}, true);
    row("categories add to the book", "category", "submitmultiple",
        {{"bookid", "{book}"}, {"t", "0"}, {"v", "[{\"name\":\"x\"}]"}}, true);
    row("category delete", "category", "deletev2", {{"did", "{cate}"}}, true);
    row("category delete check", "category", "deletecheckv2", {{"did", "{cate}"}}, true);
    row("category reorder", "category", "reorder2", {{"v", "[{cate}]"}}, true);
    row("category level", "category", "changelevel", {{"did", "{sub}"}}, true);
    row("category move", "category", "movesubcate", {{"did", "{sub}"}, {"parentid", "{cate}"}}, true);
    row("budget list of the book", "budget", "list", {{"bookid", "{book}"}, {"flts", "{period}"}}, true);
    row("budget of the book", "budget", "submitv2",
        {{"bookid", "{book}"}, {"flts", "{period}"},
         {"changelist", "[{\"bookid\":{book},\"type\":1,\"typeinfo\":\"2026,5\",\"flag\":1,\"money\":1}]"}},
        true);
    // The budget itself is for book -1 and may be accepted; what counts is that the answer does
    // not show the name of Ann's category and that her own view stays the same.
    row("budget naming the category", "budget", "submitv2",
        {{"bookid", "-1"}, {"flts", "{period}"},
         {"changelist", "[{\"bookid\":-1,\"type\":1,\"typeinfo\":\"2026,5\",\"flag\":2,\"cateid\":{cate},\"money\":1}]"}},
        false);
    row("pull", "syncv2", "pull", {{"bookid", "-1"}, {"pageoffset", "0"}, {"lasttimes", "null"}}, false);
    // The change list is text inside the JSON text of "v", which is why its quotes are escaped
    // twice. The bill has Ann's id but claims book -1, so accepting it would move and overwrite
    // hers.
    row("push over the bill", "bill", "syncall",
        {{"v", "{\"bills\":{\"changelist\":\"[{\\\"id\\\":{bill},\\\"bookid\\\":-1,\\\"money\\\":1}]\"}}"}}, false);
    // This id is new, so it is the book that must stop the push. The service may answer 200, and
    // the test then checks that this id is not among the confirmed ones.
    row("push into the book", "bill", "syncall",
        {{"v", "{\"bills\":{\"changelist\":\"[{\\\"id\\\":1770000000000000999,\\\"bookid\\\":{book},\\\"money\\\":1}]\"}}"}},
        false);
    row("delete the bill", "bill", "syncall", {{"v", "{\"bills\":{\"dellist\":[{bill}]}}"}}, false);
    row("refund the bill", "bill", "refund2", {{"did", "{bill}"}, {"v", "{\"money\":1,\"time\":1760000000}"}}, true);
    // Here the bill's id is the key of the object and not a value in it.
    row("reimburse the bill", "baoxiao", "baoxiao", {{"v", "{\"{bill}\":{\"money\":1}}"}, {"bxtime", "1760000000"}}, true);
    row("asset list", "asset", "list", {{"status", "0"}}, false);
    row("asset edit", "asset", "submit", {{"v", "{\"id\":{asset},\"type\":1,\"name\":\"x\",\"money\":1}"}}, true);
    row("asset hide", "asset", "visible", {{"did", "{asset}"}}, true);
    row("asset delete", "asset", "delete", {{"did", "{asset}"}}, true);
    row("asset finish", "asset", "finish", {{"did", "{asset}"}, {"v", "2026-01-01"}}, true);
    row("asset reorder", "asset", "reorder", {{"v", "[{asset}]"}}, false);
    // The id of a month's balance is the asset's id followed by the day, so it can be put together
    // by anyone who knows the asset's id.
    row("asset month balances", "assetline", "submit",
        {{"v", "[{\"dataid\":\"{asset}20260501\",\"assetid\":{asset},\"time\":1777000000,\"value\":1}]"}}, true);
    row("asset month reset", "assetline", "reset", {{"v", "[\"{asset}20260501\"]"}}, false);
    row("plan list", "installment", "list", {}, false);
    row("plan delete", "installment", "delete", {{"did", "{plan}"}}, true);
    // Asset, category and book are all Ann's here, so the row shows that the plan is refused, not
    // which of the three stopped it.
    row("plan into the book", "installment", "submit",
        {{"v", "{\"name\":\"x\",\"assetid\":{asset},\"totalcount\":2,\"count\":0,\"totalmoney\":2,\"totalfee\":0,"
               "\"starttime\":1700000000,\"data\":{\"lefttype\":\"last\",\"feetype\":\"ave\","
               "\"category\":{\"id\":{cate},\"bookid\":{book}}}}"}},
        true);
    row("card list", "usercard", "mycards", {}, false);
    row("card edit", "usercard", "submit", {{"v", "{\"id\":{card},\"type\":1}"}}, true);
    row("card delete", "usercard", "delete", {{"did", "{card}"}}, true);
    row("card reorder", "usercard", "reorder", {{"v", "[{card}]"}}, true);
    row("import list", "import", "packs", {}, false);
    row("import confirm", "import", "confirmresult", {{"did", "{pack}"}, {"v", "true"}}, true);
    row("import delete", "import", "deletepack", {{"did", "{pack}"}}, true);
    // The file lies under Ann's key but would be imported for Bob, into book -1, which would hand
    // him her bills.
    row("import of the file", "import", "submitfile",
        {{"v", "{key}"}, {"pt", "1"}, {"filename", "x.csv"}, {"bookid", "-1"}}, true);
    row("recurring list", "repeat_task", "list", {}, false);
    row("recurring toggle", "repeat_task", "toggle", {{"did", "{task}"}}, true);
    row("recurring delete", "repeat_task", "delete", {{"did", "{task}"}}, true);
    row("recurring into the book", "repeat_task", "submit",
        {{"v", "{\"type\":0,\"data\":{\"start\":\"2026-01-01\",\"repeat\":{\"type\":\"day\",\"value\":[]},"
               "\"bookid\":{book},\"fromid\":-1,\"cateid\":{cate},\"money\":1,\"time\":\"9:0\"}}"}},
        true);
    row("sign-in records", "account", "loginrecords2", {}, false);
    row("sign-in remove", "account", "removelogin", {{"did", "{login}"}, {"v", "{device}"}}, true);
}

void TestServiceAccess::anotherUsersIdsAreRefused()
{
    QFETCH(QString, controller);
    QFETCH(QString, action);
    QFETCH(Fields, fields);
    QFETCH(bool, refused);
    const QString before = annsView();
    // Without this check the test could pass on nothing: if every listing failed, the two views
    // would be equal and no answer would show the mark.
    QVERIFY(before.contains(kMark));
    const Ann& a = m_ann;
    const QList<QPair<QString, QString>> ids{
        {"{book}", QString::number(a.book)}, {"{cate}", QString::number(a.cate)}, {"{sub}", QString::number(a.sub)},
        {"{bill}", QString::number(a.bill)}, {"{asset}", QString::number(a.asset)}, {"{card}", QString::number(a.card)},
        {"{plan}", QString::number(a.plan)}, {"{pack}", QString::number(a.pack)}, {"{task}", QString::number(a.task)},
        {"{login}", QString::number(a.login)}, {"{device}", a.loginDevice}, {"{key}", a.importKey},
        {"{ann}", a.user.id}, {"{period}", period()}};
    // Bob sends his own uid, so a refusal has to come from Ann's ids and not from a mismatch
    // between user and token.
    Fields sent{{"uid", m_bob.id}};
    // The pair is copied, so the row's own fields stay as they were. Only exact names are
    // replaced: in {"bookid":{book},"name":"x"} the outer braces remain and the id becomes a plain
    // number.
    for (auto [name, value] : fields) {
        for (const auto& [from, to] : ids)
            value.replace(from, to);
        sent.append({name, value});
    }
    ServiceSession::actAs(m_bob);
    const APIResult r = post(controller, action, sent);
    const QString answer = r.json ? json(*r.json) : QString();
    if (refused)
        QVERIFY2(r.ec != std::optional<int>(200), qPrintable(answer));
    // Holds for refused rows as well: an error that quotes a name of Ann's would give it away just
    // the same.
    QVERIFY2(!answer.contains(kMark), qPrintable(answer));
    // Pushes that are answered confirm nothing of Ann's.
    const QJsonObject set = r.json ? r.json->value("sync_result").toObject().value("bill").toObject() : QJsonObject();
    for (const char* list : {"new_ids", "update_ids", "del_ids"}) {
        for (const QJsonValue& id : set.value(QLatin1String(list)).toArray())
            QVERIFY(id.toVariant().toLongLong() != a.bill && id.toVariant().toLongLong() != 1770000000000000999LL);
    }
    // An action may answer properly and still have changed something, so the last word is Ann's
    // own view. The data is shared between rows, so damage done in one would also be there for the
    // next.
    QCOMPARE(annsView(), before);
}

void TestServiceAccess::membersShareTheBook()
{
    // Carol owns a book and invites Dan; both see its categories, every bill
    // in it and each other by name.
    const ServiceUser carol = m_session->signUp(QStringLiteral("carol@example.com"), QStringLiteral("Carol"));
    const APIResult made = post("book", "submit", {{"uid", carol.id}, {"v", json(QJsonObject{{"name", "Home"}})}});
    const qint64 book = idIn(made, "v", "bookid");
    const APIResult code = post("book", "invitecode", {{"uid", carol.id}, {"bookid", QString::number(book)}});
    QCOMPARE(code.ec, std::optional<int>(200));
    // A new book already has categories, and the first of them serves for the bills below.
    const APIResult carolsTree = post("category", "listv2", {{"uid", carol.id}, {"bookid", QString::number(book)}});
    QCOMPARE(carolsTree.ec, std::optional<int>(200));
    const qint64 cate = carolsTree.json->value("list").toArray().at(0).toObject().value("id").toVariant().toLongLong();
    QCOMPARE(push(QJsonArray{bill(1780000000000000001LL, carol.id, book, cate, "carol's")}).value("new_ids").toArray().size(), 1);

    const ServiceUser dan = m_session->signUp(QStringLiteral("dan@example.com"), QStringLiteral("Dan"));
    // The code is all that Dan sends; he does not name the book.
    QCOMPARE(post("book", "addbycode", {{"uid", dan.id}, {"v", code.json->value("v").toString()}}).ec,
             std::optional<int>(200));
    const APIResult dansTree = post("category", "listv2", {{"uid", dan.id}, {"bookid", QString::number(book)}});
    QCOMPARE(dansTree.ec, std::optional<int>(200));
    QCOMPARE(json(dansTree.json->value("list").toArray()), json(carolsTree.json->value("list").toArray()));
    // Dan sees Carol's bill, adds one and edits hers; the edited bill stays Carol's.
    QCOMPARE(pullAll().size(), 1);
    // The edit claims Dan as the bill's user while keeping the id of Carol's bill. The checks made
    // as Carol show that the remark is taken over and the claimed user is not.
    QJsonObject edited = bill(1780000000000000001LL, dan.id, book, cate, "edited by dan");
    const QJsonObject pushed = push(QJsonArray{bill(1780000000000000002LL, dan.id, book, cate, "dan's"), edited});
    // One bill counts as new, the other as an update, and neither as a conflict, so a member's
    // edit goes through like the owner's own.
    QCOMPARE(pushed.value("new_ids").toArray().size(), 1);
    QCOMPARE(pushed.value("update_ids").toArray().size(), 1);
    QCOMPARE(pushed.value("conf_ids").toArray().size(), 0);
    const APIResult members = post("book", "members", {{"uid", dan.id}, {"bookid", QString::number(book)}});
    QCOMPARE(members.ec, std::optional<int>(200));
    QStringList names;
    for (const QJsonValue& m : members.json->value("list").toArray())
        names << m.toObject().value("name").toString();
    QCOMPARE(names, (QStringList{"Carol", "Dan"}));

    ServiceSession::actAs(carol);
    const QJsonArray carolSees = pullAll();
    QCOMPARE(carolSees.size(), 2);
    for (const QJsonValue& b : carolSees) {
        const QJsonObject o = b.toObject();
        // Matched by id, since the order in which a pull returns bills is not part of what is
        // tested.
        if (o.value("id").toVariant().toLongLong() == 1780000000000000001LL) {
            QCOMPARE(o.value("remark").toString(), QStringLiteral("edited by dan"));
            QCOMPARE(o.value("userid").toString(), carol.id);
        } else {
            QCOMPARE(o.value("userid").toString(), dan.id);
        }
    }
    // A member who leaves sees only the bills it wrote, and no more of the book's categories.
    QCOMPARE(post("book", "quit", {{"uid", carol.id}, {"bookid", QString::number(book)}, {"v", dan.id}}).ec,
             std::optional<int>(200));
    ServiceSession::actAs(dan);
    const QJsonArray danSees = pullAll();
    // Of the two bills in the book his own is left; Carol's is gone for him even though he edited
    // it.
    QCOMPARE(danSees.size(), 1);
    QCOMPARE(danSees.at(0).toObject().value("userid").toString(), dan.id);
    QCOMPARE(post("category", "listv2", {{"uid", dan.id}, {"bookid", QString::number(book)}}).ec,
             std::optional<int>(1001));
}

void TestServiceAccess::aBookNotMadeYetIsNobodys()
{
    // Eve asks for the categories of the id the next book will get, then
    // files a bill there; Finn makes that book: it is his alone.
    const ServiceUser eve = m_session->signUp(QStringLiteral("eve@example.com"), QStringLiteral("Eve"));
    const APIResult probe = post("book", "submit", {{"uid", eve.id}, {"v", json(QJsonObject{{"name", "probe"}})}});
    // Relies on book ids being handed out one after another, and on nobody making a book before
    // Finn does.
    const qint64 next = idIn(probe, "v", "bookid") + 1;
    QCOMPARE(post("category", "listv2", {{"uid", eve.id}, {"bookid", QString::number(next)}}).ec,
             std::optional<int>(1001));
    QCOMPARE(post("category", "submitv2", {{"uid", eve.id}, {"bookid", QString::number(next)}, {"t", "0"}, {"v", "mine"}}).ec,
             std::optional<int>(1001));
    const QJsonObject squatted = push(QJsonArray{bill(1790000000000000001LL, eve.id, next, -1, "squat")});
    // The push as a whole is answered, with the failure told in its result. A refused push would
    // have no "has_failed" and would fail here.
    QVERIFY(squatted.value("has_failed").toBool());
    QVERIFY(squatted.value("new_ids").toArray().isEmpty());

    const ServiceUser finn = m_session->signUp(QStringLiteral("finn@example.com"), QStringLiteral("Finn"));
    const APIResult made = post("book", "submit", {{"uid", finn.id}, {"v", json(QJsonObject{{"name", "Finn"}})}});
    // Shows that the guess was right. With any other id, Eve's requests would have been about some
    // unrelated book and would prove nothing.
    QCOMPARE(idIn(made, "v", "bookid"), next);
    const APIResult tree = post("category", "listv2", {{"uid", finn.id}, {"bookid", QString::number(next)}});
    QCOMPARE(tree.ec, std::optional<int>(200));
    // The tree must hold the new book's own categories, and the next line makes sure that Eve's
    // earlier attempt left none among them.
    QVERIFY(!tree.json->value("list").toArray().isEmpty());
    QVERIFY(!json(tree.json->value("list").toArray()).contains("mine"));
    // Finn signed up last, so this is his pull: the bill Eve tried to file in advance must not
    // turn up in his book.
    QVERIFY(pullAll().isEmpty());
    const qint64 cate = tree.json->value("list").toArray().at(0).toObject().value("id").toVariant().toLongLong();
    ServiceSession::actAs(eve);
    // With "did" the same action renames a category. Asking early must not have given Eve any
    // right to the book now that it exists.
    QCOMPARE(post("category", "submitv2", {{"uid", eve.id}, {"did", QString::number(cate)}, {"v", "taken"}}).ec,
             std::optional<int>(1001));
}

void TestServiceAccess::storedFilesOfImportsAreNotServed()
{
    // An imported file holds its user's bills: the image host serves it to nobody.
    const QString images = m_session->service().deployment().value("image_host").toString();
    QCOMPARE(fetch(images + m_ann.importKey), 404);
    // The picture is fetched from the same host in the same way, so the 404 above is about the
    // kind of file and not about a host that fails to answer.
    QCOMPARE(fetch(images + m_ann.pictureKey), 200);
    // And nobody else stores a file under Ann's key.
    ServiceSession::actAs(m_bob);
    // The token is one Bob asked for himself, for the same kind of file; what stands in the way is
    // that the key already belongs to Ann's picture.
    QCOMPARE(m_session->upload(uploadToken(m_bob, 1), m_ann.pictureKey, "bob's"), 403);
}

ZV_TEST_MAIN(TestServiceAccess)
#include "tst_service_access.moc"
