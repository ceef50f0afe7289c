/*
 * Checks that StatementCache lends out prepared statements, takes them back and reuses them, with
 * the same results whether they run straight on SQLite or through QtSql. A global data column runs
 * the whole set of tests once for each way. A test typically runs a text with values, steps
 * through the rows of the lease, lets the lease go and then looks at the cache or runs the text
 * again. A lease gives its statement back when it is destroyed, so the inner blocks are part of
 * the tests and must not be flattened.
 */
#include "db/sqlite_handle.h"
#include "db/statement_cache.h"
#include "db/table_access.h"
#include "support/temp_database.h"
#include "support/test_main.h"

#include <QRegularExpression>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTest>

#include <memory>

#include <sqlite3.h>

using namespace zv;
using zv::test::SqlFile;
using zv::test::TempDatabase;

namespace {

// The condition matches several rows, so a reading can be left halfway, and the order by id makes
// the lists comparable. With the three bills from init(), a value of 2 gives 2 and 3.
const QString kById = QStringLiteral("SELECT id, remark FROM user_bill WHERE id >= ? ORDER BY id");

/// The remaining first-column values of a statement on a row.
QList<qint64> ids(RowSource& rows)
{
    // The caller must have had a successful next() already. The loop reads before it steps, so the
    // current row is included.
    QList<qint64> out;
    do {
        out << rows.integer(0);
    } while (rows.next());
    return out;
}

/// A cache that runs statements straight or through QtSql, as the test's
/// global data says.
StatementCache makeCache(qsizetype capacity = 64)
{
    // A global row can be fetched from any function of the running test, so the tests need no
    // column of their own for this.
    QFETCH_GLOBAL(bool, direct);
    StatementCache cache(capacity);
    cache.setDirect(direct);
    return cache;
}

} // namespace

class TestStatementCache : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase_data();
    void init();
    // The caches and leases local to a test are destroyed before this runs, so their statements
    // are gone when the connection closes.
    void cleanup() { m_db.reset(); }

    void keptStatementServesAgainWithNewValues();
    void sameTextWhileLeasedGetsItsOwnStatement();
    void leaseLeftMidReadHoldsNoLock();
    void schemaChangeIsSeen_data();
    void schemaChangeIsSeen();
    void leastRecentlyUsedGoesWhenFull();
    void failuresKeepNothing();
    void failedStepIsAnErrorNotTheEnd();
    void valuesBindAndReadAlikeBothWays_data();
    void valuesBindAndReadAlikeBothWays();
    void providerClosesWithStatementsKept();

private:
    std::unique_ptr<TempDatabase> m_db;
};

// Each global row repeats every test, and a test with its own data runs once for each pair of
// global and local row.
void TestStatementCache::initTestCase_data()
{
    QTest::addColumn<bool>("direct");
    QTest::newRow("straight to SQLite") << true;
    QTest::newRow("through QtSql") << false;
}

void TestStatementCache::init()
{
    m_db = std::make_unique<TempDatabase>();
    QSqlQuery q(m_db->db());
    // arg() replaces both places marked %1, so bill 2 gets the remark "r2".
    for (qint64 id : {1, 2, 3})
        QVERIFY(q.exec(
            QStringLiteral("INSERT INTO user_bill (id, userid, money, remark) VALUES (%1, 'u1', 1, 'r%1')")
                .arg(id)));
}

void TestStatementCache::keptStatementServesAgainWithNewValues()
{
    QFETCH_GLOBAL(bool, direct);
    StatementCache cache = makeCache();
    {
        DbResult<StatementCache::Lease> first = cache.run(m_db->db(), kById, {2});
        QVERIFY2(first.ok(), qPrintable(first.error()));
        // The system's driver shares this program's SQLite: the straight
        // way must be taken whenever it is allowed.
        QCOMPARE(cache.ranDirect(), direct);
        QVERIFY(first.value().rows().next());
        QCOMPARE(ids(first.value().rows()), (QList<qint64>{2, 3}));
        // A lent statement does not count towards the size. It is counted once the block ends and
        // the lease gives it back.
        QCOMPARE(cache.size(), 0);
    }
    QCOMPARE(cache.size(), 1);
    // The kept statement is taken out again, which brings the size back to 0. The new value must
    // replace the old one and the reading must start over: 1 gives all three ids, where the first
    // run gave 2 and 3.
    DbResult<StatementCache::Lease> again = cache.run(m_db->db(), kById, {1});
    QVERIFY(again.ok());
    QCOMPARE(cache.size(), 0);
    QVERIFY(again.value().rows().next());
    QCOMPARE(ids(again.value().rows()), (QList<qint64>{1, 2, 3}));
}

