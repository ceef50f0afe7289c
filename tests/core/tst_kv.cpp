/*
 * Checks the key-value settings store: typed reads and writes, keys kept per user, encrypted
 * strings, and recovery when the settings file is damaged. Values are served from memory and reach
 * settings.json on flush() or close(), together with a .bak copy. On opening, an unreadable file
 * is renamed aside and the copy restored, or the store starts empty if the copy is unusable too.
 * Each test starts in its own new folder, and those about restarts close the store and open the
 * same folder again.
 */
#include "core/core_hooks.h"
#include "core/encrypt.h"
#include "core/kv.h"
#include "core/kv_keys.h"
#include "core/kv_type_error.h"
#include "support/fake_clock.h"
#include "support/test_main.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

using namespace zv;

namespace {

// A file that cannot be opened reads as empty bytes.
QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The file is closed on return, so the bytes are on disk before the store opens it.
void writeAll(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

} // namespace

// Lets the enum be held in a QVariant, as the QTest data column below needs.
Q_DECLARE_METATYPE(zv::KV::Recovery)

class TestKV : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        // The hooks are global, so a user id set by one test must not change the key names in the
        // next.
        CoreHooks::reset();
        KV::initAt(test::TestEnvironment::newFolder("kv"));
    }
    void cleanup() { CoreHooks::reset(); }

    // Only a stored 1 is true; other numbers, such as 2, are false. The default applies only when
    // the key is missing, so a stored 0 or 2 beats a default of true.
    void boolRule_data()
    {
        QTest::addColumn<int>("stored"); // -1: missing
        QTest::addColumn<bool>("def");
        QTest::addColumn<bool>("expected");
        QTest::newRow("2 is false") << 2 << false << false;
        QTest::newRow("1 is true") << 1 << false << true;
        QTest::newRow("missing is false") << -1 << false << false;
        QTest::newRow("missing with default true") << -1 << true << true;
        QTest::newRow("stored 0 beats default true") << 0 << true << false;
        QTest::newRow("stored 2 with default true") << 2 << true << false;
    }
    void boolRule()
    {
        QFETCH(int, stored);
        QFETCH(bool, def);
        QFETCH(bool, expected);
        if (stored >= 0)
            KV::saveSysInt("flag", stored);
        QCOMPARE(KV::getSysBool("flag", def), expected);
        // With the hooks reset there is no user id, so the per-user read finds the same plain key.
        QCOMPARE(KV::getUserBool("flag", def), expected);
    }

    void perUserKeys()
    {
        CoreHooks::userId = [] { return QStringLiteral("u1"); };
        KV::saveUserInt("securityProtect", 2);
        // The user id and an underscore go in front of the name; the plain name stays unused.
        QVERIFY(KV::containsKey("u1_securityProtect"));
        QVERIFY(!KV::containsKey("securityProtect"));
        QCOMPARE(KV::getUserInt("securityProtect"), 2);

        CoreHooks::userId = [] { return QString(); };
        // Without a user the plain key is read, which was never written. The value 2 saved for u1
        // does not show through, so the default is returned.
        QCOMPARE(KV::getUserInt("securityProtect", -5), -5);
        KV::saveUserInt("securityProtect", 1);
        QVERIFY(KV::containsKey("securityProtect"));
        QCOMPARE(KV::getSysInt("securityProtect"), 1);
    }

    void missingValueRemovesKey()
    {
        KV::saveSysString("a", QStringLiteral("x"));
        QVERIFY(KV::containsKey("a"));
        // Saving "no value" deletes the key instead of storing an empty text.
        KV::saveSysString("a", std::nullopt);
        QVERIFY(!KV::containsKey("a"));
        CoreHooks::userId = [] { return QStringLiteral("u9"); };
        KV::saveUserString("b", QStringLiteral("y"));
        QVERIFY(KV::containsKey("u9_b"));
        KV::saveUserString("b", std::nullopt);
        QVERIFY(!KV::containsKey("u9_b"));
    }

    void kindsSurviveRestart()
    {
        const QString folder = KV::folder();
        KV::saveSysString("text", QStringLiteral("中文 & text"));
        // Too large for a double to hold exactly: at this size doubles are 256 apart, and it would
        // come back as 1710000000000123392. Integers therefore have to keep their own kind in the
        // file.
        KV::saveSysInt("big", 1710000000000123456LL);
        KV::saveSysDouble("ratio", 0.1);
        KV::saveSysBool("on", true);
        // No flush() is called here, so closing has to write the pending values itself.
        KV::close();
        KV::initAt(folder);
        QCOMPARE(KV::getSysString("text"), QStringLiteral("中文 & text"));
        QCOMPARE(KV::getSysInt("big"), 1710000000000123456LL);
        QCOMPARE(KV::getSysDouble("ratio").value(), 0.1);
        QCOMPARE(KV::getSysBool("on"), true);
        QVERIFY(!KV::getSysDouble("absent").has_value());
        QCOMPARE(QFileInfo(KV::filePath()).permissions() & (QFileDevice::ReadOther | QFileDevice::ReadGroup),
                 QFileDevice::Permissions());
    }

    void readAfterWriteBeforeFlush()
    {
        KV::saveSysInt("n", 1);
        KV::saveSysInt("n", 2);
        // The later value has to be visible at once, whether or not a write has reached the disk;
        // only the flush() below guarantees the file.
        QCOMPARE(KV::getSysInt("n"), 2);
        QVERIFY(!QFile::exists(KV::filePath()) || KV::getSysInt("n") == 2);
        QVERIFY(KV::flush());
        QVERIFY(QFile::exists(KV::filePath()));
    }

    void wrongKindIsAnError()
    {
        KV::saveSysString("week", QStringLiteral("1"));
        QVERIFY_THROWS_EXCEPTION(KvTypeError, KV::getSysInt("week"));
        KV::saveSysInt("n", 3);
        QVERIFY_THROWS_EXCEPTION(KvTypeError, KV::getSysString("n"));
        // Even an integer is not widened to a double: a key has to be read as the kind it was
        // written with.
        QVERIFY_THROWS_EXCEPTION(KvTypeError, KV::getSysDouble("n"));
    }

    void encryptedStrings()
    {
        KV::saveSysString("secret", QStringLiteral("token-123"), true);
        // Reading without the flag returns the stored cipher text as it is, not an error.
        const QString stored = KV::getSysString("secret");
        QVERIFY(!stored.contains("token"));
        QCOMPARE(KV::getSysString("secret", true), QStringLiteral("token-123"));
    }

    void everyWriteKeepsAGoodCopy()
    {
        QVERIFY(!QFile::exists(KV::backupPath()));
        KV::saveSysString("theme_id", QStringLiteral("dblack"));
        QVERIFY(KV::flush());
        // The copy matches the file after each flush, so it already holds the newest values and
        // not those of the write before.
        QCOMPARE(readAll(KV::backupPath()), readAll(KV::filePath()));
        KV::saveSysInt("n", 2);
        QVERIFY(KV::flush());
        QCOMPARE(readAll(KV::backupPath()), readAll(KV::filePath()));
        QCOMPARE(QFileInfo(KV::backupPath()).permissions() & (QFileDevice::ReadOther | QFileDevice::ReadGroup),
                 QFileDevice::Permissions());
        QCOMPARE(KV::recovery(), KV::Recovery::None);
    }

    void unreadableSettingsFile_data()
    {
        QTest::addColumn<QByteArray>("damage"); // how the settings file is spoilt
        QTest::addColumn<QString>("copy");      // the last good copy: "good", "none", "spoilt"
        QTest::addColumn<KV::Recovery>("recovery");
        QTest::newRow("a stray byte appended") << QByteArray("append") << "good" << KV::Recovery::Restored;
        QTest::newRow("cut in half") << QByteArray("half") << "good" << KV::Recovery::Restored;
        QTest::newRow("empty") << QByteArray("empty") << "good" << KV::Recovery::Restored;
        // This is valid JSON but a list instead of an object, so parsing alone is not enough to
        // accept a file.
        QTest::newRow("JSON without values") << QByteArray("list") << "good" << KV::Recovery::Restored;
        QTest::newRow("no good copy: reset") << QByteArray("append") << "none" << KV::Recovery::Reset;
        QTest::newRow("good copy spoilt too: reset") << QByteArray("half") << "spoilt" << KV::Recovery::Reset;
    }
    void unreadableSettingsFile()
    {
        QFETCH(QByteArray, damage);
        QFETCH(QString, copy);
        QFETCH(KV::Recovery, recovery);
        // The set-aside name contains the time, so the clock is fixed to make the name
        // predictable.
        test::FakeClock clock(QDateTime(QDate(2026, 3, 4), QTime(5, 6, 7)).toMSecsSinceEpoch());
        const QString folder = KV::folder();
        KV::saveSysString("login_account", QStringLiteral("me@example.com"));
        KV::saveSysInt("u1_securityProtect", 2);
        QVERIFY(KV::flush());
        // Closed before the damage is done, so that the open store cannot write over the spoilt
        // bytes.
        KV::close();

        const QString path = QDir(folder).filePath("settings.json");
        const QByteArray good = readAll(path);
        QByteArray spoilt = good;
        if (damage == "append")
            spoilt.append('x');
        else if (damage == "half")
            spoilt.truncate(good.size() / 2);
        else if (damage == "empty")
            spoilt.clear();
        else
            spoilt = "[1,2]";
        writeAll(path, spoilt);
        if (copy == "none")
            QVERIFY(QFile::remove(path + ".bak"));
        else if (copy == "spoilt")
            writeAll(path + ".bak", good.left(10));

        KV::initAt(folder);
        QCOMPARE(KV::recovery(), recovery);
        // The unreadable file is kept aside byte for byte and never written over.
        const QString aside = path + ".unreadable-20260304-050607";
        QCOMPARE(KV::setAsidePath(), aside);
        QCOMPARE(readAll(aside), spoilt);
        if (recovery == KV::Recovery::Restored) {
            QCOMPARE(KV::getSysString("login_account"), QStringLiteral("me@example.com"));
            QCOMPARE(KV::getSysInt("u1_securityProtect"), 2);
            // Written back at once: the next start reads the settings file again.
            QCOMPARE(readAll(path), good);
        } else {
            QVERIFY(!KV::containsKey("login_account"));
            // After a reset there is nothing to save yet, so no settings file appears until the
            // next write.
            QVERIFY(!QFile::exists(path));
        }
        // A later write goes to settings.json and has to leave the file set aside untouched.
        KV::saveSysDouble("window_last_w", 900);
        QVERIFY(KV::flush());
        QCOMPARE(readAll(aside), spoilt);

        // Told once: the next opening finds a readable file.
        KV::close();
        KV::initAt(folder);
        QCOMPARE(KV::recovery(), KV::Recovery::None);
        QCOMPARE(KV::setAsidePath(), QString());
        QCOMPARE(KV::containsKey("login_account"), recovery == KV::Recovery::Restored);
        // 900 is a whole number but was saved as a double. It has to keep that kind through the
        // file, since reading an integer as a double throws.
        QCOMPARE(KV::getSysDouble("window_last_w"), std::optional<double>(900));
    }

    void secondDamageIsKeptApart()
    {
        test::FakeClock clock(QDateTime(QDate(2026, 3, 4), QTime(5, 6, 7)).toMSecsSinceEpoch());
        const QString folder = KV::folder();
        KV::saveSysInt("n", 1);
        KV::close();
        const QString path = QDir(folder).filePath("settings.json");
        writeAll(path, "first");
        // This opening restores the file from the copy, so the second round of damage again has a
        // good copy to fall back on.
        KV::initAt(folder);
        KV::close();
        writeAll(path, "second");
        KV::initAt(folder);
        QCOMPARE(KV::recovery(), KV::Recovery::Restored);
        QCOMPARE(readAll(path + ".unreadable-20260304-050607"), QByteArray("first"));
        // The clock stands still, so both files would get the same name; the suffix -2 keeps the
        // second from replacing the first.
        QCOMPARE(readAll(path + ".unreadable-20260304-050607-2"), QByteArray("second"));
        QCOMPARE(KV::getSysInt("n"), 1);
    }

    void missingSettingsFileComesBackFromTheCopy()
    {
        const QString folder = KV::folder();
        KV::saveSysInt("n", 7);
        KV::close();
        QVERIFY(QFile::remove(QDir(folder).filePath("settings.json")));
        KV::initAt(folder);
        // A missing file with a copy beside it counts as a loss and is restored, not taken for a
        // first start.
        QCOMPARE(KV::recovery(), KV::Recovery::Restored);
        QCOMPARE(KV::getSysInt("n"), 7);
        QVERIFY(QFile::exists(KV::filePath()));
    }

    void firstStartIsNoRecovery()
    {
        // With neither a file nor a copy there is nothing to recover, so a new user gets no
        // recovery notice. Opening alone does not create the file.
        QCOMPARE(KV::recovery(), KV::Recovery::None);
        QVERIFY(!QFile::exists(KV::filePath()));
        QCOMPARE(KV::setAsidePath(), QString());
    }

    void categoryRefreshKey()
    {
        QCOMPARE(KVKeys::getCategoryRefreshTime(12, 1), QStringLiteral("refresh_cate_12_1"));
        // A negative number keeps its minus sign in the key, so -1 and 1 stay separate entries.
        QCOMPARE(KVKeys::getCategoryRefreshTime(-1, 0), QStringLiteral("refresh_cate_-1_0"));
    }
};

ZV_TEST_MAIN(TestKV)
#include "tst_kv.moc"
