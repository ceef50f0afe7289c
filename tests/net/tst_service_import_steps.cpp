// An import's new categories and accounts are made a batch at a time
// between other requests, and each name once: other users are answered
// while thousands are made, and a service stopped part-way makes the rest
// at its next start without doubling or losing one.

#include "core/shared_functions.h"
#include "net/common_request.h"
#include "support/api_test_fixture.h"
#include "support/service_session.h"
#include "support/test_environment.h"
#include "support/test_main.h"

#include <QDir>
#include <QJsonArray>
#include <QSet>
#include <QTest>

using namespace zv;
using namespace zv::test;

namespace {

using Fields = QList<QPair<QString, QString>>;

constexpr int kNames = 2000;

/// Spending rows over `names` names, each with a category and an account of
/// that name; with as many names as rows, every row has names of its own.
QByteArray rowsCsv(int rows, int names)
{
    QByteArray csv = "时间,分类,类型,金额,账户1,备注\n";
    for (int i = 0; i < rows; ++i)
        csv += QStringLiteral("2026-05-%1 10:%2:00,cat%3,支出,%4,acct%3,row %5\n")
                   .arg(1 + i % 28, 2, 10, QLatin1Char('0'))
                   .arg(i % 60, 2, 10, QLatin1Char('0'))
                   .arg(i % names)
                   .arg(1 + i % 97)
                   .arg(i)
                   .toUtf8();
    return csv;
}

QJsonArray accountsOf(const ServiceUser& user)
{
    ServiceSession::actAs(user);
    return ServiceSession::post("asset", "list", {{"uid", user.id}, {"status", "0"}}).json->value("list").toArray();
}

double balanceOf(const QJsonArray& accounts)
{
    double sum = 0;
    for (const QJsonValue& a : accounts)
        sum += a.toObject().value("money").toDouble();
    return sum;
}

/// The user's bills stored so far in the default book's category of that
/// name, as the delete check counts them; -1 while the book has no such category.
int billsInCategory(const ServiceUser& user, const QString& name)
{
    ServiceSession::actAs(user);
    const APIResult tree = ServiceSession::post("category", "listv2", {{"uid", user.id}, {"bookid", "-1"}});
    if (!tree.json)
        return -1;
    for (const QJsonValue& c : tree.json->value("list").toArray()) {
        if (c.toObject().value("name").toString() != name)
            continue;
        const APIResult check = ServiceSession::post(
            "category", "deletecheckv2",
            {{"uid", user.id}, {"did", QString::number(c.toObject().value("id").toInteger())}});
        return check.json ? check.json->value("count").toInt() : -1;
    }
    return -1;
}

// Ordinary rows over a few names: the confirmation's time goes to the bills, chunk by chunk.
constexpr int kBillRows = 10000;
constexpr int kBillNames = 10;

/// The ids of the live bills a first pull gives the user, page after page;
/// an id given twice is listed twice.
QList<qint64> pulledBillIds(const ServiceUser& user)
{
    ServiceSession::actAs(user);
    QList<qint64> ids;
    Fields cursor{{"bookid", "-1"}, {"pageoffset", "0"}};
    for (int page = 0; page < 1000; ++page) {
        Fields fields{{"uid", user.id}, {"lasttimes", "{}"}};
        fields << cursor;
        const APIResult r = ServiceSession::post("syncv2", "pull", fields);
        if (r.ec != std::optional<int>(200))
            return {};
        for (const QJsonValue& b : r.json->value("changes").toArray())
            ids << b.toObject().value("id").toInteger();
        if (r.json->value("hasmore").toInt() != 1)
            break;
        cursor = {{"bookid", QString::number(r.json->value("bookid").toInteger())},
                  {"pageoffset", QString::number(r.json->value("pageoffset").toInteger())},
                  {"pagesign", r.json->value("pagesign").toString()}};
    }
    return ids;
}

/// The confirmation of the user's batch, asked for and not waited for.
QCoro::Task<APIResult> confirmation(const ServiceUser& user, const QString& packId)
{
    ServiceSession::actAs(user);
    CommonRequest confirm;
    confirm.path("import", "confirmresult");
    confirm.param("uid", user.id);
    confirm.param("did", packId);
    confirm.param("v", "true");
    return confirm.post();
}

/// Lets the held steps of the service run one at a time until `partway`
/// holds between two of them; false when the work ended first. The test
/// opens each step: how fast the machine is decides nothing.
template <typename Partway>
bool stepUntil(ServiceSession& session, QCoro::Task<APIResult>& confirming, Partway partway)
{
    server::ImportService& imports = session.service().imports();
    for (;;) {
        if (!QTest::qWaitFor([&] { return imports.heldSteps() > 0 || confirming.isReady(); }, 60000) ||
            confirming.isReady())
            return false;
        if (partway())
            return true;
        imports.allowSteps(1);
    }
}

/// Stops the service between two steps of the confirmation, as a killed
/// service is between two commits, and starts it again: the waiting request
/// fails, and the confirmation goes on by itself until it is done (asked
/// again, the batch is under way until then).
bool restartedConfirmationEnds(ServiceSession& session, QCoro::Task<APIResult>& confirming,
                               const ServiceUser& user, const QString& packId)
{
    if (!session.restart() || !QTest::qWaitFor([&] { return confirming.isReady(); }, 60000) ||
        QCoro::waitFor(std::move(confirming)).ec == std::optional<int>(200))
        return false;
    ServiceSession::actAs(user);
    const auto underWay = [&user, &packId] {
        return ServiceSession::post("import", "confirmresult", {{"uid", user.id}, {"did", packId}, {"v", "true"}})
                   .ec == std::optional<int>(1001);
    };
    return QTest::qWaitFor([&] { return !underWay(); }, 120000);
}

} // namespace

