/*
 * Runs the KV store on settings files in fresh folders and checks both what a read returns and
 * what lies in the file. A secret is saved and read with the flag set to true; reading the same
 * key without it gives the stored text, which lets a test alter or move a secret. Each test opens
 * its own store with KV::initAt, because init only resets the hooks, and cleanup closes it. A
 * second start is played by close and initAt on the same folder.
 */
#include "core/core_hooks.h"
#include "core/encrypt.h"
#include "core/kv.h"
#include "support/legacy_settings.h"
#include "support/test_main.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

using namespace zv;
using namespace zv::test;

namespace {

// Reads the file directly and not through KV, so callers flush first. A file that does not open or
// parse ends as an empty object, and the caller's comparison then fails.
QJsonObject fileValues()
{
    QFile file(KV::filePath());
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(file.readAll()).object().value("values").toObject();
}

// An entry is an object whose member name tells its type: "s" for text, "d" for a number. A
// missing key or an entry of another type gives an empty string.
QString storedText(const QJsonObject& values, const QString& key)
{
    return values.value(key).toObject().value("s").toString();
}

// The stored form with one byte of its decoded bytes changed.
QString flipByte(const QString& stored, int index)
{
    // Keeps the prefix with its colon: for "gcm1:" indexOf gives 4 and left(5) takes it whole.
    // Without a colon -1 + 1 is 0, so the prefix is empty and the whole text is decoded.
    const QString prefix = stored.left(stored.indexOf(':') + 1);
    QByteArray bytes = QByteArray::fromBase64(stored.mid(prefix.size()).toLatin1());
    // With 40 bytes, -1 becomes 39, the last one. The result has to lie inside the array.
    const int at = index < 0 ? int(bytes.size()) + index : index;
    // XOR with 1 turns over the lowest bit, so the byte differs whatever it was.
    bytes[at] = char(bytes[at] ^ 0x01);
    return prefix + QString::fromLatin1(bytes.toBase64());
}

} // namespace

