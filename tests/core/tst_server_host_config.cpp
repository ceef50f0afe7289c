/*
 * Checks which server, image and resource hosts and which proxy are in use, and what survives a
 * restart. The server host comes from several sources: the route the user selected goes first,
 * then a pushed host, then the deployment's own, with separate choices for each region. The
 * setters write to the KV store, and restart() drops the caches so that the next getter must read
 * the store again. Hooks installed in init() record dropped HTTP clients and region switches.
 */
#include "core/core_hooks.h"
#include "core/deployment_config.h"
#include "core/image_host_config.h"
#include "core/kv.h"
#include "core/location_host_config.h"
#include "core/server_host_config.h"
#include "support/test_main.h"

using namespace zv;

class TestServerHostConfig : public QObject
{
    Q_OBJECT

private:
    // Counts the calls that ask for the HTTP client to be dropped, to tell changes that cause this
    // from those that do not.
    int m_drops = 0;
    // Old and new region mark of each switch, in call order; an empty mark is the mainland.
    QList<QPair<QString, QString>> m_switches;

    /// Caches are gone as after a restart; the store keeps what was written.
    static void restart()
    {
        ServerHostConfig::clearCaches();
        ImageHostConfig::clearCaches();
    }

private Q_SLOTS:
    void init()
    {
        // The reset comes before the hooks are set, otherwise it would remove them again.
        CoreHooks::reset();
        m_drops = 0;
        m_switches.clear();
        CoreHooks::dropHttpClient = [this] { ++m_drops; };
        CoreHooks::locationSwitched = [this](const QString& o, const QString& n) {
            m_switches.append({o, n});
        };
        KV::initAt(test::TestEnvironment::newFolder("hosts"));
        DeploymentConfig::set("api_host_main", "https://api.example.com/");
        DeploymentConfig::set("api_host_alt", "https://alt-api.example.com/");
        DeploymentConfig::set("api_host_overseas", "https://xp-api.example.com/");
        DeploymentConfig::set("res_host", "https://res.example.com/");
        // Runs last, so nothing cached from the previous test's store or deployment values is
        // read.
        restart();
    }
    void cleanup()
    {
        // The hooks capture this test object, so they are taken out before it can go away.
        CoreHooks::reset();
        DeploymentConfig::reset();
        restart();
    }

    void mainlandDefaults()
    {
        QCOMPARE(ImageHostConfig::isOverseas(), false);
        QCOMPARE(ServerHostConfig::getCurrentHost(), QStringLiteral("https://api.example.com/"));
        QCOMPARE(ServerHostConfig::getSelectHost(), QString());
        QCOMPARE(ServerHostConfig::getServerProxy(), QString());
        QCOMPARE(ServerHostConfig::getResUrl("icons/food.png"),
                 QStringLiteral("https://res.example.com/icons/food.png"));
    }

    void olderApiHostSetting()
    {
        // Written straight to the store under the older key, then made visible by the restart.
        // With nothing pushed or selected it replaces the deployment host, and it is also the last
        // of the routes.
        KV::saveSysString("api_host", QStringLiteral("https://old.example.com/"));
        restart();
        QCOMPARE(ServerHostConfig::getCurrentHost(), QStringLiteral("https://old.example.com/"));
        QCOMPARE(ServerHostConfig::mainlandConfig().routes().last(),
                 QStringLiteral("https://old.example.com/"));
    }

    void pushedHostGainsSlash()
    {
        // Stored as given, without the slash; the slash is added when the host is read.
        ServerHostConfig::updateConfigHost("https://pushed.example.com");
        QCOMPARE(KV::getSysString("configkit__api_host"), QStringLiteral("https://pushed.example.com"));
        restart();
        QCOMPARE(ServerHostConfig::getCurrentHost(), QStringLiteral("https://pushed.example.com/"));
        QCOMPARE(m_drops, 0);
    }

