/*
 * Checks how wrong PIN attempts add up and when they cost a wait, on a fake clock so that no test
 * has to sleep. Failures are recorded through PinAttemptGuard and read back as a count and as the
 * absolute time, in milliseconds, at which the wait ends, 0 meaning none. Both values live in the
 * KV store, so the tests also reopen it, damage it and change the user. init() supplies the new
 * folder and the clock that the other steps rely on.
 */
#include "core/core_hooks.h"
#include "core/kv.h"
#include "core/local_auth_kit.h"
#include "core/pin_attempt_guard.h"
#include "support/fake_clock.h"
#include "support/test_main.h"

using namespace zv;
using namespace zv::test;

namespace {
constexpr qint64 kStart = 1'700'000'000'000;
}

class TestPinAttemptGuard : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<FakeClock> clock;

    static void fail(int times)
    {
        for (int i = 0; i < times; ++i)
            PinAttemptGuard::recordFailure();
    }

private Q_SLOTS:
    void init()
    {
        CoreHooks::reset();
        KV::initAt(TestEnvironment::newFolder(QStringLiteral("guard")));
        // The store has just been replaced, so anything LocalAuthKit still holds from the last
        // test's folder would be stale.
        LocalAuthKit::resetCache();
        clock = std::make_unique<FakeClock>(kStart);
    }
    void cleanup() { clock.reset(); }

    void waitPerCount_data()
    {
        QTest::addColumn<int>("failures");
        QTest::addColumn<qint64>("waitMs");
        QTest::newRow("none") << 0 << qint64(0);
        QTest::newRow("four") << 4 << qint64(0);
        QTest::newRow("five") << 5 << qint64(30000);
        QTest::newRow("six: no new wait") << 6 << qint64(0);
        QTest::newRow("ten") << 10 << qint64(60000);
        QTest::newRow("fifteen") << 15 << qint64(120000);
        // The wait doubles with each block of five: 5 gives 30000, 10 gives 30000 << 1, 15 gives
        // 30000 << 2. At 5000 the shift would be 999, far past 64 bits, so it stops at 20, or
        // 31,457,280,000 ms.
        QTest::newRow("far beyond: stays finite") << 5000 << (qint64(30000) << 20);
    }
    void waitPerCount()
    {
        QFETCH(int, failures);
        QFETCH(qint64, waitMs);
        QCOMPARE(PinAttemptGuard::waitForFailures(failures), waitMs);
    }

    void everyFifthFailureStartsAWait()
    {
        fail(4);
        QCOMPARE(PinAttemptGuard::waitUntilMs(), qint64(0));
        QCOMPARE(PinAttemptGuard::recordFailure(), kStart + 30000);
        QCOMPARE(PinAttemptGuard::waitUntilMs(), kStart + 30000);
        // Exactly the length of the wait: at its end time the wait is already over.
        clock->advanceMs(30000);
        QCOMPARE(PinAttemptGuard::waitUntilMs(), qint64(0));
        // Four more are taken without a wait; the tenth doubles it.
        fail(4);
        QCOMPARE(PinAttemptGuard::waitUntilMs(), qint64(0));
        QCOMPARE(PinAttemptGuard::recordFailure(), clock->nowMs() + 60000);
        QCOMPARE(PinAttemptGuard::failures(), 10);
    }

    void keptPerUserAcrossARestart()
    {
        CoreHooks::userId = [] { return QStringLiteral("u7"); };
        fail(5);
        QCOMPARE(KV::getSysInt(QStringLiteral("u7_securityPinFailures")), qint64(5));
        QCOMPARE(KV::getSysInt(QStringLiteral("u7_securityPinWaitUntil")), kStart + 30000);
        const QString folder = KV::folder();
        // Flushed and closed before reopening, so the values read next are the stored ones and not
        // leftovers in memory.
        QVERIFY(KV::flush());
        KV::close();
        KV::initAt(folder);
        // 10 of the 30 seconds pass; the end is stored as an absolute time, so the restart does
        // not begin the wait anew.
        clock->advanceMs(10000);
        QCOMPARE(PinAttemptGuard::waitUntilMs(), kStart + 30000);
        // Another user is not held up.
        CoreHooks::userId = [] { return QStringLiteral("u8"); };
        QCOMPARE(PinAttemptGuard::waitUntilMs(), qint64(0));
        QCOMPARE(PinAttemptGuard::failures(), 0);
    }

    void aClockSetBackDoesNotLengthenTheWait()
    {
        fail(5);
        // With the clock an hour back, the stored end lies 3,630,000 ms ahead, but only the 30000
        // that five failures cost may remain.
        clock->setNowMs(kStart - 3'600'000);
        // Counted from the new now, never an hour and a half.
        QCOMPARE(PinAttemptGuard::waitUntilMs(), clock->nowMs() + 30000);
    }

    void aDamagedValueCountsAsNone()
    {
        KV::saveUserString(QStringLiteral("securityPinFailures"), QStringLiteral("many"));
        KV::saveUserString(QStringLiteral("securityPinWaitUntil"), QStringLiteral("later"));
        QCOMPARE(PinAttemptGuard::failures(), 0);
        QCOMPARE(PinAttemptGuard::waitUntilMs(), qint64(0));
    }

    void newCodeOrNoLockForgetsTheAttempts_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("code");
        QTest::addColumn<bool>("forgotten");
        QTest::newRow("new code") << 2 << "4321" << true;
        QTest::newRow("lock removed") << -1 << "" << true;
        // No code is passed here, so the five failures and their wait remain.
        QTest::newRow("type changed without a code") << 3 << "" << false;
    }
    void newCodeOrNoLockForgetsTheAttempts()
    {
        QFETCH(int, type);
        QFETCH(QString, code);
        QFETCH(bool, forgotten);
        LocalAuthKit::saveSecurityType(2, QStringLiteral("1234"));
        fail(5);
        LocalAuthKit::saveSecurityType(type, code.isEmpty() ? std::nullopt : std::optional<QString>(code));
        QCOMPARE(PinAttemptGuard::failures(), forgotten ? 0 : 5);
        QCOMPARE(PinAttemptGuard::waitUntilMs(), forgotten ? qint64(0) : kStart + 30000);
    }
};

ZV_TEST_MAIN(TestPinAttemptGuard)
#include "tst_pin_attempt_guard.moc"
