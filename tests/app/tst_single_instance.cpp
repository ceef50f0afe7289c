#include "app/single_instance.h"
#include "support/test_main.h"

#include <QDir>
#include <QFile>
#include <QSysInfo>
#include <QSignalSpy>

using namespace zv;
using namespace zv::test;

class TestSingleInstance : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void secondInstanceAsksTheFirstForItsWindow()
    {
        const QString folder = TestEnvironment::newFolder(QStringLiteral("instance"));
        auto first = std::make_unique<SingleInstance>(folder);
        QVERIFY(first->acquire());
        QSignalSpy raised(first.get(), &SingleInstance::raiseRequested);

        SingleInstance second(folder);
        QVERIFY(!second.acquire());
        QSignalSpy asked(&second, &SingleInstance::askFinished);
        second.askToRaise();
        QTRY_COMPARE(asked.count(), 1);
        QCOMPARE(asked.first().first().toBool(), true);
        QTRY_COMPARE(raised.count(), 1);

        // Once the first is gone, the next start is the first again.
        first.reset();
        SingleInstance third(folder);
        QVERIFY(third.acquire());
    }

    void lockOfAProcessThatIsGoneIsTakenOver()
    {
        const QString folder = TestEnvironment::newFolder(QStringLiteral("stale"));
        QFile lock(QDir(folder).filePath(QStringLiteral("instance.lock")));
        QVERIFY(lock.open(QIODevice::WriteOnly));
        // The highest process id Linux hands out is below this.
        lock.write("4194305\nzelvik\n" + QSysInfo::machineHostName().toUtf8() + "\n");
        lock.close();
        SingleInstance instance(folder);
        QVERIFY(instance.acquire());
    }

    void askWithNobodyListeningEnds()
    {
        const QString folder = TestEnvironment::newFolder(QStringLiteral("nobody"));
        SingleInstance lonely(folder);
        QSignalSpy asked(&lonely, &SingleInstance::askFinished);
        lonely.askToRaise();
        QTRY_COMPARE(asked.count(), 1);
        QCOMPARE(asked.first().first().toBool(), false);
    }

    void serverNameStaysWithinASocketPath()
    {
        const QString shortFolder = QStringLiteral("/tmp/z");
        QCOMPARE(SingleInstance::serverName(shortFolder), QStringLiteral("/tmp/z/instance.sock"));
        const QString longFolder = QStringLiteral("/tmp/") + QString(200, QLatin1Char('d'));
        const QString name = SingleInstance::serverName(longFolder);
        QVERIFY(name.startsWith(QStringLiteral("zelvik-")));
        QVERIFY(name.size() < 40);
        QVERIFY(name != SingleInstance::serverName(longFolder + QStringLiteral("x")));
    }
};

ZV_TEST_MAIN(TestSingleInstance)
#include "tst_single_instance.moc"
