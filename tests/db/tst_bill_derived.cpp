// The tables derived from the bills: the triggers mark every write the
// statistics read, the counts after any mix of writes equal a count of
// everything from scratch, the word index holds every long remark, a file
// of an earlier build gets them built in steps with progress, and a process
// killed while writing or building leaves them consistent.
#include "core/core_hooks.h"
#include "core/user_api_configs.h"
#include "db/bill_bulk_deletion.h"
#include "db/bill_dao.h"
#include "db/bill_derived_schema.h"
#include "db/bill_derived_upkeep.h"
#include "db/bill_stat_build.h"
#include "db/bill_stat_dao.h"
#include "db/db_provider.h"
#include "db/derived_step.h"
#include "db/stat_set_blob.h"
#include "support/bill_builder.h"
#include "support/random_bill_book.h"
#include "support/temp_database.h"
#include "support/test_main.h"
#include "support/zone_guard.h"

#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTest>

#include <ctime>

using namespace zv;
using zv::test::RandomBillBook;
using zv::test::SqlFile;
using zv::test::TempDatabase;

namespace {

const char* const kChildFolder = "ZV_DERIVED_CHILD_FOLDER";
const char* const kChildSeed = "ZV_DERIVED_CHILD_SEED";

/// Every row of a table as text, in key order.
QStringList dump(const QSqlDatabase& db, const QString& sql)
{
    QStringList rows;
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.exec(sql))
        return {QStringLiteral("error: ") + q.lastError().text()};
    // record() copies every value of the row: taken once, not per column.
    const int columns = q.record().count();
    while (q.next()) {
        QStringList values;
        for (int i = 0; i < columns; ++i) {
            // The kept figures are bytes: compared as such, not as text.
            const QVariant v = q.value(i);
            values << (v.typeId() == QMetaType::QByteArray ? QString::fromLatin1(v.toByteArray().toHex())
                                                           : v.toString());
        }
        rows << values.join(QLatin1Char('|'));
    }
    return rows;
}

/// The kept statistics and sub-bill links.
QStringList statTables(const QSqlDatabase& db)
{
    return dump(db, QStringLiteral(
                        "SELECT * FROM bill_stat_month ORDER BY bookid, month, userid, cateid, type")) +
           dump(db, QStringLiteral("SELECT * FROM bill_stat_day ORDER BY bookid, day, userid")) +
           dump(db, QStringLiteral("SELECT * FROM bill_stat_dep ORDER BY sub_id, bookid, ptime")) +
           dump(db, QStringLiteral("SELECT * FROM bill_stat_account ORDER BY bookid, month, assetid, userid"));
}

qint64 scalar(const QSqlDatabase& db, const QString& sql)
{
    QSqlQuery q(db);
    return q.exec(sql) && q.next() ? q.value(0).toLongLong() : -1;
}

/// The marked (book, UTC day) pairs.
QStringList marks(const QSqlDatabase& db)
{
    return dump(db, QStringLiteral("SELECT bookid, day FROM bill_stat_dirty ORDER BY bookid, day"));
}

QString mark(qint64 book, qint64 time)
{
    return QStringLiteral("%1|%2").arg(book).arg(time / 86400);
}

/// Makes the file look like one of a build without the derived tables.
void dropDerived(const QSqlDatabase& db)
{
    QSqlQuery q(db);
    for (const QString& trigger : {QStringLiteral("bill_derived_bi"), QStringLiteral("bill_derived_ai"),
                                   QStringLiteral("bill_derived_ad"), QStringLiteral("bill_derived_au"),
                                   QStringLiteral("bill_derived_au_text")})
        QVERIFY(q.exec(QStringLiteral("DROP TRIGGER IF EXISTS ") + trigger));
    for (const QString& table : BillDerivedSchema::tableNames())
        QVERIFY2(q.exec(QStringLiteral("DROP TABLE IF EXISTS ") + table), qPrintable(q.lastError().text()));
}

Bill plainBill(qint64 id, qint64 book, qint64 time, double money = 10)
{
    Bill b;
    b.id = id;
    b.userid = QStringLiteral("u1");
    b.bookId = book;
    b.time = time;
    b.money = money;
    b.status = Bill::kStatusSynced;
    return b;
}

} // namespace

class TestBillDerived : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<TempDatabase> m_db;

    /// What a count of every bill from scratch gives, the tables left as
    /// they were.
    QStringList countedFromScratch()
    {
        QSqlDatabase db = DBProvider::db().database().value();
        const QStringList kept = statTables(db);
        QSqlQuery q(db);
        q.exec(QStringLiteral("SAVEPOINT scratch"));
        q.exec(QStringLiteral("UPDATE bill_derived_meta SET value = '' WHERE key = 'stat_currency'"));
        const DbResult<void> done = BillDerivedUpkeep().runToEnd();
        const QStringList fresh = statTables(db);
        q.exec(QStringLiteral("ROLLBACK TO scratch"));
        q.exec(QStringLiteral("RELEASE scratch"));
        if (!done)
            return {QStringLiteral("count failed: ") + done.error()};
        if (statTables(db) != kept)
            return {QStringLiteral("the scratch count was not rolled back")};
        return fresh;
    }

    /// What the upkeep of changed months gives when every bill's day is
    /// marked: each month counted on its own from its bills. The tables are
    /// left as they were.
    QStringList countedMonthByMonth()
    {
        QSqlDatabase db = DBProvider::db().database().value();
        const QStringList kept = statTables(db);
        QSqlQuery q(db);
        q.exec(QStringLiteral("SAVEPOINT months"));
        for (const char* table : {"bill_stat_month", "bill_stat_day", "bill_stat_dep"})
            q.exec(QStringLiteral("DELETE FROM ") + QLatin1String(table));
        q.exec(QStringLiteral(
            "INSERT OR IGNORE INTO bill_stat_dirty (bookid, day) SELECT "
            "CAST(coalesce(bookid, -1) AS INTEGER), CAST(coalesce(time, 0) AS INTEGER) / 86400 "
            "FROM user_bill"));
        const bool allMarked = scalar(db, QStringLiteral("SELECT count(*) FROM bill_stat_dirty")) > 0;
        BillDerivedUpkeep upkeep;
        const DbResult<void> done = upkeep.runToEnd();
        const QStringList counted = statTables(db);
        const bool byMonths = upkeep.counted() > 0;
        q.exec(QStringLiteral("ROLLBACK TO months"));
        q.exec(QStringLiteral("RELEASE months"));
        if (!done)
            return {QStringLiteral("count failed: ") + done.error()};
        if (!allMarked || !byMonths)
            return {QStringLiteral("the months were not counted one by one")};
        if (statTables(db) != kept)
            return {QStringLiteral("the month-by-month count was not rolled back")};
        return counted;
    }

    /// The word index holds exactly the remarks of three characters or more.
    void checkWordIndex()
    {
        QSqlDatabase db = DBProvider::db().database().value();
        QCOMPARE(dump(db, QStringLiteral("SELECT rowid, remark FROM bill_remark_fts ORDER BY rowid")),
                 dump(db, QStringLiteral(
                              "SELECT id, remark FROM user_bill WHERE length(remark) >= 3 ORDER BY id")));
        QSqlQuery q(db);
        QVERIFY2(q.exec(QStringLiteral(
                     "INSERT INTO bill_remark_fts (bill_remark_fts) VALUES ('integrity-check')")),
                 qPrintable(q.lastError().text()));
    }

