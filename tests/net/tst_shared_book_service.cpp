// A shared book on the local service as its members use it: the member who
// joined by code gets the book's categories, every member pulls every bill
// of the book (not only their own), a user outside it pulls none of them,
// and members are listed by their names.

#include "net/common_request.h"
#include "server/local_server.h"
#include "support/api_test_fixture.h"
#include "support/local_server_client.h"
#include "support/test_environment.h"
#include "support/test_main.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

using namespace zv;
using namespace zv::server;
using namespace zv::test;

namespace {

using Caller = ServiceCaller;

APIResult post(const Caller& as, const QString& controller, const QString& action,
               QList<QPair<QString, QString>> fields)
{
    actAs(as);
    CommonRequest r;
    r.path(controller, action);
    r.param(QStringLiteral("uid"), as.id);
    for (const auto& f : fields)
        r.param(f.first, f.second);
    return ApiTestFixture::run(r);
}

QString json(const QJsonValue& v)
{
    return QString::fromUtf8(v.isArray() ? QJsonDocument(v.toArray()).toJson(QJsonDocument::Compact)
                                         : QJsonDocument(v.toObject()).toJson(QJsonDocument::Compact));
}

bool push(const Caller& as, qint64 billId, qint64 bookId, double money)
{
    const QJsonObject bill{{"id", billId}, {"bookid", bookId}, {"type", 0},
                           {"money", money}, {"time", 1765000000}, {"userid", as.id}};
    const QJsonObject v{{"bills", QJsonObject{{"changelist", json(QJsonArray{bill})}}}};
    return post(as, "bill", "syncall", {{"v", json(v)}}).ec == std::optional<int>(200);
}

/// Every bill a full pull gives the caller, page after page: its id and the
/// name of the member who recorded it ("username", empty when not sent).
QHash<qint64, QString> pullAll(const Caller& as)
{
    QHash<qint64, QString> ids;
    QList<QPair<QString, QString>> cursor{{"bookid", "-1"}, {"pageoffset", "0"}};
    for (int page = 0; page < 20; ++page) {
        QList<QPair<QString, QString>> fields{{"lasttimes", "null"}};
        fields << cursor;
        const APIResult r = post(as, "syncv2", "pull", fields);
        if (r.ec != std::optional<int>(200))
            return {{-1, QString()}};
        for (const QJsonValue& b : r.json->value("changes").toArray())
            ids.insert(b.toObject().value("id").toInteger(), b.toObject().value("username").toString());
        if (r.json->value("hasmore").toInt() != 1)
            return ids;
        cursor = {{"bookid", QString::number(r.json->value("bookid").toInteger())},
                  {"pageoffset", QString::number(r.json->value("pageoffset").toInteger())},
                  {"pagesign", r.json->value("pagesign").toString()}};
    }
    return {{-2, QString()}};
}

QSet<qint64> idsOf(const QHash<qint64, QString>& bills)
{
    const QList<qint64> ids = bills.keys();
    return QSet<qint64>(ids.begin(), ids.end());
}

} // namespace

class TestSharedBookService : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        m_fixture = std::make_unique<ApiTestFixture>();
        m_folder =
            QDir(TestEnvironment::newFolder(QStringLiteral("service"))).filePath(QStringLiteral("server"));
    }
    void cleanup() { m_fixture.reset(); }

    void membersShareTheBook();

private:
    std::unique_ptr<ApiTestFixture> m_fixture;
    QString m_folder;
};