    void selectedRouteWinsUntilDefaultChosen()
    {
        ServerHostConfig::updateConfigHost("https://pushed.example.com/");
        ServerHostConfig::updateSelectHost("https://alt-api.example.com/");
        QCOMPARE(m_drops, 1);
        QCOMPARE(ServerHostConfig::getCurrentHost(), QStringLiteral("https://alt-api.example.com/"));
        QCOMPARE(KV::getSysString("select_api_host"), QStringLiteral("https://alt-api.example.com/"));

        // The last entry of the chooser is the default and has an empty address. Selecting it
        // removes the user's route, so the pushed host applies again, not the deployment's.
        const QList<Host> hosts = ServerHostConfig::getSelectHostList("Route", "Default");
        ServerHostConfig::updateSelectHost(hosts.last().address);
        QCOMPARE(m_drops, 2);
        QCOMPARE(ServerHostConfig::getCurrentHost(), QStringLiteral("https://pushed.example.com/"));
        restart();
        QCOMPARE(ServerHostConfig::getCurrentHost(), QStringLiteral("https://pushed.example.com/"));
    }

    void savedHostReadsAsAReReadWould_data()
    {
        QTest::addColumn<bool>("route"); // the user's route, else a pushed host
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("read");
        QTest::newRow("route without slash") << true << "https://alt-api.example.com" << "https://alt-api.example.com/";
        QTest::newRow("route with slash") << true << "https://alt-api.example.com/" << "https://alt-api.example.com/";
        QTest::newRow("automatic route") << true << "" << "";
        QTest::newRow("pushed without slash") << false << "https://pushed.example.com" << "https://pushed.example.com/";
        QTest::newRow("pushed with slash") << false << "https://pushed.example.com/" << "https://pushed.example.com/";
    }
    void savedHostReadsAsAReReadWould()
    {
        QFETCH(bool, route);
        QFETCH(QString, address);
        QFETCH(QString, read);
        LocationHostConfig& config = ServerHostConfig::mainlandConfig();
        // Evaluated anew on each call, so the same getter can be asked before and after the caches
        // are cleared.
        auto current = [&] { return route ? config.getSelectHost() : config.getConfigHost(); };
        if (route)
            ServerHostConfig::updateSelectHost(address);
        else
            ServerHostConfig::updateConfigHost(address);
        const QString cached = current();
        QCOMPARE(cached, read);
        // The store keeps the address as given.
        QCOMPARE(KV::getSysString(route ? config.selectHostKey() : config.configHostKey()), address);
        // What the setter left in the cache must not differ from what the store yields: an address
        // given without a slash reads with one both before and after this.
        config.clearCaches();
        QCOMPARE(current(), cached);
    }

    void storedRouteWithoutSlash()
    {
        // Bypasses the setter, so the missing slash has to be dealt with on reading.
        KV::saveSysString("select_api_host", QStringLiteral("http://127.0.0.1:8080"));
        restart();
        QCOMPARE(ServerHostConfig::getCurrentHost(), QStringLiteral("http://127.0.0.1:8080/"));
    }

    void routeChooser()
    {
        // Each label is made from the first part of the host name: alt-api.example.com becomes
        // client-alt-api.
        QCOMPARE(ServerHostConfig::getSelectHostList("Route", "Default"),
                 (QList<Host>{{"Route(client-alt-api)", "https://alt-api.example.com/"},
                              {"Route(client-api)", "https://api.example.com/"},
                              {"Default", QString()}}));
        // Overseas has one route of its own, and no mainland route is offered.
        ImageHostConfig::updateLocation(true);
        QCOMPARE(
            ServerHostConfig::getSelectHostList("Route", "Default"),
            (QList<Host>{{"Route(client-xp-api)", "https://xp-api.example.com/"}, {"Default", QString()}}));
    }

