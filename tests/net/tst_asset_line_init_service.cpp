/*
 * Sends the assetline/init call to a test server with AssetLineInitService attached and checks
 * which users end up marked as initialised. The cases are a mark that must outlive the server,
 * callers that must be refused and an error forced on the service. Where a store is used, it is
 * attached to the server before the service is created.
 */
#include "net/api/asset_line_api.h"
#include "server/asset_line_init_service.h"
#include "server/server_store.h"
#include "support/api_test_fixture.h"
#include "support/test_main.h"

#include <QCoroTask>
#include <QTemporaryDir>

using namespace zv;
using namespace zv::server;
using namespace zv::test;

class TestAssetLineInitService : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initRecordsTheCallerAndSurvivesARestart()
    {
        // Declared first, so the folder is removed only after both stores are closed.
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString path = dir.filePath(QStringLiteral("server.db"));
        {
            // The inner block plays the first run. Its objects are destroyed in reverse order,
            // service, fixture, then store, before the file is opened again.
            ServerStore store;
            QVERIFY(store.open(path));
            ApiTestFixture api;
            QVERIFY(api.started);
            api.server.setStore(&store);
            AssetLineInitService service(api.server);
            api.signIn(QStringLiteral("42"), QStringLiteral("tok"));
            const APIResult first = QCoro::waitFor(AssetLineAPI().init(QStringLiteral("42")));
            QCOMPARE(first.ec, std::optional<int>(200));
            QCOMPARE(first.dataAs<qint64>(), qint64(1));
            QVERIFY(service.isInitialised(QStringLiteral("42")));
            // Again: the same answer, nothing new.
            QCOMPARE(QCoro::waitFor(AssetLineAPI().init(QStringLiteral("42"))).ec, std::optional<int>(200));
        }
        ServerStore store;
        QVERIFY(store.open(path));
        ApiTestFixture api;
        api.server.setStore(&store);
        AssetLineInitService service(api.server);
        // No request was made in this second run, so the mark can only come from the file.
        QVERIFY(service.isInitialised(QStringLiteral("42")));
        QVERIFY(!service.isInitialised(QStringLiteral("77")));
    }

    void refusals_data()
    {
        QTest::addColumn<QString>("uid");
        QTest::addColumn<bool>("signedIn");
        QTest::addColumn<bool>("reaches"); // whether the action itself is reached
        // Signed in as 42 but asking for 77: turned away before the service sees the call. The
        // signed-out call does reach it and is refused there.
        QTest::newRow("another user's id") << QStringLiteral("77") << true << false;
        QTest::newRow("signed out") << QString() << false << true;
    }
    void refusals()
    {
        QFETCH(QString, uid);
        QFETCH(bool, signedIn);
        QFETCH(bool, reaches);
        ApiTestFixture api;
        QVERIFY(api.started);
        AssetLineInitService service(api.server);
        // The account exists in both rows; only the client's sign-in differs.
        api.server.addUser(QStringLiteral("42"), QStringLiteral("tok"));
        if (signedIn)
            api.signIn(QStringLiteral("42"), QStringLiteral("tok"));
        const APIResult r = QCoro::waitFor(AssetLineAPI().init(uid));
        QVERIFY(r.ec != std::optional<int>(200));
        QCOMPARE(service.calls().size(), reaches ? 1 : 0);
        QVERIFY(!service.isInitialised(QStringLiteral("42")));
        QVERIFY(!service.isInitialised(QStringLiteral("77")));
    }

    void failWithStoresNothing()
    {
        ApiTestFixture api;
        QVERIFY(api.started);
        AssetLineInitService service(api.server);
        api.signIn(QStringLiteral("42"), QStringLiteral("tok"));
        // The caller is valid, so the code 1001 can only come from the forced failure.
        service.failWith(1001);
        QCOMPARE(QCoro::waitFor(AssetLineAPI().init(QStringLiteral("42"))).ec, std::optional<int>(1001));
        QVERIFY(!service.isInitialised(QStringLiteral("42")));
    }
};

ZV_TEST_MAIN(TestAssetLineInitService)
#include "tst_asset_line_init_service.moc"
