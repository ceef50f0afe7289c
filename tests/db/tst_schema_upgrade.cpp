/*
 * Opens database files of older schema versions and checks that they reach version 913 with their
 * rows intact. writeOldFile() builds such a file from the current table definitions, leaving out
 * what tableSince() and columnSince() date later than the wanted version. It has to run before the
 * first tmp.db(), which opens the file and so upgrades it; the result is then examined through a
 * separate SqlFile. Further tests check that only the steps above the file's version run, and
 * which import bills the repair removes for the signed-in user.
 */
#include "core/core_hooks.h"
#include "db/db_schema.h"
#include "schema_expectation.h"
#include "support/temp_database.h"
#include "support/test_main.h"

#include <QTest>

using namespace zv;
using zv::test::SqlFile;
using zv::test::TempDatabase;

namespace {

/// When each table appeared and each column was added, as older builds wrote
/// their files; used to build files of older versions.
const QMap<QString, int>& tableSince()
{
    // A table without an entry counts as since version 0 and is written into every old file, as
    // user_bill and category are. A newly added table needs an entry, or the old files would
    // already contain it.
    static const QMap<QString, int> m = {{"asset_type", 13},
                                         {"user_asset", 13},
                                         {"bank", 13},
                                         {"user_card", 24},
                                         {"book_type", 44},
                                         {"key_value", 45},
                                         {"user_book2", 46},
                                         {"user_budget", 47},
                                         {"user_installment", 50},
                                         {"user_repeattask", 54},
                                         {"book_member", 306},
                                         {"currency3", 312},
                                         {"user_log", 736},
                                         {"common_question", 740},
                                         {"asset_snapshot", 801},
                                         {"grace_period_disable", 910}};
    return m;
}

const QMap<QString, int>& columnSince()
{
    // Keys are table.column; a column without an entry is as old as its table.
    static const QMap<QString, int> m = {
        {"user_bill.fromact", 18},    {"user_bill.targetact", 18}, {"user_asset.loan", 23},
        {"category.parentid", 26},    {"category.level", 26},      {"category.editable", 38},
        {"user_bill.packid", 38},     {"user_asset.sort", 38},     {"user_asset.lastpaytime", 39},
        {"user_bill.bookid", 46},     {"category.bookid", 46},     {"user_book2.memberid", 48},
        {"user_bill.images", 49},     {"user_bill.platform", 51},  {"user_bill.username", 55},
        {"user_card.sort", 304},      {"user_book2.config", 305},  {"user_budget.sort", 307},
        {"user_asset.currency", 312}, {"bank.name2", 313},         {"bank.name3", 313},
        {"user_bill.bookname", 315},  {"book_type.icon", 737},     {"user_log.tag", 803},
        {"user_asset.remark", 903},   {"bank.type2", 913}};
    return m;
}

/// Writes a file as a build of that schema version left it, leaving out the
/// listed tables, with one bill, one category and (when the table exists)
/// one asset in it.
void writeOldFile(const QString& path, int version, const QStringList& without = {})
{
    SqlFile f(path);
    for (const TableDef& t : DbSchema::tables()) {
        if (tableSince().value(t.name, 0) > version || without.contains(t.name))
            continue;
        TableDef old{t.name, {}};
        for (const ColumnDef& c : t.columns) {
            // The limit is inclusive. At version 20, user_bill keeps fromact, since 18, but goes
            // without packid, since 38.
            if (columnSince().value(t.name + QLatin1Char('.') + c.name, 0) <= version)
                old.columns << c;
        }
        QCOMPARE(f.exec(DbSchema::createSql(old)), QString());
    }
    // Names only columns that have no entry in columnSince(), so the statement works for every
    // version; the same holds for the two inserts below.
    QCOMPARE(
        f.exec(QStringLiteral("INSERT INTO user_bill (id, userid, type, remark, money, status, cateid, time) "
                              "VALUES (1701000000000111111, 'u1', 0, 'lunch', 23.5, 1, 7, 1701000000)")),
        QString());
    QCOMPARE(
        f.exec(QStringLiteral("INSERT INTO category (id, name, type, userid) VALUES (7, 'Food', 0, 'u1')")),
        QString());
    if (version >= 13)
        QCOMPARE(f.exec(QStringLiteral("INSERT INTO user_asset (id, userid, name, icon, money, type, stype) "
                                       "VALUES (3, 'u1', 'Cash', 'cash.png', 100.25, 1, 0)")),
                 QString());
    QCOMPARE(f.exec(QStringLiteral("PRAGMA user_version = %1").arg(version)), QString());
}

QStringList sorted(QStringList l)
{
    // Columns added by an upgrade may stand in another place than in a newly made table, so the
    // comparison must not depend on their order.
    l.sort();
    return l;
}

} // namespace

