/*
 * Checks the launch time, the device id and the network peak period, values that Configs and its
 * helpers settle once and then keep. Because they outlive a single test, init() gives each test a
 * new KV folder and drops what is held in memory. Time comes from a FakeClock, so a test can move
 * it and see whether an answer is kept or decided again.
 */
#include "core/app_helper.h"
#include "core/configs.h"
#include "core/kv.h"
#include "support/fake_clock.h"
#include "support/test_main.h"

#include <QRegularExpression>

using namespace zv;

class TestConfigs : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls this before each test function and each data row, so no row sees an id stored
    // by an earlier one.
    void init()
    {
        KV::initAt(test::TestEnvironment::newFolder("configs"));
        Configs::resetCaches();
        resetNetworkPeakPeriod();
    }

    void launchTimeKeepsFirst()
    {
        test::FakeClock clock(1700000000000LL);
        QVERIFY(!Configs::launchTime().isValid());
        Configs::init();
        clock.advanceMs(60000);
        // This second call comes 60 seconds later and must leave the first recorded time in place.
        Configs::init();
        QCOMPARE(Configs::launchTime().toMSecsSinceEpoch(), 1700000000000LL);
    }

    void deviceId_data()
    {
        QTest::addColumn<QString>("stored"); // null: missing
        QTest::newRow("missing") << QString();
        QTest::newRow("empty") << QStringLiteral("");
    }
    void deviceId()
    {
        QFETCH(QString, stored);
        // The "empty" row does write its value, to show that an empty stored id is replaced like a
        // missing one.
        if (!stored.isNull())
            KV::saveSysString("local_device_id", stored);
        const QString id = Configs::getDeviceID();
        static const QRegularExpression uuid4(
            QStringLiteral("^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$"));
        QVERIFY2(uuid4.match(id).hasMatch(), qPrintable(id));
        QCOMPARE(KV::getSysString("local_device_id"), id);
        QCOMPARE(Configs::getDeviceID(), id);
        // With the cache dropped, the same id can only come back from KV, which proves the
        // generated one was saved.
        Configs::resetCaches();
        QCOMPARE(Configs::getDeviceID(), id);
    }

    void deviceIdKeepsStoredOne()
    {
        KV::saveSysString("local_device_id", QStringLiteral("kept-id"));
        QCOMPARE(Configs::getDeviceID(), QStringLiteral("kept-id"));
    }

    void peakTime_data()
    {
        QTest::addColumn<QDateTime>("time");
        QTest::addColumn<bool>("expected");
        QTest::newRow("31 May 21:00") << QDateTime(QDate(2024, 5, 31), QTime(21, 0)) << true;
        QTest::newRow("31 May 19:00") << QDateTime(QDate(2024, 5, 31), QTime(19, 0)) << false;
        // With the 20:00 rows this fixes the boundary: 19:59:59 is still outside, 20:00 is inside.
        QTest::newRow("31 May 19:59") << QDateTime(QDate(2024, 5, 31), QTime(19, 59, 59)) << false;
        QTest::newRow("30 May 21:00") << QDateTime(QDate(2024, 5, 30), QTime(21, 0)) << false;
        QTest::newRow("12 Dec 20:00") << QDateTime(QDate(2024, 12, 12), QTime(20, 0)) << true;
        QTest::newRow("13 Dec 20:00") << QDateTime(QDate(2024, 12, 13), QTime(20, 0)) << false;
        QTest::newRow("23 May 23:59") << QDateTime(QDate(2024, 5, 23), QTime(23, 59)) << true;
        QTest::newRow("24 Oct 20:30") << QDateTime(QDate(2024, 10, 24), QTime(20, 30)) << true;
        QTest::newRow("11 Nov 22:00") << QDateTime(QDate(2024, 11, 11), QTime(22, 0)) << true;
        QTest::newRow("1 Jun 00:30") << QDateTime(QDate(2024, 6, 1), QTime(0, 30)) << false;
    }
    void peakTime()
    {
        QFETCH(QDateTime, time);
        QFETCH(bool, expected);
        QCOMPARE(isNetworkPeakTime(time), expected);
        test::FakeClock clock(time.toMSecsSinceEpoch());
        resetNetworkPeakPeriod();
        QCOMPARE(isNetworkPeakPeriod(), expected);
    }

    void peakPeriodDecidedOncePerRun()
    {
        test::FakeClock clock(QDateTime(QDate(2024, 5, 31), QTime(19, 59)).toMSecsSinceEpoch());
        QCOMPARE(isNetworkPeakPeriod(), false);
        // It is now 20:01 on a peak day, yet the answer given at 19:59 stands until the reset
        // below.
        clock.advanceMs(2 * 60 * 1000);
        QCOMPARE(isNetworkPeakPeriod(), false);

        resetNetworkPeakPeriod();
        clock.setNow(QDateTime(QDate(2024, 5, 31), QTime(20, 0)));
        QCOMPARE(isNetworkPeakPeriod(), true);
        clock.setNow(QDateTime(QDate(2024, 6, 1), QTime(1, 0)));
        QCOMPARE(isNetworkPeakPeriod(), true);
    }
};

ZV_TEST_MAIN(TestConfigs)
#include "tst_configs.moc"
