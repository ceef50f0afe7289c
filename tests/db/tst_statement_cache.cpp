#include "db/statement_cache.h"
#include "support/temp_database.h"
#include "support/test_main.h"

#include <QRegularExpression>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTest>

#include <memory>

using namespace zv;
using zv::test::SqlFile;
using zv::test::TempDatabase;

namespace {

const QString kById = QStringLiteral("SELECT id, remark FROM user_bill WHERE id >= ? ORDER BY id");

/// The remaining first-column values of a query.
QList<qint64> ids(QSqlQuery& q)
{
    QList<qint64> out;
    do {
        out << q.value(0).toLongLong();
    } while (q.next());
    return out;
}

} // namespace

class TestStatementCache : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup() { m_db.reset(); }

    void keptStatementServesAgainWithNewValues();
    void sameTextWhileLeasedGetsItsOwnStatement();
    void leaseLeftMidReadHoldsNoLock();
    void schemaChangeIsSeen_data();
    void schemaChangeIsSeen();
    void leastRecentlyUsedGoesWhenFull();
    void failuresKeepNothing();
    void providerClosesWithStatementsKept();

private:
    std::unique_ptr<TempDatabase> m_db;
};

void TestStatementCache::init()
{
    m_db = std::make_unique<TempDatabase>();
    QSqlQuery q(m_db->db());
    for (qint64 id : {1, 2, 3})
        QVERIFY(q.exec(
            QStringLiteral("INSERT INTO user_bill (id, userid, money, remark) VALUES (%1, 'u1', 1, 'r%1')")
                .arg(id)));
}

void TestStatementCache::keptStatementServesAgainWithNewValues()
{
    StatementCache cache;
    {
        DbResult<StatementCache::Lease> first = cache.run(m_db->db(), kById, {2});
        QVERIFY2(first.ok(), qPrintable(first.error()));
        QVERIFY(first.value().query().next());
        QCOMPARE(ids(first.value().query()), (QList<qint64>{2, 3}));
        QCOMPARE(cache.size(), 0);
    }
    QCOMPARE(cache.size(), 1);
    DbResult<StatementCache::Lease> again = cache.run(m_db->db(), kById, {1});
    QVERIFY(again.ok());
    QCOMPARE(cache.size(), 0);
    QVERIFY(again.value().query().next());
    QCOMPARE(ids(again.value().query()), (QList<qint64>{1, 2, 3}));
}

void TestStatementCache::sameTextWhileLeasedGetsItsOwnStatement()
{
    StatementCache cache;
    DbResult<StatementCache::Lease> outer = cache.run(m_db->db(), kById, {1});
    QVERIFY(outer.ok() && outer.value().query().next());
    {
        // A reading inside a reading of the same text must not disturb it.
        DbResult<StatementCache::Lease> inner = cache.run(m_db->db(), kById, {3});
        QVERIFY(inner.ok() && inner.value().query().next());
        QCOMPARE(ids(inner.value().query()), QList<qint64>{3});
    }
    QCOMPARE(ids(outer.value().query()), (QList<qint64>{1, 2, 3}));
}

void TestStatementCache::leaseLeftMidReadHoldsNoLock()
{
    StatementCache cache;
    {
        DbResult<StatementCache::Lease> lease = cache.run(m_db->db(), kById, {1});
        QVERIFY(lease.ok() && lease.value().query().next());
    }
    QCOMPARE(cache.size(), 1);
    // A statement left on a row would keep the file's shared lock and stop
    // every writer; the kept one is finished.
    SqlFile other(m_db->dataFile());
    QCOMPARE(other.exec(QStringLiteral("PRAGMA busy_timeout = 0")), QString());
    QCOMPARE(other.exec(QStringLiteral("DELETE FROM user_bill WHERE id = 3")), QString());
    DbResult<StatementCache::Lease> again = cache.run(m_db->db(), kById, {1});
    QVERIFY(again.ok() && again.value().query().next());
    QCOMPARE(ids(again.value().query()), (QList<qint64>{1, 2}));
}

void TestStatementCache::schemaChangeIsSeen_data()
{
    QTest::addColumn<bool>("elsewhere");
    QTest::newRow("through this connection") << false;
    QTest::newRow("through another connection") << true;
}

void TestStatementCache::schemaChangeIsSeen()
{
    QFETCH(bool, elsewhere);
    StatementCache cache;
    const QString all = QStringLiteral("SELECT * FROM user_bill WHERE id = ?");
    {
        DbResult<StatementCache::Lease> lease = cache.run(m_db->db(), all, {1});
        QVERIFY(lease.ok() && lease.value().query().next());
    }
    const QString alter = QStringLiteral("ALTER TABLE user_bill ADD COLUMN later TEXT DEFAULT 'x'");
    if (elsewhere) {
        SqlFile other(m_db->dataFile());
        QCOMPARE(other.exec(alter), QString());
    } else {
        QSqlQuery q(m_db->db());
        QVERIFY(q.exec(alter));
    }
    // Run twice: the statement prepared after the change serves again.
    for (int round = 0; round < 2; ++round) {
        DbResult<StatementCache::Lease> lease = cache.run(m_db->db(), all, {1});
        QVERIFY2(lease.ok(), qPrintable(lease.error()));
        QSqlQuery& q = lease.value().query();
        QVERIFY(q.next());
        QCOMPARE(q.record().count(), 24);
        QCOMPARE(q.value(QStringLiteral("later")).toString(), QStringLiteral("x"));
        QCOMPARE(q.value(QStringLiteral("remark")).toString(), QStringLiteral("r1"));
    }
}

void TestStatementCache::leastRecentlyUsedGoesWhenFull()
{
    StatementCache cache(2);
    const auto use = [&](const QString& sql) {
        DbResult<StatementCache::Lease> lease = cache.run(m_db->db(), sql, {});
        QVERIFY2(lease.ok(), qPrintable(lease.error()));
    };
    use(QStringLiteral("SELECT 1"));
    use(QStringLiteral("SELECT 2"));
    use(QStringLiteral("SELECT 1"));
    use(QStringLiteral("SELECT 3"));
    QCOMPARE(cache.size(), 2);
    cache.clear();
    QCOMPARE(cache.size(), 0);
}

void TestStatementCache::failuresKeepNothing()
{
    StatementCache cache;
    const DbResult<StatementCache::Lease> bad =
        cache.run(m_db->db(), QStringLiteral("SELECT nope FROM user_bill"), {});
    QVERIFY(!bad.ok());
    QVERIFY(bad.error().contains(QStringLiteral("SELECT nope")));
    // Too few values for the marks: the statement is prepared but cannot run.
    const DbResult<StatementCache::Lease> unbound = cache.run(m_db->db(), kById, {});
    QVERIFY(!unbound.ok());
    QCOMPARE(cache.size(), 0);
}

void TestStatementCache::providerClosesWithStatementsKept()
{
    QTest::failOnWarning(QRegularExpression(QStringLiteral("still in use")));
    {
        DbResult<StatementCache::Lease> lease = m_db->provider().statements().run(m_db->db(), kById, {1});
        QVERIFY(lease.ok() && lease.value().query().next());
    }
    QCOMPARE(m_db->provider().statements().size(), 1);
    m_db.reset();
}

ZV_TEST_MAIN(TestStatementCache)
#include "tst_statement_cache.moc"