    void regionSwitchKeepsEachRegionsChoices()
    {
        // This choice belongs to the mainland, the next one to overseas; each has its own key, so
        // neither overwrites the other.
        ServerHostConfig::updateSelectHost("https://alt-api.example.com/");
        ServerHostConfig::updateOverSeasConfigHost("https://pushed-xp.example.com/");
        QCOMPARE(KV::getSysString("configkit_overseas_api_host"),
                 QStringLiteral("https://pushed-xp.example.com/"));
        const QString mainlandImages = ImageHostConfig::getImageHost();
        // Selecting a route above already dropped the client, so the count starts again to measure
        // the region switch alone.
        m_drops = 0;

        ImageHostConfig::updateLocation(true);
        QCOMPARE(KV::getSysString("client_location_mark"), QStringLiteral("xp"));
        QCOMPARE(ImageHostConfig::isOverseas(), true);
        QCOMPARE(ServerHostConfig::getCurrentHost(), QStringLiteral("https://pushed-xp.example.com/"));
        QVERIFY(ImageHostConfig::getImageHost() != mainlandImages);
        QCOMPARE(ImageHostConfig::getImageHost(), ImageHostConfig::imageHostOf(true));
        QCOMPARE(m_drops, 1);

        ServerHostConfig::updateSelectHost("https://xp-api.example.com/");
        QCOMPARE(KV::getSysString("overseasselect_api_host"), QStringLiteral("https://xp-api.example.com/"));

        ImageHostConfig::updateLocation(false);
        // The mainland is stored as no mark at all, not as an empty one.
        QVERIFY(!KV::containsKey("client_location_mark"));
        QCOMPARE(ServerHostConfig::getCurrentHost(), QStringLiteral("https://alt-api.example.com/"));
        QCOMPARE(ImageHostConfig::getImageHost(), mainlandImages);

        // A switch to the region already in use is still reported, which gives the third pair,
        // with both marks empty.
        ImageHostConfig::updateLocation(false);
        QCOMPARE(m_switches, (QList<QPair<QString, QString>>{{"", "xp"}, {"xp", ""}, {"", ""}}));
    }

    void regionMarkSurvivesRestart()
    {
        ImageHostConfig::updateLocation(true);
        restart();
        QCOMPARE(ImageHostConfig::getLocationConfig(), QStringLiteral("xp"));
        QCOMPARE(ServerHostConfig::getCurrentHost(), QStringLiteral("https://xp-api.example.com/"));
    }

    void resourceHost()
    {
        ServerHostConfig::updateResHost("https://cdn.example.com/");
        QCOMPARE(ServerHostConfig::getResUrl("a.png"), QStringLiteral("https://cdn.example.com/a.png"));
        restart();
        QCOMPARE(ServerHostConfig::getResHost(), QStringLiteral("https://cdn.example.com/"));
    }

    void proxy()
    {
        ServerHostConfig::setServerProxy("127.0.0.1:8888");
        QCOMPARE(ServerHostConfig::getServerProxy(), QStringLiteral("127.0.0.1:8888"));
        QCOMPARE(m_drops, 1);
        restart();
        QCOMPARE(ServerHostConfig::getServerProxy(), QStringLiteral("127.0.0.1:8888"));
        // An empty proxy switches it off, and that drops the client just as setting one does.
        ServerHostConfig::setServerProxy(QString());
        QCOMPARE(ServerHostConfig::getServerProxy(), QString());
        QCOMPARE(m_drops, 2);
        restart();
        QCOMPARE(ServerHostConfig::getServerProxy(), QString());
    }

    void wrongKindReadsAsDefault()
    {
        // Numbers where text is expected: neither is converted, so there is no proxy and the
        // region stays mainland.
        KV::saveSysInt("server_proxy", 5);
        KV::saveSysInt("client_location_mark", 1);
        restart();
        QCOMPARE(ServerHostConfig::getServerProxy(), QString());
        QCOMPARE(ImageHostConfig::isOverseas(), false);
    }
};

ZV_TEST_MAIN(TestServerHostConfig)
#include "tst_server_host_config.moc"
