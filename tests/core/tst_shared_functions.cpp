/*
 * Checks small helpers of many kinds: unique ids, expiry stamps, text and number conversion,
 * upload keys, copying, toasts and the opening of links. They are free functions, called directly
 * and often with expected results from tables. Where one reaches the clock, the clipboard, the
 * system's URL handler or the toast display, a double that lives for the one test stands in and is
 * set or read by it. init() gives each test a new store and hooks without a signed-in user, on
 * which the expiry stamps depend.
 */
#include "core/core_hooks.h"
#include "core/kv.h"
#include "core/shared_functions.h"
#include "core/toast.h"
#include "core/url_opener.h"
#include "support/fake_clock.h"
#include "support/recording_clipboard.h"
#include "support/recording_url_opener.h"
#include "support/test_main.h"
#include "support/toast_recorder.h"
#include "i18n/s.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>

using namespace zv;

class TestSharedFunctions : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        CoreHooks::reset();
        KV::initAt(test::TestEnvironment::newFolder("shared"));
    }
    void cleanup() { CoreHooks::reset(); }

    void generateIdIsMillisecondsAndSixDigits()
    {
        // The clock stands still, so all ids share the first 13 digits. The other six lie between
        // 100000 and 199999, as the digit at index 13 is 1, and only the last five vary.
        test::FakeClock clock(1718000000123LL);
        QSet<qint64> seen;
        for (int i = 0; i < 200; ++i) {
            const qint64 id = generateId();
            const QString text = QString::number(id);
            QCOMPARE(text.size(), 19);
            QCOMPARE(text.left(13), QStringLiteral("1718000000123"));
            QCOMPARE(text.at(13), QLatin1Char('1'));
            seen.insert(id);
        }
        QVERIFY2(seen.size() > 150, "the random part should vary");
        clock.advanceMs(1);
        QCOMPARE(QString::number(generateId()).left(13), QStringLiteral("1718000000124"));
    }

    void generateIdNeverRepeatsWithinAMillisecond()
    {
        // Bills stored together share their millisecond; each needs an id of its own.
        test::FakeClock clock(1718000000123LL);
        // Takes 20000 of the 100000 possible endings. Independent random draws would give about
        // 20000 * 20000 / 200000 = 2000 repeated pairs, so chance alone cannot pass; ids already
        // given out in this millisecond have to be avoided.
        constexpr int kIds = 20000;
        QSet<qint64> seen;
        for (int i = 0; i < kIds; ++i) {
            const qint64 id = generateId();
            // These 14 digits are the millisecond and the fixed 1, so avoiding repeats must not
            // carry an id over into the next millisecond.
            QCOMPARE(QString::number(id).left(14), QStringLiteral("17180000001231"));
            seen.insert(id);
        }
        QCOMPARE(seen.size(), kIds);
        // A new millisecond may use the same random parts again.
        clock.advanceMs(1);
        QCOMPARE(QString::number(generateId()).left(13), QStringLiteral("1718000000124"));
    }

    void isExpired_data()
    {
        QTest::addColumn<qint64>("age"); // -1: no stamp
        QTest::addColumn<bool>("expected");
        QTest::newRow("no stamp") << qint64(-1) << true;
        QTest::newRow("fresh") << qint64(0) << false;
        QTest::newRow("one ms inside") << qint64(59999) << false;
        // The interval itself is still fresh; expiry begins one millisecond later.
        QTest::newRow("exactly the interval") << qint64(60000) << false;
        QTest::newRow("one ms past") << qint64(60001) << true;
    }
    void isExpired()
    {
        QFETCH(qint64, age);
        QFETCH(bool, expected);
        test::FakeClock clock(1700000000000LL);
        // A negative age writes no stamp, and a missing stamp counts as expired.
        if (age >= 0) {
            recordExpire("stamp");
            recordExpire("sysstamp", false);
            clock.advanceMs(age);
        }
        // The zv:: is needed because the bare name would find this test's own isExpired(), which
        // takes no arguments.
        QCOMPARE(zv::isExpired("stamp", 60000), expected);
        QCOMPARE(zv::isExpired("sysstamp", 60000, false), expected);
    }

    void isExpiredFollowsSignIn()
    {
        test::FakeClock clock(1700000000000LL);
        recordExpire("books");
        QVERIFY(KV::containsKey("books"));
        QVERIFY(!zv::isExpired("books", 1000));

        // From here on the same name leads to another key, u1_books instead of books, so the stamp
        // made before sign-in no longer counts for the user.
        CoreHooks::userId = [] { return QStringLiteral("u1"); };
        QVERIFY2(zv::isExpired("books", 1000), "the signed-in user has no stamp yet");
        recordExpire("books");
        QVERIFY(KV::containsKey("u1_books"));
        QVERIFY(!zv::isExpired("books", 1000));
        // The device-wide stamp is the bare key, whoever is signed in.
        QVERIFY(!zv::isExpired("books", 1000, false));
    }

    void isExpiredOfWrongKindIsExpired()
    {
        // Text where a time is expected counts as expired, so a damaged stamp cannot pass for a
        // fresh one.
        KV::saveSysString("stamp", QStringLiteral("yesterday"));
        QVERIFY(zv::isExpired("stamp", 1000, false));
    }

    void md5_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("digest");
        QTest::newRow("empty") << QString() << "d41d8cd98f00b204e9800998ecf8427e";
        QTest::newRow("abc") << "abc"
                             << "900150983cd24fb0d6963f7d28e17f72";
        // One character but three bytes, E4 B8 AD, in UTF-8; hashing the QString's UTF-16 units
        // would give another digest.
        QTest::newRow("utf-8 bytes") << QStringLiteral("中") << "aed1dfbc31703955e64806b799b67645";
    }
    void md5()
    {
        QFETCH(QString, text);
        QFETCH(QString, digest);
        QCOMPARE(md5_encode(text), digest);
    }

    void textHelpers()
    {
        // Two absent texts are not equal, while two empty ones are, so a true result also means
        // that both texts are present.
        QCOMPARE(strEquals(std::nullopt, std::nullopt), false);
        QCOMPARE(strEquals(QStringLiteral("a"), std::nullopt), false);
        QCOMPARE(strEquals(QString(), QString()), true);
        QCOMPARE(strEquals(QStringLiteral("a"), QStringLiteral("a")), true);
        QCOMPARE(strEquals(QStringLiteral("a"), QStringLiteral("A")), false);

        QCOMPARE(textIsEmpty(std::nullopt), true);
        QCOMPARE(textIsEmpty(QString()), true);
        QCOMPARE(textIsEmpty(QStringLiteral(" \t\n")), true);
        QCOMPARE(textIsEmpty(QStringLiteral(" x ")), false);
    }

    void categoryFirstChar_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("expected");
        QTest::newRow("empty") << QString() << "-";
        QTest::newRow("ascii") << "Food"
                               << "F";
        QTest::newRow("chinese") << QStringLiteral("餐饮") << QStringLiteral("餐");
        // The emoji takes two UTF-16 units in a QString; taking just the first would leave half a
        // character.
        QTest::newRow("outside the basic plane") << QStringLiteral("😀 snacks") << QStringLiteral("😀");
    }
    void categoryFirstChar()
    {
        QFETCH(QString, name);
        QFETCH(QString, expected);
        QCOMPARE(getCategoryFirstChar(name), expected);
    }

    void parseInt_data()
    {
        QTest::addColumn<QByteArray>("json"); // the value inside [ ]
        QTest::addColumn<qint64>("expected");
        QTest::newRow("integer") << QByteArray("7") << qint64(7);
        QTest::newRow("fraction") << QByteArray("7.9") << qint64(7);
        // Cut toward zero, not rounded down, which would give -8.
        QTest::newRow("negative fraction") << QByteArray("-7.9") << qint64(-7);
        QTest::newRow("text") << QByteArray("\"12\"") << qint64(12);
        QTest::newRow("text with spaces") << QByteArray("\" 12 \"") << qint64(12);
        // The fallback that the test passes in is -3; no convertible row yields it, so it cannot
        // be mistaken for a parsed number.
        QTest::newRow("letters") << QByteArray("\"abc\"") << qint64(-3);
        QTest::newRow("null") << QByteArray("null") << qint64(-3);
        QTest::newRow("boolean") << QByteArray("true") << qint64(-3);
        QTest::newRow("list") << QByteArray("[1]") << qint64(-3);
        // Larger than 2^53, about 9.007e15, so going through a double would change the last digits
        // of an id such as generateId() makes.
        QTest::newRow("19-digit id") << QByteArray("1718000000123145678") << qint64(1718000000123145678LL);
        QTest::newRow("19-digit id as text")
            << QByteArray("\"1718000000123145678\"") << qint64(1718000000123145678LL);
        // Beyond the range of qint64, where a plain cast from double would be undefined, so the
        // fallback is returned.
        QTest::newRow("too large") << QByteArray("1e300") << qint64(-3);
    }
    void parseInt()
    {
        QFETCH(QByteArray, json);
        QFETCH(qint64, expected);
        // The brackets make a document of a bare value, which is then the only element of the
        // list.
        const QJsonValue v = QJsonDocument::fromJson("[" + json + "]").array().at(0);
        QCOMPARE(zv::parseInt(v, -3), expected);
    }

    void fileNames()
    {
        QCOMPARE(getFileName(QStringLiteral("/tmp/a/b.png")), QStringLiteral("b.png"));
        QCOMPARE(getFileName(QStringLiteral("b.png")), QStringLiteral("b.png"));
        QCOMPARE(getFileName(QStringLiteral("dir/")), QString());
        QCOMPARE(getFileName(QFileInfo(QStringLiteral("/x/y.csv"))), QStringLiteral("y.csv"));
    }

    void uploadKeys()
    {
        // The key itself is 32 lower-case hex digits; the anchors rule out anything before or
        // after it.
        static const QRegularExpression hex32(QStringLiteral("^[0-9a-f]{32}$"));
        const QString plain = _generateUploadFileKey();
        QVERIFY2(hex32.match(plain).hasMatch(), qPrintable(plain));
        QVERIFY(_generateUploadFileKey() != plain);
        const QString prefixed = _generateUploadFileKey(QStringLiteral("importfile/"));
        QVERIFY(prefixed.startsWith(QStringLiteral("importfile/")));
        // 11 is the length of importfile/, so the rest must be a full key of its own.
        QVERIFY(hex32.match(prefixed.mid(11)).hasMatch());
    }

    void copyToClipboard()
    {
        test::RecordingClipboard clipboard;
        test::ToastRecorder toasts;
        // Neither an absent nor an empty text touches the clipboard, and no toast claims that
        // something was copied.
        zv::copyToClipboard(std::nullopt);
        zv::copyToClipboard(QString());
        QCOMPARE(clipboard.texts, QStringList());
        QCOMPARE(toasts.texts(), QStringList());

        zv::copyToClipboard(QStringLiteral("ABC-123"));
        zv::copyToClipboard(QStringLiteral("x"), QStringLiteral("Code copied"));
        QCOMPARE(clipboard.texts, (QStringList{"ABC-123", "x"}));
        QCOMPARE(toasts.texts(), (QStringList{S::common_copied(), "Code copied"}));
    }

    void toastStyles()
    {
        test::ToastRecorder toasts;
        zv::toast(QStringLiteral("saved"));
        zv::toast(QStringLiteral("top"), 3500, ToastGravity{Qt::AlignTop | Qt::AlignHCenter, QPoint(0, 40)});
        zv::toastError(QStringLiteral("failed"));
        // The count comes first, because QCOMPARE leaves the test on a mismatch and the indexing
        // below needs three entries.
        QCOMPARE(toasts.messages.size(), 3);

        const ToastMessage& plain = toasts.messages[0];
        QCOMPARE(plain.durationMs, 2000);
        QCOMPARE(plain.gravity, ToastGravity{});
        QCOMPARE(plain.background, QColor(0, 0, 0, 222));
        QCOMPARE(plain.cornerRadius, 12);
        QCOMPARE(plain.padding, 12);
        QCOMPARE(plain.isError, false);

        QCOMPARE(toasts.messages[1].durationMs, 3500);
        QCOMPARE(toasts.messages[1].gravity.offset, QPoint(0, 40));

        const ToastMessage& error = toasts.messages[2];
        QCOMPARE(error.text, QStringLiteral("failed"));
        QCOMPARE(error.durationMs, 2000);
        QCOMPARE(error.background, QColor(0xF4, 0x43, 0x36));
        QCOMPARE(error.cornerRadius, 16);
        QCOMPARE(error.padding, -1);
        QCOMPARE(error.isError, true);
    }

    void openUrl_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("beauty");
        QTest::addColumn<bool>("canOpen");
        QTest::addColumn<bool>("opens");
        QTest::addColumn<QString>("handedOver"); // empty: nothing reaches the system
        QTest::addColumn<bool>("expected");
        // With beauty true the client parameters are appended. The address has no query of its
        // own, so a ? is put before the first &.
        QTest::newRow("https with parameters")
            << "https://help.example.com/faq" << true << true << true
            << "https://help.example.com/faq?&zvclient=zelvik&zvvc=1260&os=7" << true;
        QTest::newRow("http unchanged")
            << "http://example.com/a?b=1" << false << true << true << "http://example.com/a?b=1" << true;
        QTest::newRow("mailto") << "mailto:help@example.com" << false << true << true
                                << "mailto:help@example.com" << true;
        // QUrl turns the scheme to lower case, so the link is accepted and handed over as https.
        QTest::newRow("upper-case scheme")
            << "HTTPS://example.com/" << false << true << true << "https://example.com/" << true;
        // In this row and the other refused ones the recorder is set to accept and open the link,
        // so the false result comes from the address itself.
        QTest::newRow("file refused") << "file:///etc/passwd" << false << true << true << QString() << false;
        QTest::newRow("javascript refused")
            << "javascript:alert(1)" << false << true << true << QString() << false;
        QTest::newRow("custom scheme refused")
            << "zvgoto://bill" << false << true << true << QString() << false;
        QTest::newRow("no scheme refused") << "example.com" << false << true << true << QString() << false;
        // The right scheme is not enough; http and https also need a host, and three slashes leave
        // it empty.
        QTest::newRow("https without host refused") << "https:///etc/passwd" << false << true << true << QString()
                                                    << false;
        QTest::newRow("http without host refused") << "http:relative" << false << true << true << QString()
                                                   << false;
        QTest::newRow("empty refused") << "" << false << true << true << QString() << false;
        // Without a handler the link is not handed over; in the next row it is, and the failure to
        // open it is passed back.
        QTest::newRow("system has no handler")
            << "https://example.com/" << false << false << true << QString() << false;
        QTest::newRow("system fails to open")
            << "https://example.com/" << false << true << false << "https://example.com/" << false;
    }
    void mailLinks_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("opens");
        // A mail link may have one address, with a subject and a body if wanted; the rows further
        // down show that other fields refuse the whole link.
        QTest::newRow("plain address") << "mailto:help@example.com" << true;
        QTest::newRow("subject and body") << "mailto:help@example.com?subject=Hi%20there&body=Line%201" << true;
        QTest::newRow("subject only, any case") << "mailto:help@example.com?Subject=Hi" << true;
        QTest::newRow("non-ascii domain") << "mailto:help@例子.中国?subject=帮助" << true;
        QTest::newRow("attach") << "mailto:a@b?attach=/etc/passwd" << false;
        QTest::newRow("attach beside subject") << "mailto:a@b?subject=x&attach=/etc/passwd" << false;
        QTest::newRow("attachment") << "mailto:a@b?attachment=file:///etc/passwd" << false;
        QTest::newRow("cc") << "mailto:a@b?cc=c@d" << false;
        QTest::newRow("bcc") << "mailto:a@b?bcc=c@d" << false;
        QTest::newRow("to field") << "mailto:a@b?to=c@d" << false;
        QTest::newRow("subject twice") << "mailto:a@b?subject=x&subject=y" << false;
        // %3F is an encoded question mark: what follows it belongs to the address as written, but
        // would become a query once decoded.
        QTest::newRow("encoded query in the address") << "mailto:a@b%3Fattach%3D%2Fetc%2Fpasswd" << false;
        QTest::newRow("two addresses") << "mailto:a@b,c@d" << false;
        QTest::newRow("no address") << "mailto:" << false;
        QTest::newRow("no address, with subject") << "mailto:?subject=x" << false;
        QTest::newRow("no at sign") << "mailto:help" << false;
        QTest::newRow("fragment") << "mailto:a@b#x" << false;
    }
    void mailLinks()
    {
        QFETCH(QString, url);
        QFETCH(bool, opens);
        test::RecordingUrlOpener opener;
        QCOMPARE(zv::openUrl(url, false), opens);
        QCOMPARE(opener.opened.size(), opens ? 1 : 0);
        // Asked directly, the check on the address must give the same answer as the attempt to
        // open it.
        QCOMPARE(UrlOpener::mayOpen(QUrl(url)), opens);
    }

    void openUrl()
    {
        QFETCH(QString, url);
        QFETCH(bool, beauty);
        QFETCH(bool, canOpen);
        QFETCH(bool, opens);
        QFETCH(QString, handedOver);
        QFETCH(bool, expected);
        test::RecordingUrlOpener opener;
        opener.canOpenAnswer = canOpen;
        opener.openAnswer = opens;
        test::ToastRecorder toasts;
        QCOMPARE(zv::openUrl(url, beauty), expected);
        if (handedOver.isEmpty())
            QCOMPARE(opener.opened.size(), 0);
        else
            QCOMPARE(opener.opened, QList<QUrl>{QUrl(handedOver)});
        // Even a refused or failed link shows no toast; the caller learns of it by the return
        // value.
        QCOMPARE(toasts.messages.size(), 0);
    }
};

ZV_TEST_MAIN(TestSharedFunctions)
#include "tst_shared_functions.moc"