private Q_SLOTS:
    void init()
    {
        m_db = std::make_unique<TempDatabase>(QStringLiteral("derived"));
        QVERIFY(m_db->db().isOpen());
        CoreHooks::userId = [] { return QStringLiteral("u-me"); };
    }
    void cleanup()
    {
        m_db.reset();
        CoreHooks::reset();
    }

    void aNewFileIsCompleteAtOnce()
    {
        QCOMPARE(BillDerivedUpkeep::pending().value(), BillDerivedUpkeep::Work::None);
        QVERIFY(BillStatDao().usable().value());
        QVERIFY(BillDao::remarkIndexReady());
    }

    void writesMarkTheirDays_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<QStringList>("expected");
        const qint64 may = zv::test::localTime(2024, 5, 9);
        const qint64 june = zv::test::localTime(2024, 6, 2);
        QTest::newRow("insert") << "insert" << QStringList{mark(7, june)};
        QTest::newRow("replace moved in time") << "replace" << QStringList{mark(7, may), mark(7, june)};
        QTest::newRow("amount edited") << "money" << QStringList{mark(7, may)};
        QTest::newRow("moved to another book") << "book" << QStringList{mark(7, may), mark(8, may)};
        QTest::newRow("deleted on the device") << "status0" << QStringList{mark(7, may)};
        QTest::newRow("synchronised by the push") << "status1" << QStringList{};
        QTest::newRow("remark edited") << "remark" << QStringList{};
        QTest::newRow("row removed") << "delete" << QStringList{mark(7, may)};
        QTest::newRow("sub-bill edited") << "refund" << QStringList{mark(7, may), mark(7, june)};
    }
    void writesMarkTheirDays()
    {
        QFETCH(QString, change);
        QFETCH(QStringList, expected);
        const qint64 may = zv::test::localTime(2024, 5, 9);
        const qint64 june = zv::test::localTime(2024, 6, 2);
        Bill owner = plainBill(1, 7, may);
        owner.status = Bill::kStatusChanged;
        owner.extra = BillExtra();
        owner.extra->rfds = BillIdAmounts{{2, 4.0}};
        Bill refund = plainBill(2, 7, june, 4);
        refund.type = Bill::kRefund;
        QVERIFY(BillDao().saveAll({owner, refund}).ok());
        QVERIFY(BillDerivedUpkeep().runToEnd().ok());
        QCOMPARE(marks(m_db->db()), QStringList());

        BillDao dao;
        if (change == QLatin1String("insert")) {
            QVERIFY(dao.insertOrReplace(plainBill(3, 7, june)).ok());
        } else if (change == QLatin1String("replace")) {
            owner.time = june;
            QVERIFY(dao.insertOrReplace(owner).ok());
        } else if (change == QLatin1String("money")) {
            QVERIFY(BillDao::updateFields(1, {{QStringLiteral("money"), 11.5}}).ok());
        } else if (change == QLatin1String("book")) {
            QVERIFY(BillDao::updateFields(1, {{QStringLiteral("bookid"), 8}}).ok());
        } else if (change == QLatin1String("status0")) {
            QVERIFY(BillDao::updateFields(1, {{QStringLiteral("status"), Bill::kStatusDeleted}}).ok());
        } else if (change == QLatin1String("status1")) {
            QVERIFY(BillDao::updateFields(1, {{QStringLiteral("status"), Bill::kStatusSynced}}).ok());
        } else if (change == QLatin1String("remark")) {
            QVERIFY(BillDao::updateFields(1, {{QStringLiteral("remark"), QStringLiteral("lunch")}}).ok());
        } else if (change == QLatin1String("delete")) {
            QVERIFY(dao.deleteById(1).ok());
        } else if (change == QLatin1String("refund")) {
            // The refund's own day, and the day of the bill whose figures it changes.
            QVERIFY(BillDao::updateFields(2, {{QStringLiteral("money"), 5.0}}).ok());
        }
        QCOMPARE(marks(m_db->db()), expected);
    }

    /// A page of bills written at once keeps the same bill rows, changed
    /// marks and word index as the same bills written one by one through
    /// the triggers: new rows, rows replaced (moved in time or book, remark
    /// changed or gone, sub-bills whose owners are marked), more rows than
    /// one statement names, and an id named twice.
    void aBulkWriteKeepsWhatTheTriggersKeep_data()
    {
        QTest::addColumn<int>("fresh");
        QTest::addColumn<int>("replaced");
        QTest::addColumn<bool>("twice");
        QTest::newRow("new bills") << 120 << 0 << false;
        QTest::newRow("replaced bills") << 0 << 120 << false;
        QTest::newRow("both, over several statements") << 420 << 120 << false;
        QTest::newRow("an id twice") << 10 << 10 << true;
    }
    void aBulkWriteKeepsWhatTheTriggersKeep()
    {
        QFETCH(int, fresh);
        QFETCH(int, replaced);
        QFETCH(bool, twice);
        RandomBillBook book(61);
        QVERIFY(book.writeCategories());
        QVERIFY(book.writeBills(250));
        QVERIFY(BillDerivedUpkeep().runToEnd().ok());
        QSqlDatabase db = m_db->db();
        QVERIFY(scalar(db, QStringLiteral("SELECT count(*) FROM bill_stat_dep")) > 0);
        QCOMPARE(marks(db), QStringList());

        QList<Bill> page;
        for (int i = 0; i < replaced; ++i) {
            // Every other bill written, sub-bills among them.
            Bill b = book.written().at(i * 2 % book.written().size());
            switch (i % 4) {
            case 0:
                b.time += 40 * 86400;
                break;
            case 1:
                b.bookId = RandomBillBook::kBooks[(i / 4) % 3];
                break;
            case 2:
                b.remark = std::nullopt;
                break;
            default:
                b.remark = QStringLiteral("replaced %1").arg(i);
                break;
            }
            page << b;
        }
        for (int i = 0; i < fresh; ++i) {
            Bill b = book.newBill();
            if (i % 5 == 0)
                b.remark = QStringLiteral("ab");
            page << b;
        }
        if (twice) {
            Bill again = page.first();
            again.time -= 90 * 86400;
            again.remark = QStringLiteral("written twice");
            page << again;
        }
        const auto state = [&db] {
            return marks(db) +
                   dump(db, QStringLiteral("SELECT rowid, remark FROM bill_remark_fts ORDER BY rowid")) +
                   dump(db, QStringLiteral("SELECT * FROM user_bill ORDER BY id")) +
                   dump(db, QStringLiteral("SELECT * FROM bill_derived_meta ORDER BY key"));
        };

        QSqlQuery q(db);
        QVERIFY(q.exec(QStringLiteral("SAVEPOINT one_by_one")));
        for (const Bill& b : std::as_const(page))
            QVERIFY(BillDao().insertOrReplace(b).ok());
        const QStringList oneByOne = state();
        QVERIFY(q.exec(QStringLiteral("ROLLBACK TO one_by_one")));
        QVERIFY(q.exec(QStringLiteral("RELEASE one_by_one")));
        QCOMPARE(marks(db), QStringList());

        QVERIFY(BillDao().saveAll(page).ok());
        const QStringList atOnce = state();
        QVERIFY(oneByOne.size() > page.size());
        QCOMPARE(atOnce, oneByOne);
        checkWordIndex();
        // The flag that held the triggers back is gone: a later single write
        // goes through them again.
        Bill later = book.newBill();
        later.remark = QStringLiteral("written later");
        QVERIFY(BillDao().insertOrReplace(later).ok());
        QVERIFY(marks(db).contains(mark(later.bookId, later.time)));
        checkWordIndex();
    }

    /// A file of the same format whose triggers are of an earlier version
    /// gets them replaced at its next opening, its kept rows counted again,
    /// and a bulk write then indexes each remark once.
    void aFileWithEarlierTriggersGetsThemReplaced()
    {
        RandomBillBook book(62);
        QVERIFY(book.writeCategories());
        QVERIFY(book.writeBills(300));
        QVERIFY(BillDerivedUpkeep().runToEnd().ok());
        QSqlDatabase db = m_db->db();
        const QStringList kept = statTables(db);
        QSqlQuery q(db);
        // The earlier insert triggers knew no bulk write.
        for (const char* trigger : {"bill_derived_bi", "bill_derived_ai"})
            QVERIFY(q.exec(QStringLiteral("DROP TRIGGER ") + QLatin1String(trigger)));
        for (QString sql : BillDerivedSchema::triggerSqls().mid(0, 2)) {
            sql.replace(QRegularExpression(QStringLiteral("WHEN NOT EXISTS \\(.*?\\) BEGIN")),
                        QStringLiteral("BEGIN"));
            QVERIFY2(!sql.contains(QLatin1String("WHEN")), qPrintable(sql));
            QVERIFY2(q.exec(sql), qPrintable(q.lastError().text()));
        }
        QVERIFY(q.exec(QStringLiteral("DELETE FROM bill_derived_meta WHERE key = 'triggers'")));

        DBProvider reopened(m_db->dataFolder(), m_db->documentsFolder());
        DBProvider::setInstance(&reopened);
        const auto restore = qScopeGuard([this] { DBProvider::setInstance(&m_db->provider()); });
        QSqlDatabase again = reopened.database().value();
        QCOMPARE(dump(again, QStringLiteral("SELECT value FROM bill_derived_meta WHERE key = 'triggers'")),
                 QStringList{QString::number(BillDerivedSchema::kTriggers)});
        // Earlier triggers missed a bill moved to another account: the kept
        // rows are counted again (to the same rows), the word index kept.
        QCOMPARE(BillDerivedUpkeep::pending().value(), BillDerivedUpkeep::Work::Build);
        QVERIFY(BillDerivedUpkeep().runToEnd().ok());
        QCOMPARE(statTables(again), kept);
        QCOMPARE(BillDerivedUpkeep::pending().value(), BillDerivedUpkeep::Work::None);
        QList<Bill> page;
        for (int i = 0; i < 50; ++i) {
            Bill b = book.newBill();
            b.remark = QStringLiteral("bulk %1").arg(i);
            page << b;
        }
        QVERIFY(BillDao().saveAll(page).ok());
        checkWordIndex();
    }

    void countsEqualACountFromScratch_data()
    {
        QTest::addColumn<quint32>("seed");
        QTest::newRow("seed 11") << quint32(11);
        QTest::newRow("seed 12") << quint32(12);
    }
    void countsEqualACountFromScratch()
    {
        QFETCH(quint32, seed);
        RandomBillBook book(seed);
        QVERIFY(book.writeCategories());
        QVERIFY(book.writeBills(1200));
        QVERIFY(BillDerivedUpkeep().runToEnd().ok());
        QCOMPARE(statTables(m_db->db()), countedFromScratch());

        // Every way bills are written: one by one, replaced, a pull's page,
        // a deletion in steps and the push's write-back of ids.
        for (int i = 0; i < 80; ++i)
            QVERIFY(book.changeOne());
        QList<Bill> pulled;
        for (int i = 0; i < 30; ++i)
            pulled << book.newBill();
        QVERIFY(BillDao()
                    .savePullResult(pulled, QList<qint64>{book.written().at(3).id, book.written().at(9).id},
                                    std::nullopt)
                    .ok());
        BillBulkDeletion clear(BillDao::clearBookSelection(
            QStringLiteral("u-me"), 502, zv::test::localTime(2023, 2, 1), zv::test::localTime(2023, 9, 1)));
        QVERIFY(clear.runToEnd().ok());
        QVERIFY(BillDao::updateFields(book.written().at(20).id, {{QStringLiteral("id"), 777777}}).ok());

        QVERIFY(BillDerivedUpkeep().runToEnd().ok());
        QCOMPARE(scalar(m_db->db(), QStringLiteral("SELECT count(*) FROM bill_stat_dirty")), 0);
        QCOMPARE(statTables(m_db->db()), countedFromScratch());
        checkWordIndex();
    }

    /// The count from scratch of a whole file gives the rows, to the last
    /// bit of every amount, that counting each month from its bills gives:
    /// every bill type, refunds and reimbursements (some sub-bills deleted,
    /// missing or in another month or book), other currencies, fees, flags,
    /// bills without a book and months cut by the zone's day.
    void theBuildEqualsAMonthByMonthCount_data()
    {
        QTest::addColumn<quint32>("seed");
        QTest::addColumn<QByteArray>("zone");
        QTest::newRow("seed 41, Shanghai") << quint32(41) << QByteArray("Asia/Shanghai");
        QTest::newRow("seed 42, New York") << quint32(42) << QByteArray("America/New_York");
        QTest::newRow("seed 43, Kathmandu") << quint32(43) << QByteArray("Asia/Kathmandu");
    }
    void theBuildEqualsAMonthByMonthCount()
    {
        QFETCH(quint32, seed);
        QFETCH(QByteArray, zone);
        const test::ZoneGuard inZone(zone.constData());
        RandomBillBook book(seed);
        QVERIFY(book.writeCategories());
        QVERIFY(book.writeBills(1500));
        QSqlQuery q(m_db->db());
        QVERIFY(q.exec(QStringLiteral("UPDATE user_bill SET bookid = NULL WHERE id IN "
                                      "(SELECT id FROM user_bill ORDER BY id LIMIT 3)")));
        QVERIFY(q.exec(QStringLiteral("UPDATE bill_derived_meta SET value = '' WHERE key = 'stat_zone'")));
        QCOMPARE(BillDerivedUpkeep::pending().value(), BillDerivedUpkeep::Work::Build);

        BillDerivedUpkeep build;
        QVERIFY(build.runToEnd().ok());
        QCOMPARE(build.counted(), scalar(m_db->db(), QStringLiteral("SELECT count(*) FROM user_bill WHERE "
                                                                    "status != 0 AND bookid IS NOT NULL")));
        QCOMPARE(scalar(m_db->db(), QStringLiteral("SELECT count(*) FROM bill_stat_dirty")), 0);
        QVERIFY(BillStatDao().usable().value());
        const QStringList built = statTables(m_db->db());
        QVERIFY(built.size() > 100);
        QCOMPARE(built, countedMonthByMonth());
    }

    /// The totals read a period's bills in the order of the bill list
    /// (time, pack id, id, newest first) even where many share a second, so
    /// their sums add as the list's do.
    void theTotalsReadTheBillsInTheListOrder()
    {
        RandomBillBook book(44);
        QVERIFY(book.writeCategories());
        QVERIFY(book.writeBills(1500));
        QSqlQuery q(m_db->db());
        // Many bills of one second with every pack id.
        QVERIFY(q.exec(QStringLiteral("UPDATE user_bill SET time = time - time % 3600 WHERE id % 3 = 0")));
        const qint64 from = zv::test::localTime(2022, 1, 1);
        const qint64 to = zv::test::localTime(2025, 2, 1);
        int ties = 0;
        for (const qint64 bookId : {qint64(501), qint64(502), qint64(503)}) {
            const DbResult<QList<Bill>> bills = BillDao().listForTotals(bookId, from, to);
            QVERIFY(bills.ok());
            QStringList read;
            for (const Bill& b : bills.value())
                read << QString::number(b.id);
            QStringList listed;
            q.prepare(
                QStringLiteral("SELECT id, time = lag(time) OVER (ORDER BY time DESC, packid DESC, id DESC) "
                               "FROM user_bill WHERE bookid = ? AND time >= ? AND time <= ? AND status != 0 "
                               "ORDER BY time DESC, packid DESC, id DESC"));
            q.addBindValue(bookId);
            q.addBindValue(from);
            q.addBindValue(to);
            QVERIFY(q.exec());
            while (q.next()) {
                listed << q.value(0).toString();
                ties += q.value(1).toInt();
            }
            QVERIFY(listed.size() > 100);
            QCOMPARE(read, listed);
        }
        QVERIFY2(ties > 100, qPrintable(QString::number(ties)));
    }

    /// While the count from scratch is under way on the worker's connection,
    /// a write of the window's connection (which waits only a moment for a
    /// lock) goes through, and the counts then take it in.
    void aWriteDuringTheBuildGoesThrough()
    {
        RandomBillBook book(45);
        QVERIFY(book.writeCategories());
        QVERIFY(book.writeBills(2500));
        QSqlQuery q(m_db->db());
        QVERIFY(q.exec(QStringLiteral("UPDATE bill_derived_meta SET value = '' WHERE key = 'stat_zone'")));

        DBProvider worker(m_db->dataFolder(), m_db->documentsFolder());
        worker.makeWriter();
        DBProvider::setThreadInstance(&worker);
        auto restore = qScopeGuard([] { DBProvider::setThreadInstance(nullptr); });
        QVERIFY(worker.database().ok());
        const Bill added = plainBill(900001, 502, zv::test::localTime(2022, 3, 10), 12.34);
        DbResult<bool> wrote = DbError{QStringLiteral("no step between others")};
        bool tried = false;
        const DbResult<qint64> built = BillStatBuild::run([&](int percent) {
            if (tried || percent == 0 || percent == 100)
                return;
            tried = true;
            // The window's connection, as the UI thread writes.
            DBProvider::setThreadInstance(nullptr);
            wrote = BillDao().insertOrReplace(added);
            DBProvider::setThreadInstance(&worker);
        });
        QVERIFY2(built.ok(), qPrintable(built.ok() ? QString() : built.error()));
        QVERIFY2(wrote.ok(), qPrintable(wrote.ok() ? QString() : wrote.error()));
        DBProvider::setThreadInstance(nullptr);
        restore.dismiss();

        QCOMPARE(marks(m_db->db()), QStringList{mark(502, added.time)});
        QVERIFY(BillDerivedUpkeep().runToEnd().ok());
        QCOMPARE(BillDerivedUpkeep::pending().value(), BillDerivedUpkeep::Work::None);
        const QStringList kept = statTables(m_db->db());
        QCOMPARE(kept, countedMonthByMonth());
        QCOMPARE(kept, countedFromScratch());
    }

    /// The count keeps the base currency it was made in: one changed while
    /// it runs leaves it to be made again, never taken for one made in the
    /// new currency.
    void aCurrencyChangedDuringTheBuildIsCountedAgain()
    {
        RandomBillBook book(46);
        QVERIFY(book.writeCategories());
        QVERIFY(book.writeBills(2500));
        QSqlQuery q(m_db->db());
        QVERIFY(q.exec(QStringLiteral("UPDATE bill_derived_meta SET value = '' WHERE key = 'stat_zone'")));
        const QString before = BillStatDao::currentCurrency();
        const QString after = before == QLatin1String("USD") ? QStringLiteral("EUR") : QStringLiteral("USD");
        const auto restore = qScopeGuard([&before] { UserApiConfigs::updateBaseCurrency(before); });

        bool changed = false;
        const DbResult<qint64> built = BillStatBuild::run([&](int percent) {
            if (changed || percent == 0 || percent == 100)
                return;
            UserApiConfigs::updateBaseCurrency(after);
            changed = BillStatDao::currentCurrency() == after;
        });
        QVERIFY(built.ok());
        QVERIFY(changed);
        QCOMPARE(dump(m_db->db(),
                      QStringLiteral("SELECT value FROM bill_derived_meta WHERE key = 'stat_currency'")),
                 QStringList{before});
        QVERIFY(!BillStatDao().usable().value());
        QCOMPARE(BillDerivedUpkeep::pending().value(), BillDerivedUpkeep::Work::Build);
    }

    void anEarlierFileIsBuiltInStepsWithProgress()
    {
        RandomBillBook book(21);
        QVERIFY(book.writeCategories());
        QVERIFY(book.writeBills(900));
        dropDerived(m_db->db());
        QVERIFY(!QTest::currentTestFailed());

        // The next opening of the file makes the tables, to be filled.
        DBProvider reopened(m_db->dataFolder(), m_db->documentsFolder());
        DBProvider::setInstance(&reopened);
        QVERIFY(reopened.database().ok());
        QCOMPARE(BillDerivedUpkeep::pending().value(), BillDerivedUpkeep::Work::Build);
        QVERIFY(!BillStatDao().usable().value());
        QVERIFY(!BillDao::remarkIndexReady());

        BillDerivedUpkeep build;
        QVERIFY(build.begin().ok());
        QList<int> progress;
        int steps = 0;
        while (!build.atEnd()) {
            QVERIFY(build.step().ok());
            ++steps;
            progress << build.percent();
        }
        QVERIFY(build.commit().ok());
        // The word index in slices, then the count from scratch in its own steps.
        QVERIFY2(steps >= 2, qPrintable(QString::number(steps)));
        QVERIFY(std::is_sorted(progress.cbegin(), progress.cend()));
        QCOMPARE(progress.last(), 100);
        QCOMPARE(BillDerivedUpkeep::pending().value(), BillDerivedUpkeep::Work::None);
        QVERIFY(BillStatDao().usable().value());
        QVERIFY(BillDao::remarkIndexReady());
        QCOMPARE(statTables(reopened.database().value()), countedFromScratch());
        checkWordIndex();
        DBProvider::setInstance(&m_db->provider());
    }

    /// A file without the word index and without the counts gets both in
    /// the same steps, the index cut beside the counting, and both equal
    /// what each gives on its own. (How many steps the index spans follows
    /// the pace of the reading against the cutting, so only a step doing
    /// both is asked for.)
    void anEarlierFileGetsBothInSharedSteps()
    {
        RandomBillBook book(22);
        QVERIFY(book.writeCategories());
        QVERIFY(book.writeBills(3 * BillDerivedUpkeep::kIndexRows));
        dropDerived(m_db->db());
        QVERIFY(!QTest::currentTestFailed());
        DBProvider reopened(m_db->dataFolder(), m_db->documentsFolder());
        DBProvider::setInstance(&reopened);
        const auto restore = qScopeGuard([this] { DBProvider::setInstance(&m_db->provider()); });
        QSqlDatabase db = reopened.database().value();

        BillDerivedUpkeep build;
        QVERIFY(build.begin().ok());
        int shared = 0;
        while (!build.atEnd()) {
            const QString cursor =
                dump(db, QStringLiteral("SELECT value FROM bill_derived_meta WHERE key = 'fts_fill'"))
                    .value(0);
            const qint64 rows = scalar(db, QStringLiteral("SELECT count(*) FROM bill_stat_month"));
            QVERIFY(build.step().ok());
            const QString movedTo =
                dump(db, QStringLiteral("SELECT value FROM bill_derived_meta WHERE key = 'fts_fill'"))
                    .value(0);
            if (movedTo != cursor &&
                scalar(db, QStringLiteral("SELECT count(*) FROM bill_stat_month")) > rows)
                ++shared;
        }
        QVERIFY2(shared >= 1, qPrintable(QString::number(shared)));
        QCOMPARE(BillDerivedUpkeep::pending().value(), BillDerivedUpkeep::Work::None);
        checkWordIndex();
        const QStringList kept = statTables(db);
        QCOMPARE(kept, countedMonthByMonth());
        QCOMPARE(kept, countedFromScratch());
    }

    /// While a step's months are read beside its connection, the step holds
    /// the write lock (no other write can come between the reading and the
    /// rows written from it), other connections still read, and once the
    /// step is over no lock of the reading is left.
    void aStepHoldsTheWriteLockWhileItsMonthsAreRead()
    {
        RandomBillBook book(23);
        QVERIFY(book.writeCategories());
        QVERIFY(book.writeBills(1500));
        const QString name = QStringLiteral("derived_other");
        const auto drop = qScopeGuard([&name] { QSqlDatabase::removeDatabase(name); });
        {
            QSqlDatabase other = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
            other.setDatabaseName(m_db->provider().openPath());
            QVERIFY(other.open());
            QSqlQuery q(other);
            QVERIFY(q.exec(QStringLiteral("PRAGMA busy_timeout = 0")));
            // A whole write of another connection, never waiting for a lock.
            const auto writes = [&q] {
                const bool wrote =
                    q.exec(QStringLiteral("BEGIN IMMEDIATE")) &&
                    q.exec(QStringLiteral(
                        "UPDATE user_bill SET remark = remark WHERE id = (SELECT min(id) FROM user_bill)")) &&
                    q.exec(QStringLiteral("COMMIT"));
                if (!wrote)
                    q.exec(QStringLiteral("ROLLBACK"));
                return wrote;
            };

            BillStatBuild build(BillStatDao::currentCurrency(), BillStatDao::currentZone());
            QVERIFY(build.begin().ok());
            int during = 0;
            int blocked = 0;
            int read = 0;
            const BillStatBuild::Alongside probe = [&](QSqlDatabase&, qint64) {
                ++during;
                // Not even the write lock's first stage is free.
                const bool reserved = q.exec(QStringLiteral("BEGIN IMMEDIATE"));
                if (reserved)
                    q.exec(QStringLiteral("ROLLBACK"));
                blocked += reserved ? 0 : 1;
                read += q.exec(QStringLiteral("SELECT count(*) FROM user_bill")) && q.next() ? 1 : 0;
                q.finish();
                return DbResult<bool>(false);
            };
            int steps = 0;
            while (!build.atEnd()) {
                QVERIFY(build.step(probe).ok());
                ++steps;
                QVERIFY2(writes(), qPrintable(q.lastError().text()));
            }
            // The last step finds no month left and reads none.
            QVERIFY2(during >= 2 && during >= steps - 1, qPrintable(QString::number(during)));
            QCOMPARE(blocked, during);
            QCOMPARE(read, during);
            other.close();
        }
        QCOMPARE(statTables(m_db->db()), countedMonthByMonth());
    }

    /// A step that changes more pages than the connection's cache holds
    /// keeps them until its commit: another connection still begins to read
    /// meanwhile (a page written out early would take the exclusive lock and
    /// keep every reader out until the commit), and the connection spills
    /// again after the step.
    void aStepKeepsItsPagesUntilItsCommit()
    {
        RandomBillBook book(25);
        QVERIFY(book.writeCategories());
        QVERIFY(book.writeBills(200));
        QSqlDatabase db = m_db->db();
        QSqlQuery tune(db);
        QVERIFY(tune.exec(QStringLiteral("PRAGMA cache_size")) && tune.next());
        const int cacheSize = tune.value(0).toInt();
        tune.finish();
        const auto restoreCache = qScopeGuard([db, cacheSize] {
            QSqlQuery(db).exec(QStringLiteral("PRAGMA cache_size = %1").arg(cacheSize));
        });
        // A cache of a few pages: the step's rows below fill hundreds.
        QVERIFY(tune.exec(QStringLiteral("PRAGMA cache_size = 16")));
        const qint64 bills = scalar(db, QStringLiteral("SELECT count(*) FROM user_bill"));
        const QString name = QStringLiteral("derived_reader");
        const auto drop = qScopeGuard([&name] { QSqlDatabase::removeDatabase(name); });
        {
            QSqlDatabase other = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
            other.setDatabaseName(m_db->provider().openPath());
            QVERIFY(other.open());
            QSqlQuery q(other);
            QVERIFY(q.exec(QStringLiteral("PRAGMA busy_timeout = 0")));
            {
                DerivedStep step;
                QVERIFY(step.begun().ok());
                QSqlQuery fill(step.db());
                QVERIFY2(fill.exec(QStringLiteral(
                             "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 30000) "
                             "INSERT INTO bill_stat_dep (sub_id, bookid, ptime) SELECT i, 1, i FROM n")),
                         qPrintable(fill.lastError().text()));
                QVERIFY2(q.exec(QStringLiteral("SELECT count(*) FROM user_bill")) && q.next(),
                         qPrintable(q.lastError().text()));
                QCOMPARE(q.value(0).toLongLong(), bills);
                q.finish();
                // Not committed: the rows go with the step.
            }
            QVERIFY(q.exec(QStringLiteral("SELECT count(*) FROM bill_stat_dep")) && q.next());
            QCOMPARE(q.value(0).toInt(), 0);
            q.finish();
            other.close();
        }
        QVERIFY(tune.exec(QStringLiteral("PRAGMA cache_spill")) && tune.next());
        QVERIFY(tune.value(0).toInt() != 0);
    }

    /// A count run inside a transaction of the caller's counts the bills
    /// that transaction wrote, which no other connection sees yet.
    void aBuildInsideATransactionCountsItsBills()
    {
        RandomBillBook book(24);
        QVERIFY(book.writeCategories());
        QVERIFY(book.writeBills(600));
        QSqlDatabase db = m_db->db();
        QSqlQuery q(db);
        QVERIFY(q.exec(QStringLiteral("SAVEPOINT outer_tx")));
        QVERIFY(book.writeBills(400));
        const qint64 bills = scalar(db, QStringLiteral("SELECT count(*) FROM user_bill WHERE status != 0"));
        const DbResult<qint64> built = BillStatBuild::run();
        const qint64 kept = scalar(db, QStringLiteral("SELECT sum(bills) FROM bill_stat_month"));
        QVERIFY(q.exec(QStringLiteral("RELEASE outer_tx")));
        QVERIFY2(built.ok(), qPrintable(built.ok() ? QString() : built.error()));
        QCOMPARE(built.value(), bills);
        QCOMPARE(kept, bills);
        QCOMPARE(statTables(db), countedMonthByMonth());
    }

    /// A count whose steps give each of several readers a share of whole
    /// months (shares crossing from one book to the next, bills without a
    /// book among them) keeps the same rows as a count with one reader and
    /// as a month-by-month count, in fewer steps.
    void aCountSharedByReadersEqualsOneReader_data()
    {
        QTest::addColumn<quint32>("seed");
        QTest::addColumn<int>("readers");
        QTest::addColumn<QByteArray>("zone");
        QTest::newRow("two readers") << quint32(51) << 2 << QByteArray("Asia/Shanghai");
        QTest::newRow("three readers, New York") << quint32(52) << 3 << QByteArray("America/New_York");
    }
    void aCountSharedByReadersEqualsOneReader()
    {
        QFETCH(quint32, seed);
        QFETCH(int, readers);
        QFETCH(QByteArray, zone);
        const test::ZoneGuard inZone(zone.constData());
        RandomBillBook book(seed);
        QVERIFY(book.writeCategories());
        QVERIFY(book.writeBills(600));
        QSqlDatabase db = m_db->db();
        QSqlQuery q(db);
        QVERIFY(q.exec(QStringLiteral("UPDATE user_bill SET bookid = NULL WHERE id IN "
                                      "(SELECT id FROM user_bill ORDER BY id LIMIT 3)")));
        const auto countWith = [&](int count, int* steps) {
            // Shares of a few bills: a step's readers span several months and books.
            BillStatBuild build(BillStatDao::currentCurrency(), BillStatDao::currentZone(),
                                BillStatBuild::Pace{count, 15, 15});
            *steps = 0;
            while (!build.atEnd()) {
                if (!build.step().ok())
                    return QStringList{QStringLiteral("a step failed")};
                ++*steps;
            }
            return statTables(db);
        };
        int oneSteps = 0;
        const QStringList one = countWith(1, &oneSteps);
        int sharedSteps = 0;
        const QStringList shared = countWith(readers, &sharedSteps);
        QVERIFY(shared.size() > 100);
        QCOMPARE(shared, one);
        QCOMPARE(shared, countedMonthByMonth());
        QVERIFY2(sharedSteps < oneSteps, qPrintable(QStringLiteral("%1 %2").arg(sharedSteps).arg(oneSteps)));
        QVERIFY(BillStatDao().usable().value());
    }

    /// Run only as the child of the kill test: writes bills and brings the
    /// derived tables up to date, over and over, until it is killed.
    void childWrites()
    {
        const QString folder = qEnvironmentVariable(kChildFolder);
        if (folder.isEmpty())
            QSKIP("runs only as the child of killedWhileWritingLeavesThemConsistent");
        m_db.reset();
        DBProvider provider(folder, folder);
        DBProvider::setInstance(&provider);
        QVERIFY(provider.database().ok());
        RandomBillBook book(quint32(qEnvironmentVariableIntValue(kChildSeed)));
        for (;;) {
            BillDerivedUpkeep upkeep;
            for (int i = 0; i < 3 && !upkeep.atEnd(); ++i)
                (void)upkeep.step();
            switch (book.pick(4)) {
            case 0:
                (void)book.writeBills(40);
                break;
            case 1: {
                BillBulkDeletion clear(BillDao::clearBookSelection(QStringLiteral("u-me"), 501,
                                                                   zv::test::localTime(2022, 1, 1),
                                                                   zv::test::localTime(2022, 4, 1)));
                (void)clear.runToEnd();
                break;
            }
            default:
                for (int i = 0; i < 10; ++i)
                    (void)book.changeOne();
            }
        }
    }

    /// Every figure of a kept row comes back as it was written, each field
    /// in its own place, and a field at zero takes no room.
    void keptFiguresReadBackField_data()
    {
        QTest::addColumn<int>("field");
        for (int i = 0; i < int(StatSet::fields().size()); ++i)
            QTest::newRow(StatSet::fields().at(size_t(i)).name) << i;
    }
    void keptFiguresReadBackField()
    {
        QFETCH(int, field);
        const std::vector<StatSet::Field>& fields = StatSet::fields();
        StatSet written;
        // A value of its own in every field, the one under test negative and
        // fractional where it holds money, so a shifted place reads another value.
        for (int i = 0; i < int(fields.size()); ++i) {
            const StatSet::Field& f = fields.at(size_t(i));
            if (f.money)
                written.*f.money = i == field ? -1234567.89 : 0.5 + i;
            else
                written.*f.count = i == field ? 2000000000 : 1 + i;
        }
        StatSet read;
        QVERIFY(StatSetBlob::unpack(StatSetBlob::pack(written), read));
        QCOMPARE(read.toString(), written.toString());

        StatSet alone;
        const StatSet::Field& f = fields.at(size_t(field));
        if (f.money)
            alone.*f.money = -0.01;
        else
            alone.*f.count = 3;
        const QByteArray packed = StatSetBlob::pack(alone);
        QCOMPARE(packed.size(), 9);
        QVERIFY(StatSetBlob::unpack(packed, read));
        QCOMPARE(read.toString(), alone.toString());
        QVERIFY(StatSetBlob::pack(StatSet()).isEmpty());
    }

    /// A kept row whose figures cannot be read fails the reading: the
    /// statistics are not shown with some of them taken as zero.
    void damagedKeptFiguresFailTheReading_data()
    {
        QTest::addColumn<QString>("stats");
        QTest::newRow("cut short") << "substr(stats, 1, length(stats) - 1)";
        QTest::newRow("a place past the fields") << "x'FF000000000000F03F'";
        QTest::newRow("a number, not bytes") << "12.5";
        QTest::newRow("a text") << "'1,2,3'";
    }
    void damagedKeptFiguresFailTheReading()
    {
        QFETCH(QString, stats);
        const qint64 may = zv::test::localTime(2024, 5, 9);
        QVERIFY(BillDao().saveAll({plainBill(1, 7, may, 10), plainBill(2, 7, may + 3600, 25)}).ok());
        QVERIFY(BillDerivedUpkeep().runToEnd().ok());
        const DbResult<QList<StatTotalsRow>> before =
            BillStatDao().monthRows(7, 202405, 202405, std::nullopt);
        QVERIFY(before.ok());
        QVERIFY(!before.value().isEmpty());
        QVERIFY(before.value().first().stat.pureSpend != 0 || before.value().first().stat.pureIncome != 0);
        const DbResult<QList<StatDayRow>> days = BillStatDao().dayRows(7, 20240500, 20240599, std::nullopt);
        QVERIFY(days.ok());
        QVERIFY(!days.value().isEmpty());

        QSqlQuery q(m_db->db());
        for (const char* table : {"bill_stat_month", "bill_stat_day"})
            QVERIFY2(q.exec(QStringLiteral("UPDATE %1 SET stats = %2").arg(QLatin1String(table), stats)),
                     qPrintable(q.lastError().text()));
        QVERIFY(!BillStatDao().monthRows(7, 202405, 202405, std::nullopt).ok());
        QVERIFY(!BillStatDao().dayRows(7, 20240500, 20240599, std::nullopt).ok());
    }

    /// A file whose kept rows hold a column per figure (an earlier build's)
    /// has them made again and counted anew at its next opening; its bills
    /// are untouched.
    void keptRowsOfAnEarlierLayoutAreCountedAgain()
    {
        RandomBillBook book(23);
        QVERIFY(book.writeCategories());
        QVERIFY(book.writeBills(400));
        QVERIFY(BillDerivedUpkeep().runToEnd().ok());
        const QStringList counted = statTables(m_db->db());
        const qint64 bills = scalar(m_db->db(), QStringLiteral("SELECT count(*) FROM user_bill"));
        {
            QSqlQuery q(m_db->db());
            for (const QString& sql :
                 {QStringLiteral("DROP TABLE bill_stat_month"),
                  QStringLiteral(
                      "CREATE TABLE bill_stat_month (bookid INTEGER NOT NULL, month INTEGER NOT NULL, "
                      "userid TEXT NOT NULL, cateid INTEGER NOT NULL, type INTEGER NOT NULL, "
                      "bills INTEGER NOT NULL, s_pureSpend REAL NOT NULL DEFAULT 0, "
                      "PRIMARY KEY (bookid, month, userid, cateid, type)) WITHOUT ROWID"),
                  QStringLiteral("INSERT INTO bill_stat_month VALUES (501, 202301, 'u-me', 0, 0, 1, 9.5)"),
                  QStringLiteral("UPDATE bill_derived_meta SET value = '2' WHERE key = 'format'")})
                QVERIFY2(q.exec(sql), qPrintable(q.lastError().text()));
        }

        DBProvider reopened(m_db->dataFolder(), m_db->documentsFolder());
        DBProvider::setInstance(&reopened);
        const auto back = qScopeGuard([this] { DBProvider::setInstance(&m_db->provider()); });
        QVERIFY(reopened.database().ok());
        QSqlDatabase db = reopened.database().value();
        QCOMPARE(BillDerivedUpkeep::pending().value(), BillDerivedUpkeep::Work::Build);
        QVERIFY(!BillStatDao().usable().value());
        QCOMPARE(scalar(db, QStringLiteral("SELECT count(*) FROM bill_stat_month")), 0);
        QVERIFY(BillDerivedUpkeep().runToEnd().ok());
        QVERIFY(BillStatDao().usable().value());
        QCOMPARE(statTables(db), counted);
        QCOMPARE(scalar(db, QStringLiteral("SELECT count(*) FROM user_bill")), bills);
        checkWordIndex();
    }

    void killedWhileWritingLeavesThemConsistent()
    {
        RandomBillBook book(31);
        QVERIFY(book.writeCategories());
        QVERIFY(book.writeBills(700));
        // As a file of an earlier build: the child's first opening makes the
        // tables, and it is killed while building them as well.
        dropDerived(m_db->db());
        QVERIFY(!QTest::currentTestFailed());
        m_db->provider().statements().clear();
        QRandomGenerator random(5);
        for (int round = 0; round < 6; ++round) {
            QProcess child;
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert(QString::fromLatin1(kChildFolder), m_db->dataFolder());
            env.insert(QString::fromLatin1(kChildSeed), QString::number(100 + round));
            child.setProcessEnvironment(env);
            child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
            QStringList args;
#ifdef ZV_TEST_COMBINED
            args << QStringLiteral("tst_bill_derived");
#endif
            args << QStringLiteral("childWrites");
            child.start(QCoreApplication::applicationFilePath(), args);
            QVERIFY(child.waitForStarted());
            QTest::qWait(150 + int(random.bounded(450u)));
            QCOMPARE(child.state(), QProcess::Running);
            child.kill(); // SIGKILL
            QVERIFY(child.waitForFinished());
        }

        DBProvider after(m_db->dataFolder(), m_db->documentsFolder());
        DBProvider::setInstance(&after);
        QSqlDatabase db = after.database().value();
        QCOMPARE(dump(db, QStringLiteral("PRAGMA integrity_check")), QStringList{QStringLiteral("ok")});
        QVERIFY(BillDerivedUpkeep().runToEnd().ok());
        QCOMPARE(statTables(db), countedFromScratch());
        checkWordIndex();
        DBProvider::setInstance(&m_db->provider());
    }
};

ZV_TEST_MAIN(TestBillDerived)
#include "tst_bill_derived.moc"
