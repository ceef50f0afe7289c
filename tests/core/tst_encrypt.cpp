#include "core/encrypt.h"
#include "support/test_main.h"

#include <QDir>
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
        QTest::addColumn<int>("cipherBytes"); // IV + padded cipher text
        QTest::newRow("5 ascii") << "hello" << 16 + 16;
        QTest::newRow("16 ascii, a whole block of padding") << "0123456789abcdef" << 16 + 32;
        QTest::newRow("empty") << "" << 16 + 16;
        QTest::newRow("chinese") << "账本 token" << 16 + 16;
    }
    void roundTrip()
    {
        QFETCH(QString, text);
        QFETCH(int, cipherBytes);
        const QString a = Encrypt::aesEncrypt(text);
        const QString b = Encrypt::aesEncrypt(text);
        QVERIFY(a != b); // a fresh IV every time
        QCOMPARE(QByteArray::fromBase64(a.toLatin1()).size(), cipherBytes);
        QCOMPARE(Encrypt::aesDecrypt(a).value(), text);
        QCOMPARE(Encrypt::aesDecrypt(b).value(), text);
    }

    void badInput_data()
    {
        QTest::addColumn<QString>("input");
        QTest::newRow("not base64") << "***";
        QTest::newRow("too short") << QString::fromLatin1(QByteArray(20, 'a').toBase64());
        QTest::newRow("not a block multiple") << QString::fromLatin1(QByteArray(40, 'a').toBase64());
    }
    void badInput()
    {
        QFETCH(QString, input);
        QVERIFY(!Encrypt::aesDecrypt(input).has_value());
    }

    void wrongKeyFailsPaddingOrGarbles()
    {
        const QString cipher = Encrypt::aesEncrypt("secret value");
        Encrypt::setKey(QByteArray(32, '\x43'));
        const auto plain = Encrypt::aesDecrypt(cipher);
        QVERIFY(!plain || *plain != "secret value");
        Encrypt::setKey(QByteArray(32, '\x42'));
    }

    void keyFileIsCreatedOwnerOnlyAndReused()
    {
        const QString path = test::TestEnvironment::newFolder("key") + "/settings.key";
        QVERIFY(Encrypt::loadKeyFile(path));
        const QString cipher = Encrypt::aesEncrypt("x");
        QCOMPARE(QFileInfo(path).permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther),
                 QFileDevice::Permissions());
        Encrypt::setKey(QByteArray(32, '\x01'));
        QVERIFY(Encrypt::loadKeyFile(path));
        QCOMPARE(Encrypt::aesDecrypt(cipher).value(), QStringLiteral("x"));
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
        QVERIFY(!Encrypt::constantTimeEquals("abc", "ab"));
    }
};

ZV_TEST_MAIN(TestEncrypt)
#include "tst_encrypt.moc"
