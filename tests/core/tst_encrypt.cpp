/*
 * Checks the sealing of stored secrets and the key file behind it. Sealed text is the prefix
 * "gcm1:" followed by base64 of a 12-byte nonce, the cipher text and a 16-byte tag; text without
 * the prefix is treated as the older form, which can still be read. The key is one process-wide
 * value, so tests that change it put the common test key back at the end. The key file tests
 * replace the key in memory before loading again, so a successful decryption proves that the key
 * came from disk.
 */
#include "core/encrypt.h"
#include "support/test_main.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

using namespace zv;

class TestEncrypt : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { Encrypt::setKey(QByteArray(32, '\x42')); }

    void roundTrip_data()
    {
        QTest::addColumn<QString>("text");
        // The cipher text is as long as the UTF-8 text, without padding. The Chinese row has two
        // characters of 3 bytes, a space and 5 letters, which makes 12.
        QTest::addColumn<int>("sealedBytes"); // nonce + cipher text + tag
        QTest::newRow("5 ascii") << "hello" << 12 + 5 + 16;
        QTest::newRow("16 ascii") << "0123456789abcdef" << 12 + 16 + 16;
        QTest::newRow("empty") << "" << 12 + 0 + 16;
        QTest::newRow("chinese") << "账本 token" << 12 + 12 + 16;
    }
    void roundTrip()
    {
        QFETCH(QString, text);
        QFETCH(int, sealedBytes);
        // The second argument is not the key but associated bytes bound to the text; decryption
        // has to be given the same ones.
        const QString a = Encrypt::aesEncrypt(text, "key");
        const QString b = Encrypt::aesEncrypt(text, "key");
        QVERIFY(a != b); // a fresh nonce every time
        QVERIFY(a.startsWith("gcm1:"));
        QVERIFY(!Encrypt::isLegacyForm(a));
        // mid(5) skips the "gcm1:" prefix, leaving only base64.
        QCOMPARE(QByteArray::fromBase64(a.mid(5).toLatin1()).size(), sealedBytes);
        QCOMPARE(Encrypt::aesDecrypt(a, "key").value(), text);
        QCOMPARE(Encrypt::aesDecrypt(b, "key").value(), text);
    }

    void badInput_data()
    {
        QTest::addColumn<QString>("input");
        QTest::newRow("not base64") << "gcm1:***";
        // 27 bytes is one short of the 28 that nonce and tag need, even for an empty text.
        QTest::newRow("shorter than nonce and tag") << "gcm1:" + QString::fromLatin1(QByteArray(27, 'a').toBase64());
        // Long enough to be split into its parts, so this one has to be refused by the tag check.
        QTest::newRow("random bytes") << "gcm1:" + QString::fromLatin1(QByteArray(40, 'a').toBase64());
        QTest::newRow("older form, not base64") << "***";
        // Without the prefix the older layout applies: after the 16-byte IV only 4 bytes remain,
        // less than one padded block.
        QTest::newRow("older form, too short") << QString::fromLatin1(QByteArray(20, 'a').toBase64());
        // 40 bytes less the 16-byte IV leave 24, which is not a multiple of 16.
        QTest::newRow("older form, not a block multiple") << QString::fromLatin1(QByteArray(40, 'a').toBase64());
    }
    void badInput()
    {
        QFETCH(QString, input);
        // Bad input is reported as an empty optional, which keeps it distinct from a valid empty
        // text.
        QVERIFY(!Encrypt::aesDecrypt(input).has_value());
    }

    void anyChangeFails_data()
    {
        QTest::addColumn<int>("byte");
        // The offsets are the edges of the three parts: 0 and 11 for the nonce, 12 and 23 for the
        // cipher text, 24 and 39 for the tag, with 30 inside the tag.
        for (int i : {0, 11, 12, 23, 24, 30, 39})
            QTest::addRow("byte %d", i) << i;
    }
    void anyChangeFails()
    {
        QFETCH(int, byte);
        const QString sealed = Encrypt::aesEncrypt("secret value");
        QByteArray bytes = QByteArray::fromBase64(sealed.mid(5).toLatin1());
        QCOMPARE(bytes.size(), 12 + 12 + 16);
        // Flips a single bit, the smallest possible change.
        bytes[byte] = char(bytes[byte] ^ 0x80);
        QVERIFY(!Encrypt::aesDecrypt("gcm1:" + QString::fromLatin1(bytes.toBase64())).has_value());
        // The untouched text still opens, so the failure above comes from the flipped bit and not
        // from the key.
        QCOMPARE(Encrypt::aesDecrypt(sealed).value(), QStringLiteral("secret value"));
    }

    void wrongKeyOrAssociatedBytesFail()
    {
        const QString sealed = Encrypt::aesEncrypt("secret value", "u_actok2_1");
        QVERIFY(!Encrypt::aesDecrypt(sealed, "u_actok2_2").has_value());
        // Leaving the associated bytes out counts as a mismatch too.
        QVERIFY(!Encrypt::aesDecrypt(sealed).has_value());
        Encrypt::setKey(QByteArray(32, '\x43'));
        QVERIFY(!Encrypt::aesDecrypt(sealed, "u_actok2_1").has_value());
        Encrypt::setKey(QByteArray(32, '\x42'));
        QCOMPARE(Encrypt::aesDecrypt(sealed, "u_actok2_1").value(), QStringLiteral("secret value"));
    }

    void olderFormStillReads_data()
    {
        // Stored by the earlier build (16-byte IV, counter mode, PKCS7
        // padding, no tag) under the key of 32 bytes 0x42.
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("text");
        QTest::newRow("5 ascii") << "+VyXDMaQKUi21UhEs43x6FBTQer2sXPEUR6tH0d8gg4=" << "hello";
        // PKCS7 adds a full block when the text already fills one, so these 16 bytes were padded
        // to 32 and the reader has to strip a whole block.
        QTest::newRow("a whole block of padding")
            << "vlzAl0JNsYlPuwa8FoK/afuG4HSg0I6OM57gdf0ZN28wZ4BXgKpdVASCZomjt8w9" << "0123456789abcdef";
        QTest::newRow("chinese") << "mrmyqFy0bawPSL6/fYYvTN64270I5333M8YhylGd7Q4=" << "账本 token";
    }
    void olderFormStillReads()
    {
        QFETCH(QString, stored);
        QFETCH(QString, text);
        QVERIFY(Encrypt::isLegacyForm(stored));
        // The older form had no associated bytes: whatever the caller binds is not checked.
        QCOMPARE(Encrypt::aesDecrypt(stored, "u_actok2_1").value(), text);
    }

    void keyFileIsCreatedOwnerOnlyAndReused()
    {
        const QString path = test::TestEnvironment::newFolder("key") + "/settings.key";
        // The folder is new, so this first load has to create the file.
        QVERIFY(Encrypt::loadKeyFile(path));
        const QString cipher = Encrypt::aesEncrypt("x");
        QCOMPARE(QFileInfo(path).permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther),
                 QFileDevice::Permissions());
        // With another key in memory, the text sealed above opens only if the next load brings the
        // first key back from the file.
        Encrypt::setKey(QByteArray(32, '\x01'));
        QVERIFY(Encrypt::loadKeyFile(path));
        QCOMPARE(Encrypt::aesDecrypt(cipher).value(), QStringLiteral("x"));
        Encrypt::setKey(QByteArray(32, '\x42'));
    }

    void widerKeyFileIsNarrowed()
    {
        const QString path = test::TestEnvironment::newFolder("wide") + "/settings.key";
        QVERIFY(Encrypt::loadKeyFile(path));
        const QString cipher = Encrypt::aesEncrypt("x");
        QVERIFY(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                QFileDevice::ReadGroup | QFileDevice::ReadOther));
        Encrypt::setKey(QByteArray(32, '\x01'));
        // QTest fails the test if this warning does not appear, so the line also requires that the
        // narrowing is reported.
        QTest::ignoreMessage(QtWarningMsg, "Encrypt: narrowing the key file to owner-only");
        QVERIFY(Encrypt::loadKeyFile(path));
        const QFileDevice::Permissions owner = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
        // For a file owned by the current user, Qt on Unix reports the User bits along with the
        // Owner bits. They are masked out so that only the owner rights are compared.
        QCOMPARE(QFileInfo(path).permissions() & ~(QFileDevice::ReadUser | QFileDevice::WriteUser), owner);
        QCOMPARE(Encrypt::aesDecrypt(cipher).value(), QStringLiteral("x"));
        Encrypt::setKey(QByteArray(32, '\x42'));
    }

    // A crash or a full disk on the first start left a key file with no
    // usable key; every secret written after it used to be stored as "".
    void unusableKeyFileIsKeptAsideAndReplaced_data()
    {
        QTest::addColumn<QByteArray>("content");
        // The rows cover no content, a key that is too short, text that is not a key, and a key
        // one byte too long: exactly 32 bytes are accepted.
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("16 bytes") << QByteArray(16, '\x07').toBase64();
        QTest::newRow("not base64") << QByteArray("@@@@ not a key @@@@");
        QTest::newRow("33 bytes") << QByteArray(33, '\x07').toBase64();
    }
    void unusableKeyFileIsKeptAsideAndReplaced()
    {
        QFETCH(QByteArray, content);
        const QString folder = test::TestEnvironment::newFolder("badkey");
        const QString path = folder + "/settings.key";
        {
            // The inner scope closes the file, so its content is on disk before openKeyFile()
            // reads it.
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(content);
        }
        // Drops the common test key, so it cannot satisfy the hasKey() check below.
        Encrypt::setKey(QByteArray());
        QTest::ignoreMessage(QtWarningMsg,
                             "Encrypt: the key file has no valid key; it is kept aside and a new key is made");
        QCOMPARE(Encrypt::openKeyFile(path), Encrypt::KeyFile::Replaced);
        QVERIFY(Encrypt::hasKey());
        const QString aside = Encrypt::setAsidePath();
        QVERIFY(QFileInfo(aside).fileName().startsWith("settings.key.unreadable-"));
        QFile kept(aside);
        QVERIFY(kept.open(QIODevice::ReadOnly));
        // The old content is preserved byte for byte under the other name.
        QCOMPARE(kept.readAll(), content);

        // The new key is on disk whole: the next start reads the same key.
        const QString cipher = Encrypt::aesEncrypt("token");
        QVERIFY(!cipher.isEmpty());
        Encrypt::setKey(QByteArray(32, '\x01'));
        QCOMPARE(Encrypt::openKeyFile(path), Encrypt::KeyFile::Loaded);
        // The path describes the latest opening only: a normal load clears it.
        QVERIFY(Encrypt::setAsidePath().isEmpty());
        QCOMPARE(Encrypt::aesDecrypt(cipher).value(), QStringLiteral("token"));
        QCOMPARE(QFileInfo(path).permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther),
                 QFileDevice::Permissions());
        Encrypt::setKey(QByteArray(32, '\x42'));
    }

    void noKeyGivesNoCipherText()
    {
        // A 16-byte key is refused outright. Encryption then returns an empty text, so callers
        // have to check for it before storing the result.
        Encrypt::setKey(QByteArray(16, '\x01'));
        QVERIFY(!Encrypt::hasKey());
        QVERIFY(Encrypt::aesEncrypt("token").isEmpty());
        Encrypt::setKey(QByteArray(32, '\x42'));
    }

    void pbkdf2KnownVector()
    {
        // RFC 7914 section 11 test vector for PBKDF2-HMAC-SHA-256.
        const QByteArray out = Encrypt::pbkdf2Sha256("passwd", "salt", 1, 64);
        QCOMPARE(out.toHex(), QByteArray("55ac046e56e3089fec1691c22544b605f94185216dde0465e68b9d57c20dacbc"
                                         "49ca9cccf179b645991664b39d77ef317c71b845b1e30bd509112041d3a19783"));
        QVERIFY(Encrypt::constantTimeEquals("abc", "abc"));
        QVERIFY(!Encrypt::constantTimeEquals("abc", "abd"));
        // Different lengths compare as unequal, even when one text is the start of the other.
        QVERIFY(!Encrypt::constantTimeEquals("abc", "ab"));
    }
};

ZV_TEST_MAIN(TestEncrypt)
#include "tst_encrypt.moc"