class TestServiceImportSteps : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init() { m_fixture = std::make_unique<ApiTestFixture>(); }
    void cleanup() { m_fixture.reset(); }

    void newNamesAreMadeInStepsAndOnce_data();
    void newNamesAreMadeInStepsAndOnce();
    void billsAreStoredInStepsAndOnce_data();
    void billsAreStoredInStepsAndOnce();

private:
    std::unique_ptr<ApiTestFixture> m_fixture;
};

void TestServiceImportSteps::newNamesAreMadeInStepsAndOnce_data()
{
    QTest::addColumn<bool>("restart");
    QTest::newRow("answered between steps") << false;
    QTest::newRow("stopped part-way, finished at the next start") << true;
}

void TestServiceImportSteps::newNamesAreMadeInStepsAndOnce()
{
    QFETCH(bool, restart);
    ServiceSession session(QDir(TestEnvironment::newFolder("service")).filePath("server"));
    QVERIFY(session.start());
    const ServiceUser bob = session.signUp("bob@example.com");
    const ServiceUser ann = session.signUp("ann@example.com");
    const APIResult pack = session.submitImport(ann, rowsCsv(kNames, kNames));
    QCOMPARE(pack.ec, std::optional<int>(200));
    QCOMPARE(pack.json->value("pack").toObject().value("new_accounts").toArray().size(), kNames);
    const QString packId = QString::number(pack.json->value("pack").toObject().value("id").toInteger());

    // The service's steps wait for the test, which looks between two of them.
    session.service().imports().holdSteps(true);
    QCoro::Task<APIResult> confirming = confirmation(ann, packId);
    // Ann sees some of her new accounts but not all, and Bob is answered meanwhile:
    // the service answers others between two steps of making them.
    qsizetype partway = -1;
    QVERIFY2(stepUntil(session, confirming,
                       [&] {
                           const qsizetype made = accountsOf(ann).size();
                           partway = made;
                           return made > 0 && made < kNames;
                       }),
             "the new accounts were made in one step");
    ServiceSession::actAs(bob);
    const APIResult listed = ServiceSession::post("book", "list", {{"uid", bob.id}, {"t", "-1"}});
    QVERIFY2(listed.ec == std::optional<int>(200), qPrintable(m_fixture->toasts.texts().join('\n')));
    QVERIFY(!confirming.isReady());
    QCOMPARE(accountsOf(ann).size(), partway);
    if (!restart)
        session.service().imports().holdSteps(false);

    QJsonArray answered;
    if (restart) {
        QVERIFY(restartedConfirmationEnds(session, confirming, ann, packId));
    } else {
        const APIResult confirmed = QCoro::waitFor(std::move(confirming));
        QCOMPARE(confirmed.ec, std::optional<int>(200));
        answered = confirmed.json->value("cates").toArray();
        QCOMPARE(answered.size(), kNames);
    }

    // Every name once, and no account moved: an import links bills to their
    // accounts without changing the balances.
    const QJsonArray accounts = accountsOf(ann);
    QSet<QString> accountNames;
    double balance = 0;
    for (const QJsonValue& a : accounts) {
        accountNames.insert(a.toObject().value("name").toString());
        balance += a.toObject().value("money").toDouble();
    }
    QCOMPARE(accounts.size(), kNames);
    QCOMPARE(accountNames.size(), kNames);
    QVERIFY(accountNames.contains("acct0") && accountNames.contains(QStringLiteral("acct%1").arg(kNames - 1)));
    QCOMPARE(balance, 0.0);

    const APIResult tree = ServiceSession::post("category", "listv2", {{"uid", ann.id}, {"bookid", "-1"}});
    QCOMPARE(tree.ec, std::optional<int>(200));
    QSet<QString> cateNames;
    int imported = 0;
    for (const QJsonValue& c : tree.json->value("list").toArray()) {
        const QString name = c.toObject().value("name").toString();
        if (name.startsWith("cat")) {
            ++imported;
            cateNames.insert(name);
        }
    }
    QCOMPARE(imported, kNames);
    QCOMPARE(cateNames.size(), kNames);
}

