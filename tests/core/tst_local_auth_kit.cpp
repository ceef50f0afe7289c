/*
 * Checks the app lock: which lock type holds, how the code is stored and compared, and when a new
 * unlock is due. The type exists twice, as a value cached in LocalAuthKit and as securityProtect
 * in KV for each user. A type put straight into KV is therefore seen only after
 * LocalAuthKit::init, while saveSecurityType updates both. The code is saved as a salted PBKDF2
 * record, and checkSecurityCode also accepts a clear code left by an older build, which it then
 * replaces.
 */
#include "core/clock.h"
#include "core/core_hooks.h"
#include "core/kv.h"
#include "core/local_auth_kit.h"
#include "i18n/s.h"
#include "support/fake_clock.h"
#include "support/test_main.h"
#include "support/toast_recorder.h"

#include <QStringList>

using namespace zv;
using namespace zv::test;

class TestLocalAuthKit : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        CoreHooks::reset();
        KV::initAt(TestEnvironment::newFolder(QStringLiteral("lock")));
        // The cache outlives a single test, so without this the type set by the test before would
        // still be answered.
        LocalAuthKit::resetCache();
    }

    void typeAtStart_data()
    {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<bool>("bioSwitch");
        QTest::addColumn<int>("expected");
        // An invalid QVariant means that nothing is written, which is not the same as a stored -1.
        // In both cases the older switch decides and gives 1, while a stored 3 stays 3.
        QTest::newRow("nothing stored") << QVariant() << false << -1;
        QTest::newRow("code") << QVariant(2) << false << 2;
        QTest::newRow("code with bio") << QVariant(3) << true << 3;
        QTest::newRow("older bio switch") << QVariant() << true << 1;
        QTest::newRow("none stored, older bio switch") << QVariant(-1) << true << 1;
    }
    void typeAtStart()
    {
        QFETCH(QVariant, stored);
        QFETCH(bool, bioSwitch);
        QFETCH(int, expected);
        if (stored.isValid())
            KV::saveUserInt("securityProtect", stored.toInt());
        if (bioSwitch)
            KV::saveUserBool("isBioAuthOpen", true);
        // Still -1 although a type may already be stored: the value is taken over by init, not by
        // the first question.
        QCOMPARE(LocalAuthKit::securityType(), -1);
        LocalAuthKit::init();
        QCOMPARE(LocalAuthKit::securityType(), expected);
        QCOMPARE(LocalAuthKit::isNotSet(), expected == -1);
    }

    void typeIsPerUser()
    {
        KV::saveUserInt("securityProtect", 2);
        // The user changes after the save, so the 2 belongs to somebody else and u9 starts with no
        // lock.
        CoreHooks::userId = [] { return QStringLiteral("u9"); };
        LocalAuthKit::init();
        QCOMPARE(LocalAuthKit::securityType(), -1);
        LocalAuthKit::saveSecurityType(2, QStringLiteral("1234"));
        // The user id and an underscore go in front of the name, which makes the user's value
        // readable as a system key.
        QCOMPARE(KV::getSysInt("u9_securityProtect"), 2);
        QVERIFY(!KV::getSysString("u9_securityPinCode").isEmpty());
    }

    void saveSecurityType_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<bool>("changed");
        QTest::addColumn<int>("cached");
        QTest::addColumn<bool>("codeKept");
        // Each row starts from type 2 with the code 1357. A refused type returns false and leaves
        // 2 in place; type 1 is refused for lack of bio support, yet 3 is accepted because it
        // includes the code.
        QTest::newRow("code") << 2 << true << 2 << true;
        QTest::newRow("code with bio") << 3 << true << 3 << true;
        QTest::newRow("bio not supported") << 1 << false << 2 << true;
        QTest::newRow("none") << -1 << true << -1 << false;
        QTest::newRow("unknown") << 7 << false << 2 << true;
    }
    void saveSecurityType()
    {
        QFETCH(int, type);
        QFETCH(bool, changed);
        QFETCH(int, cached);
        QFETCH(bool, codeKept);
        QVERIFY(LocalAuthKit::saveSecurityType(2, QStringLiteral("1357")));
        // Set so that its removal can be seen: only type -1 clears the older switch, otherwise the
        // next start would turn the lock on again from it.
        KV::saveUserBool("isBioAuthOpen", true);
        QCOMPARE(LocalAuthKit::saveSecurityType(type), changed);
        QCOMPARE(LocalAuthKit::securityType(), cached);
        // The cast is needed because QCOMPARE wants the same type on both sides and getUserInt
        // gives a qint64.
        QCOMPARE(KV::getUserInt("securityProtect"), qint64(cached));
        QCOMPARE(!LocalAuthKit::getSecurityCode().isEmpty(), codeKept);
        QCOMPARE(KV::containsKey("isBioAuthOpen"), type != -1);
        // A type change without a code keeps the code that was set.
        QCOMPARE(LocalAuthKit::checkSecurityCode(QStringLiteral("1357")), codeKept);
    }

    void codeIsStoredOnlyAsRecord()
    {
        LocalAuthKit::saveSecurityType(2, QStringLiteral("4321"));
        const QString stored = KV::getUserString("securityPinCode");
        QVERIFY(!stored.contains(QStringLiteral("4321")));
        QVERIFY(LocalAuthKit::isCodeRecord(stored));
        // A record has four parts joined by '$': the method, the number of rounds, the salt and
        // the hash, the last two in base64.
        const QStringList parts = stored.split('$');
        QCOMPARE(parts.size(), 4);
        QCOMPARE(parts[0], QStringLiteral("pbkdf2-sha256"));
        // A lower bound and not a fixed number, so the rounds can be raised without breaking this
        // test.
        QVERIFY(parts[1].toInt() >= 100000);
        // Sizes are taken after decoding: 16 bytes of salt are 24 base64 characters, and 32 bytes
        // of hash are 44.
        QCOMPARE(QByteArray::fromBase64(parts[2].toLatin1()).size(), 16);
        QCOMPARE(QByteArray::fromBase64(parts[3].toLatin1()).size(), 32);

        // A fresh salt every time: the same code gives another record.
        LocalAuthKit::saveSecurityType(2, QStringLiteral("4321"));
        QVERIFY(KV::getUserString("securityPinCode") != stored);
        QVERIFY(LocalAuthKit::checkSecurityCode(QStringLiteral("4321")));
    }

    void checkSecurityCode_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("matches");
        // The code starts with a zero, so it has to be handled as text. The longer row begins with
        // the right code and must still fail, which rules out comparing only the start.
        QTest::newRow("right") << "0852" << true;
        QTest::newRow("wrong last digit") << "0853" << false;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("longer") << "08520" << false;
    }
    void checkSecurityCode()
    {
        QFETCH(QString, typed);
        QFETCH(bool, matches);
        LocalAuthKit::saveSecurityType(2, QStringLiteral("0852"));
        QCOMPARE(LocalAuthKit::checkSecurityCode(typed), matches);
    }

    void noStoredCodeNeverMatches()
    {
        // The type says that a code is set, but none is stored. An empty entry must not count as
        // equal to the absent code.
        KV::saveUserInt("securityProtect", 2);
        QVERIFY(!LocalAuthKit::checkSecurityCode(QString()));
        QVERIFY(!LocalAuthKit::checkSecurityCode(QStringLiteral("0000")));
    }

    void malformedRecordNeverMatches_data()
    {
        QTest::addColumn<QString>("stored");
        // Each row breaks a rule of the record: 1000 rounds are too few, "AAAA" decodes to 3 bytes
        // where the salt needs 16, "!!!" is not base64, and the last row has three parts where
        // four are needed.
        QTest::newRow("few rounds") << "pbkdf2-sha256$1000$AAAAAAAAAAAAAAAAAAAAAA==$"
                                       "AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA=";
        QTest::newRow("short salt")
            << "pbkdf2-sha256$120000$AAAA$AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA=";
        QTest::newRow("bad base64") << "pbkdf2-sha256$120000$!!!$???";
        QTest::newRow("missing part") << "pbkdf2-sha256$120000$AAAAAAAAAAAAAAAAAAAAAA==";
    }
    void malformedRecordNeverMatches()
    {
        QFETCH(QString, stored);
        KV::saveUserString("securityPinCode", stored);
        QVERIFY(!LocalAuthKit::checkSecurityCode(QString()));
        // Types the stored text itself. If a broken record were compared as a clear code, this
        // entry would match.
        QVERIFY(!LocalAuthKit::checkSecurityCode(stored));
        // A broken record is never taken for an older clear code.
        QCOMPARE(KV::getUserString("securityPinCode"), stored);
    }

    void clearCodeOfAnOlderBuildIsAcceptedOnceThenRestored()
    {
        KV::saveUserInt("securityProtect", 2);
        KV::saveUserString("securityPinCode", QStringLiteral("2468"));
        QVERIFY(!LocalAuthKit::checkSecurityCode(QStringLiteral("2469")));
        QCOMPARE(KV::getUserString("securityPinCode"), QStringLiteral("2468")); // wrong code: untouched
        // The right code is the moment of change: the check succeeds and puts a record in place of
        // the clear text. The two checks at the end then run against that record.
        QVERIFY(LocalAuthKit::checkSecurityCode(QStringLiteral("2468")));
        const QString stored = KV::getUserString("securityPinCode");
        QVERIFY(stored != QStringLiteral("2468"));
        QVERIFY(LocalAuthKit::isCodeRecord(stored));
        QVERIFY(LocalAuthKit::checkSecurityCode(QStringLiteral("2468")));
        QVERIFY(!LocalAuthKit::checkSecurityCode(QStringLiteral("2469")));
    }

    void needAuth_data()
    {
        QTest::addColumn<qint64>("sinceMs");
        QTest::addColumn<bool>("expected");
        // The limit itself still counts as unlocked, so the comparison is strict: 60000 ms gives
        // false and 60001 ms gives true.
        QTest::newRow("59 s") << qint64(59000) << false;
        QTest::newRow("exactly 60 s") << qint64(60000) << false;
        QTest::newRow("60.001 s") << qint64(60001) << true;
        QTest::newRow("61 s") << qint64(61000) << true;
    }
    void needAuth()
    {
        QFETCH(qint64, sinceMs);
        QFETCH(bool, expected);
        FakeClock clock(1'700'000'000'000);
        // The unlock time is taken before the clock moves on. For the third row it is
        // 1700000000000 and the time at the check is 1700000060001.
        const qint64 ref = clock.nowMs();
        clock.advanceMs(sinceMs);
        QCOMPARE(LocalAuthKit::needAuth(ref), expected);
        QVERIFY(LocalAuthKit::needAuth(-1)); // never unlocked
    }

    void bioAuthIsUnavailable()
    {
        // Has to exist before showBioAuth is called, so that it catches the toast.
        ToastRecorder toasts;
        QVERIFY(!LocalAuthKit::isSecurityBioSupported());
        QCOMPARE(LocalAuthKit::showBioAuth(), 0);
        QCOMPARE(toasts.texts(), QStringList{S::bio_disabled()});
        // first() needs a list that is not empty. The comparison above ends the test if no toast
        // was shown.
        QCOMPARE(toasts.messages.first().gravity.offset, QPoint(0, 75));
        QCOMPARE(toasts.messages.first().gravity.alignment, Qt::AlignTop | Qt::AlignHCenter);
    }
};

ZV_TEST_MAIN(TestLocalAuthKit)
#include "tst_local_auth_kit.moc"
