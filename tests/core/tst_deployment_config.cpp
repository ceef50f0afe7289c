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
        DeploymentConfig::reset();
        QCOMPARE(DeploymentConfig::value("a"), QStringLiteral("from file"));
        QCOMPARE(DeploymentConfig::intValue("n"), 42);
        QCOMPARE(DeploymentConfig::value("missing", "def"), QStringLiteral("def"));
        DeploymentConfig::set("a", "test");
        QCOMPARE(DeploymentConfig::value("a"), QStringLiteral("test"));
        DeploymentConfig::reset();
        qunsetenv("ZELVIK_DEPLOYMENT");
    }
};

ZV_TEST_MAIN(TestDeploymentConfig)
#include "tst_deployment_config.moc"
