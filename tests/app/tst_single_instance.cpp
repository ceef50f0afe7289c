/*
 * Checks that a folder has one running instance at a time and that a later one can ask it to show
 * its window. acquire() decides by a lock file; the loser calls askToRaise(), which ends in
 * askFinished with true if the holder was reached, while the holder emits raiseRequested. Several
 * SingleInstance objects in this process play the separate processes, each test in a folder of its
 * own. The lock may also be tried earlier on another thread and handed over, and the outcome has
 * to be the same.
 */
#include "app/instance_lock_ahead.h"
#include "app/single_instance.h"
#include "support/test_main.h"

#include <QDir>
#include <QLockFile>
#include <QFile>
#include <QSysInfo>
#include <QSignalSpy>

#include <thread>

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
        // Both ends live on this thread, so the polling also runs the event loop that lets the
        // first instance answer.
        QTRY_COMPARE(asked.count(), 1);
        QCOMPARE(asked.first().first().toBool(), true);
        QTRY_COMPARE(raised.count(), 1);

        // Once the first is gone, the next start is the first again.
        first.reset();
        SingleInstance third(folder);
        QVERIFY(third.acquire());
    }

    // Writes a lock file by hand in QLockFile's layout: process id, application name, host name.
    // The host must be this machine's, because the process id is only looked up for locks made on
    // the same host.
    void lockOfAProcessThatIsGoneIsTakenOver()
    {
        const QString folder = TestEnvironment::newFolder(QStringLiteral("stale"));
        QFile lock(QDir(folder).filePath(QStringLiteral("instance.lock")));
        QVERIFY(lock.open(QIODevice::WriteOnly));
        // The highest process id Linux hands out is below this.
        lock.write("4194305\nzelvik\n" + QSysInfo::machineHostName().toUtf8() + "\n");
        // Closing writes the buffered text out; before that, acquire() could find an empty file.
        lock.close();
        SingleInstance instance(folder);
        QVERIFY(instance.acquire());
    }

    void lockTriedAheadDecidesAsAnOwnTry_data()
    {
        QTest::addColumn<bool>("heldByAnother");
        QTest::newRow("free folder") << false;
        QTest::newRow("another instance runs") << true;
    }

    void lockTriedAheadDecidesAsAnOwnTry()
    {
        QFETCH(bool, heldByAnother);
        const QString folder = TestEnvironment::newFolder(QStringLiteral("ahead"));
        std::unique_ptr<SingleInstance> running;
        if (heldByAnother) {
            running = std::make_unique<SingleInstance>(folder);
            QVERIFY(running->acquire());
        }
        // Tried on another thread, as start-up does while the application is made.
        std::unique_ptr<QLockFile> tried = SingleInstance::makeLock(folder);
        // Tries once without waiting. The join comes before isLocked(), so the two threads never
        // use the lock at the same time.
        std::thread([lock = tried.get()] { lock->tryLock(0); }).join();
        QCOMPARE(tried->isLocked(), !heldByAnother);

        auto instance = std::make_unique<SingleInstance>(folder, std::move(tried));
        // The handed-over lock must be used as it is: a second lock on the same folder would fail
        // against the one already held.
        QCOMPARE(instance->acquire(), !heldByAnother);
        // A failed early try still has to leave an instance that can reach the running one.
        if (heldByAnother) {
            QSignalSpy raised(running.get(), &SingleInstance::raiseRequested);
            QSignalSpy asked(instance.get(), &SingleInstance::askFinished);
            instance->askToRaise();
            QTRY_COMPARE(asked.count(), 1);
            QCOMPARE(asked.first().first().toBool(), true);
            QTRY_COMPARE(raised.count(), 1);
            return;
        }
        // It holds the lock and listens like one that took it itself.
        SingleInstance later(folder);
        QVERIFY(!later.acquire());
        QSignalSpy raised(instance.get(), &SingleInstance::raiseRequested);
        later.askToRaise();
        QTRY_COMPARE(raised.count(), 1);
        // Let go with the instance: the next start is the first again.
        instance.reset();
        SingleInstance next(folder);
        QVERIFY(next.acquire());
    }

    void lockAheadPreparesTheFolderAndHandsOverOnce()
    {
        const QString parent = TestEnvironment::newFolder(QStringLiteral("ahead-once"));
        const QString folder = QDir(parent).filePath(QStringLiteral("data"));
        QString prepared;
        // The callback writes to a local of this test and may run on another thread, so `prepared`
        // is read only after take() has returned.
        InstanceLockAhead::start(folder, [&prepared](const QString& f) {
            QDir().mkpath(f);
            prepared = f;
        });
        // A second start in the process starts nothing.
        InstanceLockAhead::start(parent, [](const QString&) { QFAIL("started twice"); });
        // Asked for another folder: nothing, and the lock tried is let go.
        QVERIFY(!InstanceLockAhead::take(parent));
        QCOMPARE(prepared, folder);
        SingleInstance instance(folder);
        QVERIFY(instance.acquire());
        // The one early try was used up by the first take(), even though that asked for a
        // different folder.
        QVERIFY(!InstanceLockAhead::take(folder));
    }

    void askWithNobodyListeningEnds()
    {
        const QString folder = TestEnvironment::newFolder(QStringLiteral("nobody"));
        SingleInstance lonely(folder);
        QSignalSpy asked(&lonely, &SingleInstance::askFinished);
        // Asked without acquire(), so nobody listens in this folder. The request has to end with
        // false instead of staying open.
        lonely.askToRaise();
        QTRY_COMPARE(asked.count(), 1);
        QCOMPARE(asked.first().first().toBool(), false);
    }

    // A Unix socket path holds about 100 bytes. The short folder keeps its socket inside; the long
    // one, 205 characters, gets a short name instead, which still has to differ from that of a
    // folder one character longer.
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