void TestServiceImportSteps::billsAreStoredInStepsAndOnce_data()
{
    QTest::addColumn<bool>("restart");
    QTest::newRow("answered after the last step") << false;
    QTest::newRow("stopped between two steps of bills, finished at the next start") << true;
}

void TestServiceImportSteps::billsAreStoredInStepsAndOnce()
{
    QFETCH(bool, restart);
    ServiceSession session(QDir(TestEnvironment::newFolder("service")).filePath("server"));
    QVERIFY(session.start());
    const ServiceUser ann = session.signUp("ann@example.com");
    const APIResult pack = session.submitImport(ann, rowsCsv(kBillRows, kBillNames));
    QCOMPARE(pack.ec, std::optional<int>(200));
    QCOMPARE(pack.json->value("pack").toObject().value("count").toInt(), kBillRows);
    const QString packId = QString::number(pack.json->value("pack").toObject().value("id").toInteger());

    session.service().imports().holdSteps(true);
    QCoro::Task<APIResult> confirming = confirmation(ann, packId);
    // Some of the bills of a category are stored, not all: the service is
    // between two steps that store them, each committed with its progress.
    QVERIFY2(stepUntil(session, confirming,
                       [&] {
                           const int stored = billsInCategory(ann, QStringLiteral("cat0"));
                           return stored > 0 && stored < kBillRows / kBillNames;
                       }),
             "the bills were stored in one step");
    if (!restart)
        session.service().imports().holdSteps(false);

    if (restart) {
        QVERIFY(restartedConfirmationEnds(session, confirming, ann, packId));
    } else {
        QCOMPARE(QCoro::waitFor(std::move(confirming)).ec, std::optional<int>(200));
    }

    // Every row is one bill, none lost and none twice, and the accounts stand where they stood.
    const QList<qint64> ids = pulledBillIds(ann);
    QCOMPARE(ids.size(), kBillRows);
    QCOMPARE(QSet<qint64>(ids.cbegin(), ids.cend()).size(), kBillRows);
    const QJsonArray accounts = accountsOf(ann);
    QCOMPARE(accounts.size(), kBillNames);
    QCOMPARE(balanceOf(accounts), 0.0);
    QCOMPARE(billsInCategory(ann, QStringLiteral("cat0")), kBillRows / kBillNames);
}

ZV_TEST_MAIN(TestServiceImportSteps)
#include "tst_service_import_steps.moc"