// Qt Test runs each private slot as a test, with init before and cleanup after it. A slot ending
// in _data supplies rows to its namesake, which then runs once for each row.
class TestKvSecrets : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init() { CoreHooks::reset(); }
    void cleanup()
    {
        KV::close();
        CoreHooks::reset();
    }

    void legacyValuesAreReadOnceAndStoredAgain()
    {
        const QString folder = TestEnvironment::newFolder("legacy");
        QVERIFY(LegacySettings::writeTo(folder));
        KV::initAt(folder);

        QCOMPARE(KV::getSysString(LegacySettings::tokenKey(), true), LegacySettings::token);
        QVERIFY(KV::getSysString(LegacySettings::userKey, true).contains(LegacySettings::userId));
        QVERIFY(KV::flush());

        const QJsonObject values = fileValues();
        for (const QString& key : {LegacySettings::tokenKey(), LegacySettings::userKey}) {
            const QString stored = storedText(values, key);
            QVERIFY2(stored.startsWith("gcm1:"), qPrintable(stored));
            QVERIFY(!Encrypt::isLegacyForm(stored));
        }
        QCOMPARE(storedText(values, "theme_id"), QStringLiteral("dblack"));
        QCOMPARE(values.value("window_last_w").toObject().value("d").toDouble(), 1280.0);

        // A later start reads the new form with the same key file.
        KV::close();
        KV::initAt(folder);
        QCOMPARE(KV::getSysString(LegacySettings::tokenKey(), true), LegacySettings::token);
        // A value of one user is a system key with the user id in front, so it can be read here
        // without setting a user id hook.
        QCOMPARE(KV::getSysInt(LegacySettings::userId + "_securityProtect"), 2);
    }

    void changedSecretReadsAsAbsent_data()
    {
        QTest::addColumn<int>("byte"); // index into nonce + cipher + tag; negative from the end
        QTest::newRow("nonce") << 0;
        // With the usual 12-byte GCM nonce, the 12 letters of "secret-token" take bytes 12 to 23,
        // so 13 is inside them.
        QTest::newRow("cipher text") << 13;
        QTest::newRow("tag") << -1;
    }
    void changedSecretReadsAsAbsent()
    {
        QFETCH(int, byte);
        KV::initAt(TestEnvironment::newFolder("tamper"));
        KV::saveSysString("u_actok2_u1", QStringLiteral("secret-token"), true);
        KV::saveSysString("u_account_datav2", QStringLiteral("{}"), true);
        KV::saveSysString("theme_id", QStringLiteral("white"));
        const QString stored = KV::getSysString("u_actok2_u1");
        // Saved without the flag, or the altered text would be encrypted as a new secret and
        // decrypt without trouble.
        KV::saveSysString("u_actok2_u1", flipByte(stored, byte));

        // Has to stand before the read that logs it. It is also a check: the test fails if the
        // message does not come.
        QTest::ignoreMessage(QtWarningMsg, "KV: the stored secret u_actok2_u1 does not decrypt; read as absent");
        QCOMPARE(KV::getSysString("u_actok2_u1", true, "none"), QStringLiteral("none"));
        // Nothing else is touched, the changed value included.
        QCOMPARE(KV::getSysString("u_account_datav2", true), QStringLiteral("{}"));
        QCOMPARE(KV::getSysString("theme_id"), QStringLiteral("white"));
        QCOMPARE(KV::getSysString("u_actok2_u1"), flipByte(stored, byte));
    }

    // Before the mend a failed encryption stored "" over the saved sign-in.
    void failedEncryptionKeepsTheOldValue()
    {
        KV::initAt(TestEnvironment::newFolder("noseal"));
        QVERIFY(KV::saveSysString("u_token", QStringLiteral("secret-1"), true));
        // Puts the first secret on disk, so that the sealed text read next is what a failed save
        // must leave in place.
        QVERIFY(KV::flush());
        const QString sealed = storedText(fileValues(), "u_token");
        QVERIFY(sealed.startsWith("gcm1:"));

        // An empty key makes encryption fail while the store stays open, so the next save has to
        // return false.
        Encrypt::setKey(QByteArray());
        QTest::ignoreMessage(QtWarningMsg, "KV: the secret u_token could not be encrypted and was not stored");
        QVERIFY(!KV::saveSysString("u_token", QStringLiteral("secret-2"), true));
        QVERIFY(KV::flush());
        QCOMPARE(storedText(fileValues(), "u_token"), sealed);
        QVERIFY(KV::flush());
        KV::close();
    }

    void unusableKeyFileIsReplacedAndReported()
    {
        const QString folder = TestEnvironment::newFolder("badkeyfile");
        {
            // The inner block closes the file before KV opens the folder.
            QFile key(folder + "/settings.key");
            QVERIFY(key.open(QIODevice::WriteOnly)); // empty, as a crash on the first start leaves it
        }
        QTest::ignoreMessage(QtWarningMsg,
                             "Encrypt: the key file has no valid key; it is kept aside and a new key is made");
        KV::initAt(folder);
        QVERIFY(KV::keySetAsidePath().contains("settings.key.unreadable-"));
        QVERIFY(KV::saveSysString("u_token", QStringLiteral("secret"), true));
        KV::close();

        // Told once: the next start reads the new key and reads the secret back.
        KV::initAt(folder);
        QVERIFY(KV::keySetAsidePath().isEmpty());
        QCOMPARE(KV::getSysString("u_token", true), QStringLiteral("secret"));
    }

    void secretIsBoundToItsKey()
    {
        KV::initAt(TestEnvironment::newFolder("moved"));
        KV::saveSysString("u_actok2_a", QStringLiteral("token-of-a"), true);
        // Neither call has the flag, so the sealed text moves to the other name unchanged. It then
        // fails to decrypt there although the encryption key is the same.
        KV::saveSysString("u_actok2_b", KV::getSysString("u_actok2_a"));
        QTest::ignoreMessage(QtWarningMsg, "KV: the stored secret u_actok2_b does not decrypt; read as absent");
        QCOMPARE(KV::getSysString("u_actok2_b", true), QString());
        QCOMPARE(KV::getSysString("u_actok2_a", true), QStringLiteral("token-of-a"));
    }
};

ZV_TEST_MAIN(TestKvSecrets)
#include "tst_kv_secrets.moc"