class TestSchemaUpgrade : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The repair test replaces CoreHooks::userId; without the reset its user would stay signed in
    // for whatever runs next.
    void cleanup() { CoreHooks::reset(); }
    void olderFilesReachTheCurrentSchema_data();
    void olderFilesReachTheCurrentSchema();
    void version912OnlyGainsTheLastColumn();
    void repairOfImportBills_data();
    void repairOfImportBills();
};

void TestSchemaUpgrade::olderFilesReachTheCurrentSchema_data()
{
    QTest::addColumn<int>("version");
    QTest::newRow("10: before assets") << 10;
    QTest::newRow("20: before loans") << 20;
    QTest::newRow("37: before pack ids") << 37;
    // One below 46, the version where user_book2 and the bookid columns of bills and categories
    // appear.
    QTest::newRow("45: before books") << 45;
    QTest::newRow("300") << 300;
    QTest::newRow("800: before snapshots") << 800;
    QTest::newRow("899: before the repair") << 899;
    QTest::newRow("912") << 912;
}

void TestSchemaUpgrade::olderFilesReachTheCurrentSchema()
{
    QFETCH(int, version);
    TempDatabase tmp;
    writeOldFile(tmp.dataFile(), version);

    QVERIFY(tmp.db().isOpen());
    SqlFile f(tmp.dataFile());
    QCOMPARE(f.userVersion(), 913);
    const QMap<QString, QStringList> expected = zv::test::expectedSchema();
    // The keys of a QMap come sorted, so tableNames() has to give the same order. A table too many
    // fails here as well as a missing one.
    QCOMPARE(f.tableNames(), QStringList(expected.keys()));
    for (auto it = expected.cbegin(); it != expected.cend(); ++it)
        QCOMPARE(sorted(zv::test::actualColumns(f, it.key())), sorted(it.value()));

    // The rows are intact; added columns read their defaults.
    QSqlQuery q(f.db());
    QVERIFY(
        q.exec(QStringLiteral("SELECT userid, remark, money, status, cateid, time, packid, bookid, platform "
                              "FROM user_bill WHERE id = 1701000000000111111")));
    QVERIFY(q.next());
    QCOMPARE(q.value(0).toString(), QStringLiteral("u1"));
    QCOMPARE(q.value(1).toString(), QStringLiteral("lunch"));
    QCOMPARE(q.value(2).toDouble(), 23.5);
    QCOMPARE(q.value(3).toInt(), 1);
    QCOMPARE(q.value(4).toInt(), 7);
    QCOMPARE(q.value(5).toLongLong(), 1701000000LL);
    // writeOldFile() never names packid, bookid or platform in its insert, so these are defaults,
    // whether the upgrade added the column (version 10) or the file already had it (version 300).
    QCOMPARE(q.value(6).toInt(), -1);
    QCOMPARE(q.value(7).toInt(), -1);
    QCOMPARE(q.value(8).toInt(), 0);
    QVERIFY(
        q.exec(QStringLiteral("SELECT name, parentid, level, editable, bookid FROM category WHERE id = 7")));
    QVERIFY(q.next());
    QCOMPARE(q.value(0).toString(), QStringLiteral("Food"));
    QCOMPARE(q.value(1).toInt(), -1);
    QCOMPARE(q.value(2).toInt(), 1);
    QCOMPARE(q.value(3).toInt(), 1);
    QCOMPARE(q.value(4).toInt(), -1);
    // Files below version 13 have no user_asset table when written, so no asset row exists to look
    // for.
    if (version >= 13) {
        QVERIFY(q.exec(QStringLiteral("SELECT name, money, sort, lastpaytime FROM user_asset WHERE id = 3")));
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toString(), QStringLiteral("Cash"));
        QCOMPARE(q.value(1).toDouble(), 100.25);
        QCOMPARE(q.value(2).toInt(), 0);
        QCOMPARE(q.value(3).toInt(), -1);
    }
}

