/*
 * Checks the texts by which the app makes itself known to web pages, and the answers about time
 * zone, region and debug display. The results hang on state of the whole process: the user id
 * hook, the deployment values, the TZ variable and the clock. Each test sets what it needs before
 * it asks. cleanup restores the hooks and the zone, and tests that set deployment values reset
 * them as their last step.
 */
#include "core/core_hooks.h"
#include "core/deployment_config.h"
#include "core/device_utils.h"
#include "core/package_utils.h"
#include "core/shared_functions.h"
#include "support/fake_clock.h"
#include "support/test_main.h"

#include <ctime>

using namespace zv;

namespace {

// Changes the zone for the whole process. tzset makes the C library read TZ again; without it
// local times could still follow the zone before.
void setZone(const char* zone)
{
    qputenv("TZ", zone);
    tzset();
}

} // namespace

class TestPackageDeviceUtils : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init() { CoreHooks::reset(); }
    void cleanup()
    {
        CoreHooks::reset();
        // Puts a fixed zone back, so that a test that sets none does not run in the last zone of
        // the table.
        setZone("Asia/Shanghai");
    }

    void packageInfo()
    {
        const PackageInfo info = PackageUtils::getPackageInfoCompat();
        QCOMPARE(info.version, QStringLiteral("4.1.1"));
        QCOMPARE(info.buildNumber, QStringLiteral("1260"));
        QCOMPARE(info.buildSignature, QString());
        QCOMPARE(info.appName, QCoreApplication::applicationName());
        QVERIFY(!info.packageName.isEmpty());
        QCOMPARE(PackageUtils::getMarket(), QStringLiteral("darode"));
    }

    void beautyWebUrl_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("expected");
        // The added part starts with '&' in both cases, and a '?' is put in only when the address
        // has none. That is why the first result contains "?&", while "?id=3" is simply continued.
        QTest::newRow("no query") << "https://h.example.com/help"
                                  << "https://h.example.com/help?&zvclient=zelvik&zvvc=1260&os=7";
        QTest::newRow("with query") << "https://h.example.com/help?id=3"
                                    << "https://h.example.com/help?id=3&zvclient=zelvik&zvvc=1260&os=7";
    }
    void beautyWebUrl()
    {
        QFETCH(QString, url);
        QFETCH(QString, expected);
        QCOMPARE(PackageUtils::beautyWebUrl(url), expected);
    }

    void userAgentSignedOut()
    {
        test::FakeClock clock(1700000000000LL);
        // Without a user there is no uid, uenc or time part, and the text ends in two semicolons.
        // Nothing in it depends on the clock, so it is the same five seconds later.
        const QString expected = QStringLiteral(";zvclient=zelvik;os=7;zvmk=darode;zvvc=1260;zvpkg=%1;;")
                                     .arg(PackageUtils::packageName());
        QCOMPARE(PackageUtils::getWebViewUserAgent(), expected);
        clock.advanceMs(5000);
        QCOMPARE(PackageUtils::getWebViewUserAgent(), expected);
    }

    void userAgentSignedIn()
    {
        test::FakeClock clock(1700000000000LL);
        DeploymentConfig::set("webview_ua_salt", "salt");
        DeploymentConfig::set("webview_ua_year", "2020");
        CoreHooks::userId = [] { return QStringLiteral("u42"); };
        // The digest is taken over salt, user id, year and time in whole seconds, joined without
        // separators: "salt", "u42", "2020" and "1700000000". The clock's 1700000000000 ms divided
        // by 1000 give that last part.
        const QString digest = md5_encode(QStringLiteral("saltu4220201700000000"));
        const QString ua = PackageUtils::getWebViewUserAgent();
        // The user id is sent between fixed letters: u42 becomes zvuuu42fk. The time stands beside
        // the digest in clear and must be the same second that went into it.
        QVERIFY2(ua.endsWith(QStringLiteral(";uid=zvuuu42fk;uenc=%1;time=1700000000;").arg(digest)),
                 qPrintable(ua));
        QVERIFY(ua.startsWith(QStringLiteral(";zvclient=zelvik;os=7;")));
        // One full second is the smallest step that changes the time part, and the digest with it.
        clock.advanceMs(1000);
        QVERIFY(PackageUtils::getWebViewUserAgent() != ua);
        DeploymentConfig::reset();
    }

    void timeZoneOffset_data()
    {
        QTest::addColumn<QByteArray>("zone");
        QTest::addColumn<int>("year");
        QTest::addColumn<int>("month");
        QTest::addColumn<int>("expected");
        // -1 stands for a year or month that is not given; with both missing, the offset of the
        // present moment counts. Results are seconds east of UTC, so New York in July is -14400
        // and Kathmandu is 20700.
        QTest::newRow("Shanghai now") << QByteArray("Asia/Shanghai") << -1 << -1 << 8 * 3600;
        QTest::newRow("Shanghai January") << QByteArray("Asia/Shanghai") << 2024 << 1 << 8 * 3600;
        // Summer time began on the last day of March in 2024. The expected 3600 shows that the
        // offset is not taken at the end of the month, which would give 7200.
        QTest::newRow("Berlin winter month") << QByteArray("Europe/Berlin") << 2024 << 3 << 3600;
        QTest::newRow("Berlin summer month") << QByteArray("Europe/Berlin") << 2024 << 4 << 7200;
        QTest::newRow("Berlin year only") << QByteArray("Europe/Berlin") << 2024 << -1 << 3600;
        QTest::newRow("New York west of UTC") << QByteArray("America/New_York") << 2024 << 7 << -4 * 3600;
        QTest::newRow("Kathmandu quarter hour")
            << QByteArray("Asia/Kathmandu") << 2024 << 1 << 5 * 3600 + 45 * 60;
    }
    void timeZoneOffset()
    {
        QFETCH(QByteArray, zone);
        QFETCH(int, year);
        QFETCH(int, month);
        QFETCH(int, expected);
        setZone(zone.constData());
        // Fixes the present to a winter day, so the rows do not depend on when the test runs. The
        // moment is given in UTC, so the zone set just above does not shift it.
        test::FakeClock clock(QDateTime(QDate(2024, 1, 15), QTime(12, 0), Qt::UTC).toMSecsSinceEpoch());
        QCOMPARE(DeviceUtils::getTimeZoneOffsetInSec(year, month), expected);
    }

    void timeZoneOffsetNowFollowsClock()
    {
        setZone("Europe/Berlin");
        test::FakeClock clock(QDateTime(QDate(2024, 7, 1), QTime(12, 0), Qt::UTC).toMSecsSinceEpoch());
        QCOMPARE(DeviceUtils::getTimeZoneOffsetInSec(), 7200);
        // Only the clock moves, from July to December, and the offset drops from 7200 to 3600. An
        // offset kept from the first call would fail here.
        clock.setNow(QDateTime(QDate(2024, 12, 1), QTime(12, 0), Qt::UTC));
        QCOMPARE(DeviceUtils::getTimeZoneOffsetInSec(), 3600);
    }

    void chineseMainland_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<bool>("expected");
        // The region decides and not the language: en_CN counts, zh_TW does not. Either '-' or '_'
        // may separate the parts, a script such as Hans may stand between them, and an encoding
        // after the point is ignored.
        QTest::newRow("zh_CN") << "zh_CN" << true;
        QTest::newRow("zh-Hans-CN") << "zh-Hans-CN" << true;
        QTest::newRow("en_CN.UTF-8") << "en_CN.UTF-8" << true;
        QTest::newRow("lower case region") << "zh_cn" << true;
        QTest::newRow("Taiwan") << "zh_TW" << false;
        QTest::newRow("Hong Kong") << "zh_HK" << false;
        QTest::newRow("no region") << "zh" << false;
        QTest::newRow("C locale") << "C" << false;
        QTest::newRow("en_US") << "en_US" << false;
    }
    void chineseMainland()
    {
        QFETCH(QString, locale);
        QFETCH(bool, expected);
        QCOMPARE(DeviceUtils::isChineseMainLocale(locale), expected);
    }

    void deprecatedRegionCodes()
    {
        // Withdrawn country codes are replaced by the present ones, whatever the case typed. A
        // code still in use is only put in capitals, as "cn" shows.
        QCOMPARE(DeviceUtils::normalizeRegionCode("bu"), QStringLiteral("MM"));
        QCOMPARE(DeviceUtils::normalizeRegionCode("DD"), QStringLiteral("DE"));
        QCOMPARE(DeviceUtils::normalizeRegionCode("ZR"), QStringLiteral("CD"));
        QCOMPARE(DeviceUtils::normalizeRegionCode("cn"), QStringLiteral("CN"));
    }

    void debugInfo()
    {
        // The list is split at commas and blanks around an id are dropped; otherwise the second
        // id, which follows a blank, would not match below.
        DeploymentConfig::set("debug_user_ids", "u0123456789abc, 0123456789abcdef01234");
        // No user id is set yet, and a list with entries alone does not turn the display on.
        QCOMPARE(DeviceUtils::showDebugInfo(), false);
        CoreHooks::userId = [] { return QStringLiteral("0123456789abcdef01234"); };
        QCOMPARE(DeviceUtils::showDebugInfo(), true);
        CoreHooks::userId = [] { return QStringLiteral("u999"); };
        QCOMPARE(DeviceUtils::showDebugInfo(), false);
        DeploymentConfig::reset();
    }
};

ZV_TEST_MAIN(TestPackageDeviceUtils)
#include "tst_package_device_utils.moc"