void TestSharedBookService::membersShareTheBook()
{
    auto server = std::make_unique<LocalServer>();
    QVERIFY(server->start(m_folder));
    pointClientAt(*server);
    const Caller ann = signUpOn(*server, QStringLiteral("Ann"), QStringLiteral("ann@example.com"));
    const Caller bo = signUpOn(*server, QStringLiteral("Bo"), QStringLiteral("bo@example.com"));
    const Caller cy = signUpOn(*server, QStringLiteral("Cy"), QStringLiteral("cy@example.com"));
    QVERIFY(!ann.id.isEmpty() && !bo.id.isEmpty() && !cy.id.isEmpty());

    const APIResult made = post(ann, "book", "submit", {{"v", json(QJsonObject{{"name", "Home"}})}});
    QCOMPARE(made.ec, std::optional<int>(200));
    const qint64 book = made.json->value("v").toObject().value("bookid").toVariant().toLongLong();
    QVERIFY(book > 0);
    const APIResult annCategories = post(ann, "category", "listv2", {{"bookid", QString::number(book)}, {"t", "-1"}});
    QCOMPARE(annCategories.ec, std::optional<int>(200));
    const QString code = post(ann, "book", "invitecode", {{"bookid", QString::number(book)}}).json->value("v").toString();
    QVERIFY(!code.isEmpty());
    QCOMPARE(post(bo, "book", "addbycode", {{"v", code}}).ec, std::optional<int>(200));

    // The member gets the book's own categories.
    const APIResult boCategories = post(bo, "category", "listv2", {{"bookid", QString::number(book)}, {"t", "-1"}});
    QCOMPARE(boCategories.ec, std::optional<int>(200));
    QCOMPARE(boCategories.json->value("list").toArray(), annCategories.json->value("list").toArray());
    // Outside the book, nobody gets them.
    QVERIFY(post(cy, "category", "listv2", {{"bookid", QString::number(book)}, {"t", "-1"}}).ec !=
            std::optional<int>(200));

    // Each records a bill in the shared book and one in their own default book.
    QVERIFY(push(ann, 9001, book, 10));
    QVERIFY(push(ann, 9002, -1, 11));
    QVERIFY(push(bo, 9003, book, 12));
    QVERIFY(push(bo, 9004, -1, 13));
    QVERIFY(push(cy, 9005, -1, 14));
    QCOMPARE(idsOf(pullAll(ann)), (QSet<qint64>{9001, 9002, 9003}));
    QCOMPARE(idsOf(pullAll(cy)), (QSet<qint64>{9005}));
    // A shared book's bills name who recorded them; the user's own book keeps its bills as sent.
    const QHash<qint64, QString> boPulled = pullAll(bo);
    QCOMPARE(idsOf(boPulled), (QSet<qint64>{9001, 9003, 9004}));
    QCOMPARE(boPulled.value(9001), QStringLiteral("Ann"));
    QCOMPARE(boPulled.value(9003), QStringLiteral("Bo"));
    QCOMPARE(boPulled.value(9004), QString());

    // Members show by name, the owner first.
    const APIResult members = post(bo, "book", "members", {{"bookid", QString::number(book)}});
    QCOMPARE(members.ec, std::optional<int>(200));
    QStringList names;
    for (const QJsonValue& m : members.json->value("list").toArray())
        names << m.toObject().value("name").toString();
    QCOMPARE(names, (QStringList{QStringLiteral("Ann"), QStringLiteral("Bo")}));

    // The book's budget is the book's: a member reads the owner's and sets it for both.
    const auto setBudget = [&](const Caller& as, double money) {
        const QJsonObject budget{{"bookid", book}, {"type", 1}, {"typeinfo", "2026,5"}, {"flag", 1}, {"money", money}};
        return post(as, "budget", "submitv2",
                    {{"uid", as.id}, {"bookid", QString::number(book)}, {"flts", "{\"month\":\"2026,5\"}"},
                     {"changelist", json(QJsonArray{budget})}})
            .ec;
    };
    const auto budgetOf = [&](const Caller& as) {
        const APIResult r = post(as, "budget", "list",
                                 {{"uid", as.id}, {"bookid", QString::number(book)}, {"flts", "{\"month\":\"2026,5\"}"}});
        const QJsonArray list = r.json ? r.json->value("list").toArray() : QJsonArray();
        return list.size() == 1 ? list.first().toObject().value("money").toDouble() : -1.0;
    };
    QCOMPARE(setBudget(ann, 2000), std::optional<int>(200));
    QCOMPARE(budgetOf(bo), 2000.0);
    QCOMPARE(setBudget(bo, 2500), std::optional<int>(200));
    QCOMPARE(budgetOf(ann), 2500.0);
    QVERIFY(post(cy, "budget", "list",
                 {{"uid", cy.id}, {"bookid", QString::number(book)}, {"flts", "{\"month\":\"2026,5\"}"}})
                .ec != std::optional<int>(200));

    // The same after a restart over the same store.
    server.reset();
    LocalServer again;
    QVERIFY(again.start(m_folder));
    pointClientAt(again);
    QCOMPARE(idsOf(pullAll(bo)), (QSet<qint64>{9001, 9003, 9004}));
    QCOMPARE(budgetOf(bo), 2500.0);
    QCOMPARE(post(bo, "category", "listv2", {{"bookid", QString::number(book)}, {"t", "-1"}}).ec,
             std::optional<int>(200));
}

ZV_TEST_MAIN(TestSharedBookService)
#include "tst_shared_book_service.moc"