void TestSchemaUpgrade::version912OnlyGainsTheLastColumn()
{
    TempDatabase tmp;
    // A table that an earlier step creates stays missing: only the step
    // above 912 runs.
    writeOldFile(tmp.dataFile(), 912, {QStringLiteral("user_log")});
    QVERIFY(tmp.db().isOpen());
    SqlFile f(tmp.dataFile());
    QCOMPARE(f.userVersion(), 913);
    // user_log dates from 736, so it would be back if the upgrade had also run steps at or below
    // 912.
    QVERIFY(!f.tableNames().contains(QStringLiteral("user_log")));
    QVERIFY(zv::test::actualColumns(f, QStringLiteral("bank")).contains(QStringLiteral("type2 TEXT =''")));
}

void TestSchemaUpgrade::repairOfImportBills_data()
{
    QTest::addColumn<QString>("signedIn");
    QTest::addColumn<QList<qint64>>("remaining");
    // Rows: 1 u1 import status 10087; 2 u1 import status 2; 3 u1 no pack
    // status 10087; 4 u2 import status 10087; 5 signed out import status 10087.
    QTest::newRow("signed in") << QStringLiteral("u1") << QList<qint64>{2, 3, 4, 5};
    // Row 1 alone combines u1, status 10087 and a pack, so it goes when u1 is signed in. Signed
    // out, row 5 goes instead and row 1 stays.
    QTest::newRow("signed out") << QString() << QList<qint64>{1, 2, 3, 4};
}

void TestSchemaUpgrade::repairOfImportBills()
{
    QFETCH(QString, signedIn);
    QFETCH(QList<qint64>, remaining);
    // Has to be set before tmp.db() is called, because the repair runs while the file is being
    // opened and depends on the user.
    CoreHooks::userId = [signedIn] { return signedIn; };

    TempDatabase tmp;
    writeOldFile(tmp.dataFile(), 899);
    {
        // Kept in a block of its own, so that this object is gone before the upgrade opens the
        // file.
        SqlFile f(tmp.dataFile());
        // Takes out the bill that writeOldFile() put in, which would otherwise turn up among the
        // remaining ids.
        QCOMPARE(f.exec(QStringLiteral("DELETE FROM user_bill")), QString());
        const QString insert =
            QStringLiteral("INSERT INTO user_bill (id, userid, money, status, time, packid) "
                           "VALUES (?, ?, 1, ?, 1701000000, ?)");
        QCOMPARE(f.exec(insert, {1, "u1", 10087, 55}), QString());
        QCOMPARE(f.exec(insert, {2, "u1", 2, 55}), QString());
        QCOMPARE(f.exec(insert, {3, "u1", 10087, -1}), QString());
        QCOMPARE(f.exec(insert, {4, "u2", 10087, 55}), QString());
        QCOMPARE(f.exec(insert, {5, "", 10087, 55}), QString());
    }
    QVERIFY(tmp.db().isOpen());
    SqlFile f(tmp.dataFile());
    QCOMPARE(f.userVersion(), 913);
    QList<qint64> ids;
    QSqlQuery q(f.db());
    // The ids are compared as a list, so their order has to be fixed.
    QVERIFY(q.exec(QStringLiteral("SELECT id FROM user_bill ORDER BY id")));
    while (q.next())
        ids << q.value(0).toLongLong();
    QCOMPARE(ids, remaining);
    // The steps after the repair ran as well.
    QVERIFY(f.tableNames().contains(QStringLiteral("grace_period_disable")));
    // This column dates from 903 and the table above from 910, both later than the file's 899.
    QVERIFY(zv::test::actualColumns(f, QStringLiteral("user_asset")).contains(QStringLiteral("remark TEXT")));
}

ZV_TEST_MAIN(TestSchemaUpgrade)
#include "tst_schema_upgrade.moc"
