#include "core/core_hooks.h"
#include "core/encrypt.h"
#include "core/kv.h"
#include "core/kv_keys.h"
#include "core/kv_type_error.h"
#include "support/test_main.h"

#include <QFile>
#include <QFileInfo>

using namespace zv;

class TestKV : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        CoreHooks::reset();
        KV::initAt(test::TestEnvironment::newFolder("kv"));
    }
    void cleanup() { CoreHooks::reset(); }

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
        QCOMPARE(KV::getUserBool("flag", def), expected);
    }

    void perUserKeys()
    {
        CoreHooks::userId = [] { return QStringLiteral("u1"); };
        KV::saveUserInt("securityProtect", 2);
        QVERIFY(KV::containsKey("u1_securityProtect"));
        QVERIFY(!KV::containsKey("securityProtect"));
        QCOMPARE(KV::getUserInt("securityProtect"), 2);

        CoreHooks::userId = [] { return QString(); };
        QCOMPARE(KV::getUserInt("securityProtect", -5), -5);
        KV::saveUserInt("securityProtect", 1);
        QVERIFY(KV::containsKey("securityProtect"));
        QCOMPARE(KV::getSysInt("securityProtect"), 1);
    }

    void missingValueRemovesKey()
    {
        KV::saveSysString("a", QStringLiteral("x"));
        QVERIFY(KV::containsKey("a"));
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
        KV::saveSysInt("big", 1710000000000123456LL);
        KV::saveSysDouble("ratio", 0.1);
        KV::saveSysBool("on", true);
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
        QVERIFY_THROWS_EXCEPTION(KvTypeError, KV::getSysDouble("n"));
    }

    void encryptedStrings()
    {
        KV::saveSysString("secret", QStringLiteral("token-123"), true);
        const QString stored = KV::getSysString("secret");
        QVERIFY(!stored.contains("token"));
        QCOMPARE(KV::getSysString("secret", true), QStringLiteral("token-123"));
    }

    void categoryRefreshKey()
    {
        QCOMPARE(KVKeys::getCategoryRefreshTime(12, 1), QStringLiteral("refresh_cate_12_1"));
        QCOMPARE(KVKeys::getCategoryRefreshTime(-1, 0), QStringLiteral("refresh_cate_-1_0"));
    }
};

ZV_TEST_MAIN(TestKV)
#include "tst_kv.moc"