void TestStatementCache::sameTextWhileLeasedGetsItsOwnStatement()
{
    StatementCache cache = makeCache();
    DbResult<StatementCache::Lease> outer = cache.run(m_db->db(), kById, {1});
    QVERIFY(outer.ok() && outer.value().rows().next());
    {
        // A reading inside a reading of the same text must not disturb it.
        DbResult<StatementCache::Lease> inner = cache.run(m_db->db(), kById, {3});
        QVERIFY(inner.ok() && inner.value().rows().next());
        QCOMPARE(ids(inner.value().rows()), QList<qint64>{3});
    }
    // The outer reading still stands on its first row, so it must yield 1, 2, 3 although the same
    // text was run with 3 in between.
    QCOMPARE(ids(outer.value().rows()), (QList<qint64>{1, 2, 3}));
}

void TestStatementCache::leaseLeftMidReadHoldsNoLock()
{
    StatementCache cache = makeCache();
    {
        DbResult<StatementCache::Lease> lease = cache.run(m_db->db(), kById, {1});
        // One of three rows is read, so the lease ends with the statement still in the middle of
        // its result.
        QVERIFY(lease.ok() && lease.value().rows().next());
    }
    QCOMPARE(cache.size(), 1);
    // A statement left on a row would keep the file's shared lock and stop
    // every writer; the kept one is finished.
    SqlFile other(m_db->dataFile());
    // Without a waiting time a blocked write fails at once instead of hanging the test. exec
    // returns the error text, so an empty string means success.
    QCOMPARE(other.exec(QStringLiteral("PRAGMA busy_timeout = 0")), QString());
    QCOMPARE(other.exec(QStringLiteral("DELETE FROM user_bill WHERE id = 3")), QString());
    DbResult<StatementCache::Lease> again = cache.run(m_db->db(), kById, {1});
    QVERIFY(again.ok() && again.value().rows().next());
    // The reused statement sees the deletion made by the other connection; a result held over from
    // the first run would still contain 3.
    QCOMPARE(ids(again.value().rows()), (QList<qint64>{1, 2}));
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
    StatementCache cache = makeCache();
    // SQLite expands the star when it prepares the statement, so one compiled before the change
    // does not know the new column until it is prepared again.
    const QString all = QStringLiteral("SELECT * FROM user_bill WHERE id = ?");
    {
        DbResult<StatementCache::Lease> lease = cache.run(m_db->db(), all, {1});
        QVERIFY(lease.ok() && lease.value().rows().next());
    }
    const QString alter = QStringLiteral("ALTER TABLE user_bill ADD COLUMN later TEXT DEFAULT 'x'");
    if (elsewhere) {
        // The second connection lasts just for this block and is gone before the cache runs again.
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
        RowSource& rows = lease.value().rows();
        QVERIFY(rows.next());
        // The names are read after the first step and the columns are looked up by name, so stale
        // names would show as a wrong count or a wrong text. The count of 24 includes the added
        // column.
        const QStringList names = rows.columnNames();
        QCOMPARE(names.size(), 24);
        QCOMPARE(rows.text(names.indexOf(QStringLiteral("later"))), QStringLiteral("x"));
        QCOMPARE(rows.text(names.indexOf(QStringLiteral("remark"))), QStringLiteral("r1"));
    }
}

