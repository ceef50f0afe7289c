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

/// One spending row per name: every row has a category and an account of its own.
QByteArray distinctRowsCsv()
{
    QByteArray csv = "时间,分类,类型,金额,账户1,备注\n";
    for (int i = 0; i < kNames; ++i)
        csv += QStringLiteral("2026-05-01 10:%1:00,cat%2,支出,%3,acct%2,row %2\n")
                   .arg(i % 60, 2, 10, QLatin1Char('0'))
                   .arg(i)
                   .arg(1 + i % 97)
                   .toUtf8();
    return csv;
}

/// What the rows above take off their accounts, all together.
double spentByRows()
{
    double sum = 0;
    for (int i = 0; i < kNames; ++i)
        sum += 1 + i % 97;
    return sum;
}

QJsonArray accountsOf(const ServiceUser& user)
{
    ServiceSession::actAs(user);
    return ServiceSession::post("asset", "list", {{"uid", user.id}, {"status", "0"}}).json->value("list").toArray();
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
    const APIResult pack = session.submitImport(ann, distinctRowsCsv());
    QCOMPARE(pack.ec, std::optional<int>(200));
    QCOMPARE(pack.json->value("pack").toObject().value("new_accounts").toArray().size(), kNames);
    const QString packId = QString::number(pack.json->value("pack").toObject().value("id").toInteger());

    CommonRequest confirm;
    confirm.path("import", "confirmresult");
    confirm.param("uid", ann.id);
    confirm.param("did", packId);
    confirm.param("v", "true");
    QCoro::Task<APIResult> confirming = confirm.post();
    // Bob is answered, and then Ann sees some of her new accounts but not all:
    // the service answered them between two steps of making them.
    qsizetype partway = -1;
    while (!confirming.isReady() && partway < 0) {
        ServiceSession::actAs(bob);
        const APIResult listed = ServiceSession::post("book", "list", {{"uid", bob.id}, {"t", "-1"}});
        QVERIFY2(listed.ec == std::optional<int>(200), qPrintable(m_fixture->toasts.texts().join('\n')));
        const qsizetype made = accountsOf(ann).size();
        if (made > 0 && made < kNames)
            partway = made;
    }
    QVERIFY2(partway > 0, "the new accounts were made in one step while every other request waited");

    QJsonArray answered;
    if (restart) {
        // Stopped between two steps, as a killed service is between two commits.
        QVERIFY(session.restart());
        QTRY_VERIFY_WITH_TIMEOUT(confirming.isReady(), 60000);
        QVERIFY(QCoro::waitFor(std::move(confirming)).ec != std::optional<int>(200));
        // The confirmation goes on by itself; asked again, the batch is under way until it is done.
        ServiceSession::actAs(ann);
        const auto underWay = [&ann, &packId] {
            return ServiceSession::post("import", "confirmresult", {{"uid", ann.id}, {"did", packId}, {"v", "true"}})
                       .ec == std::optional<int>(1001);
        };
        QTRY_VERIFY_WITH_TIMEOUT(!underWay(), 120000);
    } else {
        const APIResult confirmed = QCoro::waitFor(std::move(confirming));
        QCOMPARE(confirmed.ec, std::optional<int>(200));
        answered = confirmed.json->value("cates").toArray();
        QCOMPARE(answered.size(), kNames);
    }

    // Every name once, and each account moved by its one bill exactly once.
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
    QCOMPARE(balance, -spentByRows());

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

ZV_TEST_MAIN(TestServiceImportSteps)
#include "tst_service_import_steps.moc"
