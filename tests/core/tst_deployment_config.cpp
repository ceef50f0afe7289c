/*
 * Checks how deployment settings are read: a JSON file named by an environment variable supplies
 * values, a caller's default covers missing keys, and set() overrides the file. The tests write a
 * small file, point the variable at it and call reset() before reading, because settings and
 * environment are shared by the whole process. The last test reads with the variable unset to pin
 * the built-in values.
 */
#include "core/deployment_config.h"
#include "support/test_main.h"

#include <QDir>
#include <QFile>

using namespace zv;

class TestDeploymentConfig : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void overridesLayerOverDefaults()
    {
        const QString path = test::TestEnvironment::newFolder("deploy") + "/d.json";
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(R"({"a":"from file","n":42})");
        f.close();
        qputenv("ZELVIK_DEPLOYMENT", path.toUtf8());
        // Has to come after the variable is changed and before the first read, so that the values
        // below come from this file.
        DeploymentConfig::reset();
        QCOMPARE(DeploymentConfig::value("a"), QStringLiteral("from file"));
        QCOMPARE(DeploymentConfig::intValue("n"), 42);
        QCOMPARE(DeploymentConfig::value("missing", "def"), QStringLiteral("def"));
        // The file still says "from file" for this key, so reading "test" back shows that set()
        // wins over it.
        DeploymentConfig::set("a", "test");
        QCOMPARE(DeploymentConfig::value("a"), QStringLiteral("test"));
        DeploymentConfig::reset();
        qunsetenv("ZELVIK_DEPLOYMENT");
    }

    // A switch may be written as a JSON boolean, a number or text. Text is matched without regard
    // to case, as "True" shows, while "no" and an absent key both read as false.
    void switches_data()
    {
        QTest::addColumn<QString>("json");
        QTest::addColumn<bool>("value");
        QTest::newRow("true") << R"({"s":true})" << true;
        QTest::newRow("false") << R"({"s":false})" << false;
        QTest::newRow("1") << R"({"s":1})" << true;
        QTest::newRow("0") << R"({"s":0})" << false;
        QTest::newRow("text true") << R"({"s":"True"})" << true;
        QTest::newRow("text no") << R"({"s":"no"})" << false;
        QTest::newRow("missing") << R"({})" << false;
    }
    void switches()
    {
        QFETCH(QString, json);
        QFETCH(bool, value);
        // Kept so that the variable can be put back after the row; the rows would otherwise leave
        // later tests pointing at a temporary file.
        const QByteArray saved = qgetenv("ZELVIK_DEPLOYMENT");
        const QString path = test::TestEnvironment::newFolder("switch") + "/d.json";
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(json.toUtf8());
        // Closing writes out buffered bytes, so the file is complete before the settings are read.
        f.close();
        qputenv("ZELVIK_DEPLOYMENT", path.toUtf8());
        DeploymentConfig::reset();
        QCOMPARE(DeploymentConfig::boolValue("s"), value);
        qputenv("ZELVIK_DEPLOYMENT", saved);
        DeploymentConfig::reset();
    }

    void shippedBuildServesOnlyTheProductOverHttps()
    {
        const QByteArray saved = qgetenv("ZELVIK_DEPLOYMENT");
        // With no deployment file named, the values below can only be the built-in ones.
        qunsetenv("ZELVIK_DEPLOYMENT");
        DeploymentConfig::reset();
        QCOMPARE(DeploymentConfig::boolValue("allow_loopback_http"), false);
        QCOMPARE(DeploymentConfig::value("product_domains"), QStringLiteral("zelvik.com"));
        // The tests run with their own deployment, which lets them reach the loopback server.
        qputenv("ZELVIK_DEPLOYMENT", saved);
        DeploymentConfig::reset();
        // The expected value depends on how the test was entered: true if a deployment file was
        // named at the start, false if the variable was empty.
        QCOMPARE(DeploymentConfig::boolValue("allow_loopback_http"), !saved.isEmpty());
    }
};

ZV_TEST_MAIN(TestDeploymentConfig)
#include "tst_deployment_config.moc"