void TestStatementCache::leastRecentlyUsedGoesWhenFull()
{
    StatementCache cache = makeCache(2);
    // The lease ends with the lambda, so each statement is back in the cache before the next text
    // is run.
    const auto use = [&](const QString& sql) {
        DbResult<StatementCache::Lease> lease = cache.run(m_db->db(), sql, {});
        QVERIFY2(lease.ok(), qPrintable(lease.error()));
    };
    use(QStringLiteral("SELECT 1"));
    use(QStringLiteral("SELECT 2"));
    use(QStringLiteral("SELECT 1"));
    use(QStringLiteral("SELECT 3"));
    // Four runs use three different texts. The second "SELECT 1" adds no entry, and "SELECT 3"
    // exceeds the capacity of 2, so one entry has to go.
    QCOMPARE(cache.size(), 2);
    cache.clear();
    QCOMPARE(cache.size(), 0);
}

void TestStatementCache::failuresKeepNothing()
{
    StatementCache cache = makeCache();
    const DbResult<StatementCache::Lease> bad =
        cache.run(m_db->db(), QStringLiteral("SELECT nope FROM user_bill"), {});
    QVERIFY(!bad.ok());
    // The error quotes the statement, so a failure can be traced to its SQL.
    QVERIFY(bad.error().contains(QStringLiteral("SELECT nope")));
    // Too few values for the marks: the statement is prepared but cannot run.
    const DbResult<StatementCache::Lease> unbound = cache.run(m_db->db(), kById, {});
    // SQLite itself treats an unbound mark as NULL, and "id >= NULL" matches nothing. Without this
    // error a forgotten value would look like an empty table.
    QVERIFY(!unbound.ok());
    QCOMPARE(cache.size(), 0);
}

void TestStatementCache::failedStepIsAnErrorNotTheEnd()
{
    // The second row overflows while it is computed: the reading must fail,
    // not end after one row as if the list were complete.
    const QString sql = QStringLiteral("SELECT id, CASE WHEN id = 2 THEN abs(-9223372036854775807 - 1) ELSE id END "
                                       "FROM user_bill WHERE id >= ? ORDER BY id");
    // The lowest 64-bit integer has no positive counterpart, so abs() fails on it. It is written
    // as a subtraction because 9223372036854775808 does not fit an integer and SQLite would read
    // it as a real number.
    StatementCache cache = makeCache();
    {
        DbResult<StatementCache::Lease> lease = cache.run(m_db->db(), sql, {1});
        // run() itself succeeds, since the error arises only when the second row is computed. It
        // has to come out of readRows.
        QVERIFY2(lease.ok(), qPrintable(lease.error()));
        const DbResult<QList<QVariantMap>> rows = TableAccess::readRows(lease.value().rows());
        QVERIFY(!rows.ok());
        QVERIFY2(rows.error().contains(QStringLiteral("overflow")), qPrintable(rows.error()));
    }
    // Kept after the failure, the statement reads cleanly from the third row.
    DbResult<StatementCache::Lease> again = cache.run(m_db->db(), sql, {3});
    QVERIFY(again.ok());
    const DbResult<QList<QVariantMap>> rows = TableAccess::readRows(again.value().rows());
    QVERIFY2(rows.ok(), qPrintable(rows.error()));
    QCOMPARE(rows.value().size(), 1);
}

