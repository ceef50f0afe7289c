// The service's store on a real SQLite file: commits left for a later sync
// reach the disk no later than the next commit that answers someone,
// whether that commit writes anything itself or not.

#include "server/server_store.h"
#include "support/test_environment.h"
#include "support/test_main.h"

#include <QFile>
#include <QTest>

using namespace zv::server;
using zv::test::TestEnvironment;

class TestServerStore : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void laterCommitsReachTheFileWithTheNextAnswer_data();
    void laterCommitsReachTheFileWithTheNextAnswer();
};

void TestServerStore::laterCommitsReachTheFileWithTheNextAnswer_data()
{
    QTest::addColumn<bool>("answerWrites");
    QTest::addColumn<int>("records");
    QTest::newRow("the answering commit writes a record") << true << 11;
    // A read answers too: its commit writes no log and so syncs nothing by itself.
    QTest::newRow("the answering commit only reads") << false << 10;
}

void TestServerStore::laterCommitsReachTheFileWithTheNextAnswer()
{
    QFETCH(bool, answerWrites);
    QFETCH(int, records);
    const QString folder = TestEnvironment::newFolder(QStringLiteral("store"));
    ServerStore store;
    QVERIFY(store.open(folder + QStringLiteral("/s.db")));
    for (int i = 0; i < 10; ++i) {
        QVERIFY2(store.begin(ServerStore::Sync::Later), qPrintable(store.error()));
        QVERIFY(store.put(QStringLiteral("bill"), QStringLiteral("u1"), QString::number(i),
                          QJsonObject{{QStringLiteral("n"), i}}));
        QVERIFY2(store.commit(), qPrintable(store.error()));
        QVERIFY(store.syncPending());
    }
    // The later commits are read back at once, as any other.
    QCOMPARE(store.get(QStringLiteral("bill"), QStringLiteral("u1"), QStringLiteral("9")).value("n").toInt(), 9);

    QVERIFY(store.begin());
    if (answerWrites)
        QVERIFY(store.put(QStringLiteral("bill"), QStringLiteral("u1"), QStringLiteral("last"), QJsonObject{}));
    else
        QVERIFY(!store.get(QStringLiteral("bill"), QStringLiteral("u1"), QStringLiteral("0")).isEmpty());
    QVERIFY2(store.commit(), qPrintable(store.error()));
    QVERIFY(!store.syncPending());

    // The file alone, without its write-ahead log, holds every commit: they
    // were folded into it, and a fold syncs the log and the file.
    QVERIFY(QFile::copy(folder + QStringLiteral("/s.db"), folder + QStringLiteral("/copy.db")));
    ServerStore copy;
    QVERIFY(copy.open(folder + QStringLiteral("/copy.db")));
    QCOMPARE(copy.rows(QStringLiteral("bill")).size(), records);
}

ZV_TEST_MAIN(TestServerStore)
#include "tst_server_store.moc"
