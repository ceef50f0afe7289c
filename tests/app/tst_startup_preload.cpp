#include "app/startup_preload.h"
#include "core/encrypt.h"
#include "support/test_main.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>

#include <fontconfig/fontconfig.h>

#include <thread>

using namespace zv;

/// What is loaded ahead on a thread is what the window's thread then uses:
/// the same font configuration, and ciphers that seal and open as before.
class TestStartupPreload : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void loadedAheadServesQtsFonts()
    {
        // Waiting without a start returns at once.
        StartupPreload::wait();
        StartupPreload::start();
        // A second start while the first runs (or after it) starts nothing.
        StartupPreload::start();
        StartupPreload::wait();
        StartupPreload::wait();

        FcConfig* loaded = FcConfigGetCurrent();
        QVERIFY(loaded);
        QVERIFY(!QFontDatabase::families().isEmpty());
        QFont font(QFontDatabase::families().constFirst());
        QVERIFY(QFontMetrics(font).height() > 0);
        QCOMPARE(QFontInfo(font).family(), font.family());
        // Qt's font database works on the configuration loaded ahead.
        QCOMPARE(FcConfigGetCurrent(), loaded);
    }
    void ciphersWarmedAheadSealAndOpenAsBefore()
    {
        Encrypt::setKey(QByteArray(32, 'k'));
        const QString before = Encrypt::aesEncrypt(QStringLiteral("account"), "user");
        QVERIFY(!before.isEmpty());
        StartupPreload::start();
        // Sealed and opened on this thread while the preload may still run.
        const QString during = Encrypt::aesEncrypt(QStringLiteral("account"), "user");
        QCOMPARE(Encrypt::aesDecrypt(before, "user"), std::optional<QString>(QStringLiteral("account")));
        StartupPreload::wait();
        QCOMPARE(Encrypt::aesDecrypt(during, "user"), std::optional<QString>(QStringLiteral("account")));
        // Warming up again on another thread beside a seal changes nothing either.
        std::thread again([] { Encrypt::warmUp(); });
        const QString after = Encrypt::aesEncrypt(QStringLiteral("account"), "user");
        again.join();
        QCOMPARE(Encrypt::aesDecrypt(after, "user"), std::optional<QString>(QStringLiteral("account")));
        QCOMPARE(Encrypt::aesDecrypt(after, "other"), std::nullopt);
    }
};

ZV_TEST_MAIN(TestStartupPreload)
#include "tst_startup_preload.moc"