void TestStatementCache::valuesBindAndReadAlikeBothWays_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("storedAs");
    QTest::addColumn<QVariant>("readBack");
    // The number is above 2^53, so a detour through a double would change its last digits.
    const qint64 big = 1710000000000123457;
    QTest::newRow("invalid") << QVariant() << "null" << QVariant::fromValue(nullptr);
    // A null QString is stored as NULL, while the empty but non-null one in the next row stays a
    // text. The two must not be merged.
    QTest::newRow("null text") << QVariant(QString()) << "null" << QVariant::fromValue(nullptr);
    QTest::newRow("empty text") << QVariant(QStringLiteral("")) << "text" << QVariant(QStringLiteral(""));
    QTest::newRow("text") << QVariant(QStringLiteral("Caf\u00e9 \u5348\u9910")) << "text"
                          << QVariant(QStringLiteral("Caf\u00e9 \u5348\u9910"));
    // SQLite has no boolean type, so true comes back as the integer 1.
    QTest::newRow("true") << QVariant(true) << "integer" << QVariant(qlonglong(1));
    QTest::newRow("int") << QVariant(-7) << "integer" << QVariant(qlonglong(-7));
    QTest::newRow("19-digit id") << QVariant(big) << "integer" << QVariant(qlonglong(big));
    QTest::newRow("double") << QVariant(0.1) << "real" << QVariant(0.1);
    // The length is given because the zero byte would otherwise end the data after "a".
    QTest::newRow("bytes") << QVariant(QByteArray("a\0b", 3)) << "blob" << QVariant(QByteArray("a\0b", 3));
    QTest::newRow("date and time")
        << QVariant(QDateTime(QDate(2026, 12, 14), QTime(9, 30, 5, 250), Qt::UTC)) << "text"
        << QVariant(QStringLiteral("2026-12-14T09:30:05.250Z"));
}

void TestStatementCache::valuesBindAndReadAlikeBothWays()
{
    QFETCH(QVariant, value);
    QFETCH(QString, storedAs);
    QFETCH(QVariant, readBack);
    StatementCache cache = makeCache();
    // The value is bound twice: once to be read back and once for typeof, which tells how SQLite
    // stored it.
    DbResult<StatementCache::Lease> lease = cache.run(m_db->db(), QStringLiteral("SELECT ? AS v, typeof(?) AS t"), {value, value});
    QVERIFY2(lease.ok(), qPrintable(lease.error()));
    const DbResult<QList<QVariantMap>> rows = TableAccess::readRows(lease.value().rows());
    QVERIFY(rows.ok() && rows.value().size() == 1);
    const QVariantMap row = rows.value().first();
    QCOMPARE(row.value(QStringLiteral("t")).toString(), storedAs);
    const QVariant read = row.value(QStringLiteral("v"));
    // QVariant can compare numbers of different types as equal, for example an int 1 and a
    // qlonglong 1, so the type is checked separately.
    QCOMPARE(read.typeId(), readBack.typeId());
    QCOMPARE(read, readBack);
}

void TestStatementCache::providerClosesWithStatementsKept()
{
    QFETCH_GLOBAL(bool, direct);
    // This test uses the provider's own cache, because closing the provider is what it is about,
    // so the mode is set here and not by makeCache().
    m_db->provider().statements().setDirect(direct);
    QTest::failOnWarning(QRegularExpression(QStringLiteral("still in use")));
    {
        DbResult<StatementCache::Lease> lease = m_db->provider().statements().run(m_db->db(), kById, {1});
        QVERIFY(lease.ok() && lease.value().rows().next());
    }
    QCOMPARE(m_db->provider().statements().size(), 1);
    // A statement left prepared on the handle would make closing it fail.
    sqlite3* const handle = SqliteHandle::of(m_db->db());
    QVERIFY(handle);
    // Makes sure there is a prepared statement on the handle before the clear, so that the walk
    // below has something to tell apart.
    QVERIFY(sqlite3_next_stmt(handle, nullptr));
    m_db->provider().statements().clear();
    // The word index (an FTS5 table) keeps statements of its own on the
    // handle (its content and its data version); closing the handle
    // disconnects the table and finalizes them.
    for (sqlite3_stmt* left = sqlite3_next_stmt(handle, nullptr); left; left = sqlite3_next_stmt(handle, left)) {
        // The text belongs to the statement; QByteArray makes a copy of it.
        const QByteArray sql(sqlite3_sql(left));
        QVERIFY2(sql.contains("'bill_remark_fts_") || sql == "PRAGMA 'main'.data_version", sql.constData());
    }
    // Closes the database within the test, where a warning about it still counts as a failure. The
    // reset in cleanup() then finds a null pointer and does nothing.
    m_db.reset();
}

ZV_TEST_MAIN(TestStatementCache)
#include "tst_statement_cache.moc"
