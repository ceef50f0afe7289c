/*
 * Checks how DBProvider finds, moves, upgrades, opens and protects the database file, using real
 * files in temporary folders. A test typically prepares a file with SqlFile or raw bytes, opens it
 * through the provider, and then looks at it from outside, by a second connection or byte for
 * byte. Daos take no provider as an argument: they reach the current instance, or on a worker the
 * instance set for that thread. What the provider tells arrives through handlers set on the class,
 * which have to be removed before the variables they capture go out of scope.
 */
#include "db/db_provider.h"
#include "db/bill_dao.h"
#include "db/db_schema.h"
#include "schema_expectation.h"
#include "support/damaged_page.h"
#include "support/file_bytes.h"
#include "support/temp_database.h"
#include "support/test_environment.h"
#include "support/test_main.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QScopeGuard>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTest>

#include <thread>

#include <sys/stat.h>
#include <unistd.h>

using namespace zv;
using zv::test::fileBytes;
using zv::test::kNotOwnerPermissions;
using zv::test::seededBytes;
using zv::test::SqlFile;
using zv::test::TempDatabase;
using zv::test::writeBytes;

namespace {

/// Writes a current-schema file holding one bill with the given remark.
void writeDatabaseWithBill(const QString& path, const QString& remark, int version = 913)
{
    // QCOMPARE leaves only this helper when a statement fails, so the caller runs on with a
    // half-made file, although the test already counts as failed. An empty string from exec means
    // success.
    SqlFile f(path);
    for (const TableDef& t : DbSchema::tables())
        QCOMPARE(f.exec(DbSchema::createSql(t)), QString());
    QCOMPARE(f.exec(QStringLiteral("INSERT INTO user_bill (id, userid, money, status, time, remark) "
                                   "VALUES (1702000000000123456, 'u1', 12.5, 1, 1702000000, ?)"),
                    {remark}),
             QString());
    // The stamp decides what the provider does with the file: 913 is current, while 912 makes the
    // next opening upgrade it.
    QCOMPARE(f.exec(QStringLiteral("PRAGMA user_version = %1").arg(version)), QString());
}

/// Writes a file of the given schema version whose bills 1..count each fill
/// most of a page (`pageMarkRemark`).
void writeDatabaseWithBills(const QString& path, int count, int version = 913)
{
    SqlFile f(path);
    for (const TableDef& t : DbSchema::tables())
        QCOMPARE(f.exec(DbSchema::createSql(t)), QString());
    // One transaction around the inserts: otherwise each of them would be a commit of its own,
    // with its own wait for the disk, for up to 120 bills.
    QCOMPARE(f.exec(QStringLiteral("BEGIN")), QString());
    for (int id = 1; id <= count; ++id)
        QCOMPARE(f.exec(QStringLiteral("INSERT INTO user_bill (id, userid, money, status, time, remark) "
                                       "VALUES (?, 'u1', 12.5, 1, ?, ?)"),
                        {id, 1702000000 + id, zv::test::pageMarkRemark(id, 3000)}),
                 QString());
    QCOMPARE(f.exec(QStringLiteral("COMMIT")), QString());
    QCOMPARE(f.exec(QStringLiteral("PRAGMA user_version = %1").arg(version)), QString());
}

Bill plainBill(qint64 id, const QString& remark)
{
    Bill b;
    b.id = id;
    b.userid = QStringLiteral("u1");
    b.money = 12.5;
    b.time = 1702000000;
    b.remark = remark;
    return b;
}

/// Records what the provider tells, for the test's lifetime.
struct NoticeRecorder
{
    QList<DBProvider::Notice> notices;
    NoticeRecorder()
    {
        // The handler keeps a pointer to this recorder, so the object must not be copied or
        // outlived by the handler; the destructor removes it before notices goes away.
        DBProvider::setNoticeHandler([this](DBProvider::Notice n) { notices << n; });
    }
    ~NoticeRecorder() { DBProvider::setNoticeHandler({}); }
};

int busyTimeout(const QSqlDatabase& db)
{
    QSqlQuery q(db);
    // -1 stands for a failed query; SQLite itself reports 0 or more, so the checks on the wait
    // cannot mistake it for a real one.
    if (!q.exec(QStringLiteral("PRAGMA busy_timeout")) || !q.next())
        return -1;
    return q.value(0).toInt();
}

QString billRemark(const QString& path)
{
    // A connection of its own sees only what is committed in the file, not what the provider's
    // connection may still hold open.
    SqlFile f(path);
    return f.scalar(QStringLiteral("SELECT remark FROM user_bill WHERE id = 1702000000000123456")).toString();
}

} // namespace

class TestDbProvider : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void newFileHasTheSchema();
    void openingIsLazyAndHappensOnce();
    void movesTheOldFileFromDocuments();
    void keepsTheDataFileWhenBothExist();
    void failedMoveKeepsTheOldFileAndRetries();
    void newerFileIsOpenedAsItIs();
    void failingCreateStatementDoesNotStopTheOthers();
    void failedOpeningIsRetried();
    void indexesReachFilesAlreadyCurrent();
    void defaultProviderUsesTheDataFolder();
    void unreadableFileIsLeftUntouched_data();
    void unreadableFileIsLeftUntouched();
    void emptyFileIsANewDatabase();
    void filesAreOwnerOnly();
    void lockWaitIsShort();
    void lockedDatabaseFailsCleanlyAndRecovers();
    void lockedAtOpeningRecovers();
    void readOnlyDatabaseOpensForReading_data();
    void readOnlyDatabaseOpensForReading();
    void folderOfAnotherOwnerOpensForReading();
    void openAsAnotherUser();
    void workerReaderReadsBesideTheUiConnection();
    void damagedPageIsToldOnceAndNothingIsWritten_data();
    void damagedPageIsToldOnceAndNothingIsWritten();
    void damagedOlderFileIsNotUpgraded();
    void commitsLeaveNoTransactionInTheJournal();
    void shortFileBesideAJournal_data();
    void shortFileBesideAJournal();
    void writeAheadLogFileKeepsItsMode();
};

void TestDbProvider::newFileHasTheSchema()
{
    TempDatabase tmp;
    QVERIFY(tmp.db().isOpen());
    QCOMPARE(tmp.provider().path(), tmp.dataFile());

    SqlFile f(tmp.dataFile());
    QCOMPARE(f.userVersion(), 913);
    const QMap<QString, QStringList> expected = zv::test::expectedSchema();
    QCOMPARE(f.tableNames(), QStringList(expected.keys()));
    for (auto it = expected.cbegin(); it != expected.cend(); ++it)
        QCOMPARE(zv::test::actualColumns(f, it.key()), it.value());
    QVERIFY(f.scalar(QStringLiteral("SELECT sql FROM sqlite_master WHERE name='category_icon'"))
                .toString()
                .contains(QStringLiteral("AUTOINCREMENT")));
    // The log's key is declared "int", not INTEGER, as older files have it.
    QVERIFY(f.scalar(QStringLiteral("SELECT sql FROM sqlite_master WHERE name='user_log'"))
                .toString()
                .contains(QStringLiteral("logid int NOT NULL")));

    // The month lists and the push read the bill table through indexes.
    QSqlQuery plan(f.db());
    QVERIFY(plan.exec(QStringLiteral("EXPLAIN QUERY PLAN SELECT * FROM user_bill WHERE bookid=5 AND time>=1 "
                                     "AND time<=2 ORDER BY time DESC")));
    // Column 3 of the plan is its text. The line break added to each row makes the last check
    // exact: it finds a bare "SCAN user_bill", but not "SCAN user_bill USING INDEX ...", which
    // goes on after the name.
    QString detail;
    while (plan.next())
        detail += plan.value(3).toString() + QLatin1Char('\n');
    QVERIFY2(detail.contains(QStringLiteral("USING INDEX")), qPrintable(detail));
    QVERIFY(!detail.contains(QStringLiteral("SCAN user_bill\n")));
}

void TestDbProvider::openingIsLazyAndHappensOnce()
{
    TempDatabase tmp;
    QVERIFY(!tmp.provider().isOpen());
    QVERIFY(!QFileInfo::exists(tmp.dataFile()));

    const DbResult<QSqlDatabase> first = tmp.provider().database();
    QVERIFY(first.ok());
    QVERIFY(tmp.provider().isOpen());

    // A later call hands back the same connection without looking at the
    // folder again: a vanished file is not created anew.
    QVERIFY(QFile::remove(tmp.dataFile()));
    // Unix lets an open file be removed, and the connection goes on with it, so a success here
    // says that the provider kept what it had.
    const DbResult<QSqlDatabase> second = tmp.provider().database();
    QVERIFY(second.ok());
    QCOMPARE(second.value().connectionName(), first.value().connectionName());
    QVERIFY(!QFileInfo::exists(tmp.dataFile()));
    QCOMPARE(&DBProvider::db(), &tmp.provider());
}

void TestDbProvider::movesTheOldFileFromDocuments()
{
    TempDatabase tmp;
    writeDatabaseWithBill(tmp.documentsFile(), QStringLiteral("from documents"), 912);

    QVERIFY(tmp.db().isOpen());
    QCOMPARE(tmp.provider().path(), tmp.dataFile());
    QVERIFY(!QFileInfo::exists(tmp.documentsFile()));
    QVERIFY(!QFileInfo::exists(tmp.dataFile() + QStringLiteral(".moving")));
    QCOMPARE(billRemark(tmp.dataFile()), QStringLiteral("from documents"));
    SqlFile f(tmp.dataFile());
    QCOMPARE(f.userVersion(), 913); // upgraded after the move
}

void TestDbProvider::keepsTheDataFileWhenBothExist()
{
    TempDatabase tmp;
    writeDatabaseWithBill(tmp.dataFile(), QStringLiteral("data"));
    writeDatabaseWithBill(tmp.documentsFile(), QStringLiteral("documents"));

    QVERIFY(tmp.db().isOpen());
    QCOMPARE(tmp.provider().path(), tmp.dataFile());
    QCOMPARE(billRemark(tmp.dataFile()), QStringLiteral("data"));
    QCOMPARE(billRemark(tmp.documentsFile()), QStringLiteral("documents"));
}

void TestDbProvider::failedMoveKeepsTheOldFileAndRetries()
{
    TempDatabase tmp;
    writeDatabaseWithBill(tmp.documentsFile(), QStringLiteral("keep me"));
    // A folder where the temporary copy must go makes the copy fail.
    const QString obstacle = tmp.dataFile() + QStringLiteral(".moving");
    QVERIFY(QDir().mkpath(obstacle));

    // The user's data stays reachable: the old file is used where it lies,
    // and no empty database is left at the new path to hide it later.
    QVERIFY(tmp.db().isOpen());
    QCOMPARE(tmp.provider().path(), tmp.documentsFile());
    QVERIFY(!QFileInfo::exists(tmp.dataFile()));
    QCOMPARE(billRemark(tmp.documentsFile()), QStringLiteral("keep me"));

    // The next start tries the move again and succeeds.
    QVERIFY(QDir(obstacle).removeRecursively());
    // A new provider is needed to play the next start: tmp's own is already open on the old file
    // and would hand back that connection.
    DBProvider nextStart(tmp.dataFolder(), tmp.documentsFolder());
    QVERIFY(nextStart.database().ok());
    QCOMPARE(nextStart.path(), tmp.dataFile());
    QVERIFY(!QFileInfo::exists(tmp.documentsFile()));
    QCOMPARE(billRemark(tmp.dataFile()), QStringLiteral("keep me"));
}

void TestDbProvider::newerFileIsOpenedAsItIs()
{
    TempDatabase tmp;
    {
        SqlFile f(tmp.dataFile());
        QCOMPARE(f.exec(QStringLiteral("CREATE TABLE future_table (x INTEGER)")), QString());
        // 950 is above the current 913. Such a file gets no new tables and keeps its stamp, so
        // nothing in it is turned back to an older schema.
        QCOMPARE(f.exec(QStringLiteral("PRAGMA user_version = 950")), QString());
    }
    QVERIFY(tmp.db().isOpen());
    SqlFile f(tmp.dataFile());
    QCOMPARE(f.userVersion(), 950);
    QCOMPARE(f.tableNames(), QStringList{QStringLiteral("future_table")});
}

void TestDbProvider::failingCreateStatementDoesNotStopTheOthers()
{
    TempDatabase tmp;
    {
        // An index already named "category" makes that table's creation fail.
        SqlFile f(tmp.dataFile());
        QCOMPARE(f.exec(QStringLiteral("CREATE TABLE other (x INTEGER)")), QString());
        // Tables and indexes share one set of names in SQLite, so CREATE TABLE category fails
        // here, even with IF NOT EXISTS.
        QCOMPARE(f.exec(QStringLiteral("CREATE INDEX category ON other (x)")), QString());
    }
    QVERIFY(tmp.db().isOpen());
    SqlFile f(tmp.dataFile());
    // The file is stamped as current although one table is missing: a failing CREATE does not
    // count as a failed opening, unlike the failing repair in failedOpeningIsRetried.
    QCOMPARE(f.userVersion(), 913);
    const QStringList tables = f.tableNames();
    QVERIFY(!tables.contains(QStringLiteral("category")));
    QCOMPARE(tables.size(), 19); // the other 18 and "other"
    QVERIFY(tables.contains(QStringLiteral("grace_period_disable")));
}

void TestDbProvider::failedOpeningIsRetried()
{
    TempDatabase tmp;
    {
        // At version 899 the repair of import bills runs; without a bill
        // table it fails, and the whole opening with it.
        SqlFile f(tmp.dataFile());
        QCOMPARE(f.exec(QStringLiteral("CREATE TABLE bank (name TEXT)")), QString());
        QCOMPARE(f.exec(QStringLiteral("PRAGMA user_version = 899")), QString());
    }
    const DbResult<QSqlDatabase> failed = tmp.provider().database();
    QVERIFY(!failed.ok());
    QVERIFY(!failed.error().isEmpty());
    QVERIFY(!tmp.provider().isOpen());
    {
        SqlFile f(tmp.dataFile());
        QCOMPARE(f.userVersion(), 899); // rolled back: nothing stamped
        QVERIFY(!f.tableNames().contains(QStringLiteral("grace_period_disable")));
        QCOMPARE(f.exec(DbSchema::createBillSql()), QString());
    }
    // The provider does not hold on to the failure: now that the bill table exists, the same
    // object runs the whole upgrade from 899 to 913. An unreadable file is treated otherwise and
    // stays refused.
    QVERIFY(tmp.provider().database().ok());
    SqlFile f(tmp.dataFile());
    QCOMPARE(f.userVersion(), 913);
    QVERIFY(f.tableNames().contains(QStringLiteral("grace_period_disable")));
}

void TestDbProvider::indexesReachFilesAlreadyCurrent()
{
    TempDatabase tmp;
    // The helper runs the table statements only and stamps 913, so there is no upgrade step left
    // that could bring the indexes; the opening must add them by itself.
    writeDatabaseWithBill(tmp.dataFile(), QStringLiteral("old"));
    QVERIFY(tmp.db().isOpen());
    SqlFile f(tmp.dataFile());
    // The expected number comes from the statements themselves, so a new bill index needs no
    // change here, but one on another table would. The name filter leaves out the
    // sqlite_autoindex_ entries that SQLite makes for PRIMARY KEY and UNIQUE.
    QCOMPARE(f.scalar(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type='index' AND "
                                     "tbl_name='user_bill' AND name LIKE 'idx_%'"))
                 .toInt(),
             DbSchema::indexSqls().filter(QStringLiteral("CREATE INDEX")).size());
    QCOMPARE(billRemark(tmp.dataFile()), QStringLiteral("old"));
}

void TestDbProvider::defaultProviderUsesTheDataFolder()
{
    DBProvider::setInstance(nullptr);
    const DbResult<QSqlDatabase> db = DBProvider::db().database();
    QVERIFY2(db.ok(), qPrintable(db.error()));
    QCOMPARE(
        DBProvider::db().path(),
        QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)).filePath("zelvikapp.db"));
    QVERIFY(QFileInfo::exists(DBProvider::db().path()));
}

void TestDbProvider::unreadableFileIsLeftUntouched_data()
{
    QTest::addColumn<QString>("damage");
    QTest::newRow("random bytes") << "random";
    QTest::newRow("a text file") << "text";
    QTest::newRow("cut in half") << "half";
    QTest::newRow("damaged header") << "header";
    QTest::newRow("damaged first page") << "page";
}
void TestDbProvider::unreadableFileIsLeftUntouched()
{
    QFETCH(QString, damage);
    TempDatabase tmp;
    writeDatabaseWithBill(tmp.dataFile(), QStringLiteral("kept"));
    QByteArray bytes = fileBytes(tmp.dataFile());
    // With more than one page, cutting the file in half is sure to lose pages that the header
    // still counts.
    QVERIFY(bytes.size() > 4096);
    // Each kind breaks the file at another depth. Random bytes and the 16-byte text have no SQLite
    // header at all. Half a file has a header that counts more pages than there are. Byte 16 is
    // the high byte of the page size: 4096 is stored as 0x10 0x00, and 3 turns it into 0x0300,
    // which is 768. The last kind overwrites bytes 100 to 499, so the 100-byte header stays whole
    // and the schema behind it is broken.
    if (damage == "random")
        bytes = seededBytes(bytes.size(), 4242);
    else if (damage == "text")
        bytes = "just some notes\n";
    else if (damage == "half")
        bytes.truncate(bytes.size() / 2);
    else if (damage == "header")
        bytes[16] = 3; // a page size that is no power of two
    else
        bytes.replace(100, 400, seededBytes(400, 4242));
    QVERIFY(writeBytes(tmp.dataFile(), bytes));

    QStringList heard;
    DBProvider::setUnreadableHandler(
        [&heard](const QString& path, const QString& reason) { heard << path + " | " + reason; });
    QVERIFY(!tmp.provider().checkFile() || damage == "page"); // the header looks whole there
    // Each try must fail again and name the file, yet the handler may be called for the first one
    // only.
    for (int i = 0; i < 3; ++i) {
        const DbResult<QSqlDatabase> db = tmp.provider().database();
        QVERIFY(!db.ok());
        QVERIFY2(db.error().contains(tmp.dataFile()), qPrintable(db.error()));
    }
    // The bytes have not changed since the first check, so for the damaged first page the answer
    // now comes from the failed openings, which the provider remembers.
    QVERIFY(!tmp.provider().checkFile());
    DBProvider::setUnreadableHandler({});
    QCOMPARE(heard.size(), 1);
    QVERIFY2(heard.first().startsWith(tmp.dataFile() + " | "), qPrintable(heard.first()));
    QVERIFY(!tmp.provider().unreadableReason().isEmpty());
    QVERIFY(!tmp.provider().isOpen());
    // Byte for byte as it was, and nothing beside it.
    QCOMPARE(fileBytes(tmp.dataFile()), bytes);
    QCOMPARE(QDir(tmp.dataFolder()).entryList(QDir::Files | QDir::Hidden), QStringList{"zelvikapp.db"});
}

void TestDbProvider::emptyFileIsANewDatabase()
{
    // SQLite's own reading: an empty file (say, left by a start that ended
    // before its first write) is a new database.
    TempDatabase tmp;
    QVERIFY(writeBytes(tmp.dataFile(), QByteArray()));
    QVERIFY(tmp.provider().checkFile());
    QVERIFY(tmp.db().isOpen());
    QCOMPARE(SqlFile(tmp.dataFile()).userVersion(), 913);
}

void TestDbProvider::filesAreOwnerOnly()
{
    TempDatabase tmp;
    // The folder is opened to group and others first, so the check below shows that the provider
    // narrows it, whatever the umask had made of it.
    QVERIFY(QFile::setPermissions(tmp.dataFolder(),
                                  QFileInfo(tmp.dataFolder()).permissions() | kNotOwnerPermissions));
    QVERIFY(tmp.db().isOpen());
    QCOMPARE(QFileInfo(tmp.dataFolder()).permissions() & kNotOwnerPermissions, QFileDevice::Permissions());
    QCOMPARE(QFileInfo(tmp.dataFile()).permissions() & kNotOwnerPermissions, QFileDevice::Permissions());
    // Narrowing must take bits from the others only; without the owner's write bit the next
    // opening would be read-only.
    QVERIFY(QFileInfo(tmp.dataFile()).permissions() & QFileDevice::WriteOwner);

    // Files of older builds are put right when they are opened.
    TempDatabase older;
    writeDatabaseWithBill(older.dataFile(), QStringLiteral("old"));
    QVERIFY(QFile::setPermissions(older.dataFile(),
                                  QFileInfo(older.dataFile()).permissions() | kNotOwnerPermissions));
    QVERIFY(older.db().isOpen());
    QCOMPARE(QFileInfo(older.dataFile()).permissions() & kNotOwnerPermissions, QFileDevice::Permissions());
    QCOMPARE(billRemark(older.dataFile()), QStringLiteral("old"));
}

void TestDbProvider::lockWaitIsShort()
{
    // Qt's own default is 5 s: a lock held elsewhere froze the window that long per query.
    TempDatabase tmp;
    const int wait = busyTimeout(tmp.db());
    QVERIFY(wait > 0);
    QVERIFY2(wait <= 250, qPrintable(QString::number(wait)));
}

void TestDbProvider::lockedDatabaseFailsCleanlyAndRecovers()
{
    TempDatabase tmp;
    NoticeRecorder recorder;
    // This write opens the connection, so the lock below meets a provider that is already open;
    // lockedAtOpeningRecovers has the other case.
    QVERIFY(BillDao().insertOrReplace(plainBill(1, QStringLiteral("before"))).ok());
    {
        // Another program holding the whole file, as a backup tool does.
        SqlFile holder(tmp.dataFile());
        // An exclusive lock on a rollback-journal file shuts out readers as well as writers, which
        // is why even findById fails below.
        QCOMPARE(holder.exec(QStringLiteral("BEGIN EXCLUSIVE")), QString());
        QTest::ignoreMessage(QtWarningMsg, "the database is locked by another program");
        QVERIFY(!BillDao().insertOrReplace(plainBill(2, QStringLiteral("while held"))).ok());
        QVERIFY(tmp.provider().isBusy());
        QCOMPARE(recorder.notices, QList<DBProvider::Notice>{DBProvider::Notice::Busy});
        // Told once; the next calls do not wait at all.
        QCOMPARE(busyTimeout(tmp.db()), 0);
        QVERIFY(!BillDao().findById(1).ok());
        QVERIFY(!BillDao().insertOrReplace(plainBill(3, QStringLiteral("again"))).ok());
        QCOMPARE(recorder.notices.size(), 1);
        QCOMPARE(holder.exec(QStringLiteral("ROLLBACK")), QString());
    }
    // The lock is gone: the next call finds it so by itself.
    QVERIFY(BillDao().insertOrReplace(plainBill(2, QStringLiteral("after"))).ok());
    QVERIFY(!tmp.provider().isBusy());
    QCOMPARE(recorder.notices,
             (QList<DBProvider::Notice>{DBProvider::Notice::Busy, DBProvider::Notice::Free}));
    // The wait dropped to 0 while the file was held, so it must be set back, or each later brief
    // lock would fail at once.
    QCOMPARE(busyTimeout(tmp.db()), DBProvider::kBusyTimeoutMs);
    SqlFile f(tmp.dataFile());
    // Bills 1 and 2 are there. Refused writes are not kept for later: bill 3 was tried only under
    // the lock and never arrives, and bill 2 is there because it was saved again.
    QCOMPARE(f.scalar(QStringLiteral("SELECT count(*) FROM user_bill")).toInt(), 2);
    QCOMPARE(f.scalar(QStringLiteral("SELECT count(*) FROM user_bill WHERE id = 3")).toInt(), 0);
}

void TestDbProvider::lockedAtOpeningRecovers()
{
    TempDatabase tmp;
    writeDatabaseWithBill(tmp.dataFile(), QStringLiteral("kept"));
    NoticeRecorder recorder;
    {
        SqlFile holder(tmp.dataFile());
        QCOMPARE(holder.exec(QStringLiteral("BEGIN EXCLUSIVE")), QString());
        QTest::ignoreMessage(QtWarningMsg, "the database is locked by another program");
        QVERIFY(!tmp.provider().database().ok());
        QVERIFY(!tmp.provider().isOpen());
        QVERIFY(!tmp.provider().probeFree());
        QCOMPARE(recorder.notices, QList<DBProvider::Notice>{DBProvider::Notice::Busy});
        QCOMPARE(holder.exec(QStringLiteral("ROLLBACK")), QString());
    }
    // probeFree does more than ask: once the lock is gone it also opens the database, as the next
    // check shows without a call to database().
    QVERIFY(tmp.provider().probeFree());
    QVERIFY(tmp.provider().isOpen());
    QCOMPARE(recorder.notices,
             (QList<DBProvider::Notice>{DBProvider::Notice::Busy, DBProvider::Notice::Free}));
    QCOMPARE(busyTimeout(tmp.db()), DBProvider::kBusyTimeoutMs);
    const DbResult<std::optional<Bill>> found = BillDao().findById(1702000000000123456);
    QVERIFY(found.ok() && found.value());
    QCOMPARE(found.value()->remark.value_or(QString()), QStringLiteral("kept"));
}

void TestDbProvider::readOnlyDatabaseOpensForReading_data()
{
    QTest::addColumn<bool>("folder");
    QTest::addColumn<int>("notice"); // a DBProvider::Notice
    QTest::newRow("file 0444") << false << int(DBProvider::Notice::ReadOnly);
    QTest::newRow("folder 0555") << true << int(DBProvider::Notice::FolderReadOnly);
}

void TestDbProvider::readOnlyDatabaseOpensForReading()
{
    QFETCH(bool, folder);
    QFETCH(int, notice);
    TempDatabase tmp;
    writeDatabaseWithBill(tmp.dataFile(), QStringLiteral("kept"));
    // In a read-only folder the file itself keeps its write bit, but SQLite cannot create a
    // journal beside it, so no write can be made; hence a notice of its own.
    const QString target = folder ? tmp.dataFolder() : tmp.dataFile();
    const QFileDevice::Permissions readOnly = folder
        ? QFileDevice::ReadOwner | QFileDevice::ExeOwner | QFileDevice::ReadGroup | QFileDevice::ExeGroup |
              QFileDevice::ReadOther | QFileDevice::ExeOther
        : QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther;
    QVERIFY(QFile::setPermissions(target, readOnly));
    const QByteArray before = fileBytes(tmp.dataFile());
    NoticeRecorder recorder;

    QTest::ignoreMessage(QtWarningMsg, "the database cannot be written; it is open for reading only");
    QVERIFY(tmp.provider().database().ok());
    QVERIFY(tmp.provider().isReadOnly());
    QCOMPARE(recorder.notices, QList<DBProvider::Notice>{DBProvider::Notice(notice)});
    // Only narrowed: the owner's write bit was never added back.
    QVERIFY(!(QFileInfo(target).permissions() & QFileDevice::WriteOwner));
    // The read and search bits of group and others are gone: 0444 has become 0400, and 0555 has
    // become 0500.
    QCOMPARE(QFileInfo(target).permissions() & kNotOwnerPermissions, QFileDevice::Permissions());

    const DbResult<std::optional<Bill>> found = BillDao().findById(1702000000000123456);
    QVERIFY(found.ok() && found.value());
    QVERIFY(!BillDao().insertOrReplace(plainBill(5, QStringLiteral("refused"))).ok());
    QCOMPARE(recorder.notices.size(), 1);
    QCOMPARE(fileBytes(tmp.dataFile()), before);
    // The owner's write bit goes back on so that the temporary folder can be emptied; files in a
    // folder without it cannot be deleted.
    QVERIFY(QFile::setPermissions(target, readOnly | QFileDevice::WriteOwner));
}

void TestDbProvider::folderOfAnotherOwnerOpensForReading()
{
    // The user's own folder at 0555 is the row above. A folder of another
    // owner cannot even be narrowed, and only its mode says whether it may
    // be written: the process itself must be another user, which only root
    // can arrange (setuid before the test program starts again).
    if (::geteuid() != 0)
        QSKIP("a data folder of another owner can only be made when the tests run as root");
    constexpr uid_t kOther = 65534; // nobody
    TempDatabase tmp;
    writeDatabaseWithBill(tmp.dataFile(), QStringLiteral("kept"));
    QVERIFY(::chown(qPrintable(tmp.dataFile()), kOther, kOther) == 0);
    // root's folder, readable and searchable by everyone, writable by root alone.
    QVERIFY(::chmod(qPrintable(tmp.dataFolder()), 0755) == 0);
    // The way there is opened to others, within the test's home only.
    const QString home = QFileInfo(zv::test::TestEnvironment::home()).absoluteFilePath();
    // Climbs from the parent of the data folder up to and including home. Every folder on a path
    // needs the search bit, or the child could not even reach the file; above home nothing is
    // changed.
    for (QString dir = QFileInfo(tmp.dataFolder()).absolutePath(); dir.startsWith(home);
         dir = QFileInfo(dir).absolutePath()) {
        QVERIFY(QFile::setPermissions(dir, QFileInfo(dir).permissions() | QFileDevice::ExeOther |
                                               QFileDevice::ReadOther));
        if (dir == home)
            break;
    }
    const QByteArray before = fileBytes(tmp.dataFile());

    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The variable hands over the folder and also switches openAsAnotherUser on, which skips
    // itself in an ordinary run.
    env.insert(QStringLiteral("ZV_DB_OTHER_USER_FOLDER"), tmp.dataFolder());
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::MergedChannels);
    // Runs in the child between fork and exec. The group goes first, because a process that has
    // given up root may no longer change it. _exit leaves without running the parent's exit
    // handlers, and 97 tells a failed switch apart from a failed test.
    child.setChildProcessModifier([] {
        if (::setgid(kOther) != 0 || ::setuid(kOther) != 0)
            ::_exit(97);
    });
    // The program starts itself again, limited to the one test function, because a process cannot
    // take root back after setuid and this one still needs it.
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("tst_db_provider"), QStringLiteral("openAsAnotherUser")});
    if (!child.waitForStarted(60000))
        QSKIP(qPrintable(QStringLiteral("the test program cannot start as another user here: ") +
                         child.errorString()));
    QVERIFY(child.waitForFinished(60000));
    const QByteArray said = child.readAll();
    // No mention of the test in the output means that the child never got that far, which says
    // nothing about the provider: a skip, not a failure.
    if (child.exitCode() == 97 || !said.contains("openAsAnotherUser"))
        QSKIP(qPrintable(QStringLiteral("the test program cannot run as another user here: ") +
                         QString::fromLocal8Bit(said)));
    // A skipped test also ends with exit code 0, so the PASS line is asked for as well.
    QVERIFY2(child.exitCode() == 0 && said.contains("PASS   : TestDbProvider::openAsAnotherUser()"),
             said.constData());
    QCOMPARE(fileBytes(tmp.dataFile()), before);
}

void TestDbProvider::openAsAnotherUser()
{
    const QString folder = qEnvironmentVariable("ZV_DB_OTHER_USER_FOLDER");
    if (folder.isEmpty())
        QSKIP("run only by folderOfAnotherOwnerOpensForReading, as another user");
    // Without this the test could pass for the wrong reason, for instance when the switch of user
    // had no effect.
    QVERIFY(!QFileInfo(folder).isWritable());
    DBProvider provider(folder, folder);
    DBProvider::setInstance(&provider);
    NoticeRecorder recorder;
    const DbResult<QSqlDatabase> opened = provider.database();
    QVERIFY2(opened.ok(), qPrintable(opened.error()));
    QVERIFY(provider.isReadOnly());
    QCOMPARE(recorder.notices, QList<DBProvider::Notice>{DBProvider::Notice::FolderReadOnly});
    const DbResult<std::optional<Bill>> found = BillDao().findById(1702000000000123456);
    QVERIFY(found.ok() && found.value());
    QCOMPARE(found.value()->remark.value_or(QString()), QStringLiteral("kept"));
    QVERIFY(!BillDao().insertOrReplace(plainBill(5, QStringLiteral("refused"))).ok());
    QCOMPARE(recorder.notices.size(), 1);
    DBProvider::setInstance(nullptr);
}

void TestDbProvider::damagedPageIsToldOnceAndNothingIsWritten_data()
{
    QTest::addColumn<bool>("onWorker");
    QTest::newRow("found by the UI connection") << false;
    QTest::newRow("found by a worker's connection") << true;
}

void TestDbProvider::damagedPageIsToldOnceAndNothingIsWritten()
{
    QFETCH(bool, onWorker);
    TempDatabase tmp;
    {
        // Made as the application makes it, and closed again.
        DBProvider maker(tmp.dataFolder(), tmp.documentsFolder());
        // Daos write through the current instance, so maker takes that place and gives it back
        // before it is destroyed. tmp's own provider stays unopened and has no pages in its cache
        // that could hide the damage.
        DBProvider::setInstance(&maker);
        QList<Bill> bills;
        for (int id = 1; id <= 120; ++id)
            bills << plainBill(id, zv::test::pageMarkRemark(id, 3000));
        QVERIFY(BillDao().saveAll(bills).ok());
        DBProvider::setInstance(&tmp.provider());
    }
    // The returned id belongs to a bill whose reading fails from now on. Being above 2 it leaves
    // bill 1 readable, the counterpart in the checks below.
    const qint64 damaged = zv::test::damageBillPage(tmp.dataFile());
    QVERIFY(damaged > 2);
    QStringList heard;
    DBProvider::setUnreadableHandler(
        [&heard](const QString& path, const QString& reason) { heard << path + " | " + reason; });
    // A guard, because a failing check returns from the middle of the function, and the handler
    // would then refer to a heard that is gone.
    const auto forget = qScopeGuard([] { DBProvider::setUnreadableHandler({}); });
    NoticeRecorder recorder;

    // The opening reads the header and the schema only: nothing is found yet.
    QVERIFY(tmp.provider().database().ok());
    QVERIFY(!tmp.provider().isDamaged());
    const DbResult<std::optional<Bill>> whole = BillDao().findById(1);
    QVERIFY(whole.ok() && whole.value());
    const QByteArray before = fileBytes(tmp.dataFile());
    // The journal the maker's commits kept beside it, holding none.
    const QString journal = tmp.dataFile() + QStringLiteral("-journal");
    const QByteArray journalBefore = fileBytes(journal);
    const QStringList filesBefore = QDir(tmp.dataFolder()).entryList(QDir::Files | QDir::Hidden);
    QCOMPARE(filesBefore, (QStringList{"zelvikapp.db", "zelvikapp.db-journal"}));

    if (onWorker) {
        bool failed = false;
        // A QSqlDatabase connection may be used only in the thread that made it, so the worker
        // needs a provider of its own. It is set as the thread's instance for BillDao and taken
        // out before reader is destroyed. The result leaves through failed, which is read only
        // after join.
        std::thread worker([&failed, &tmp, damaged] {
            DBProvider reader(tmp.dataFolder(), tmp.dataFolder());
            reader.makeReader();
            DBProvider::setThreadInstance(&reader);
            failed = !BillDao().findById(damaged).ok();
            DBProvider::setThreadInstance(nullptr);
        });
        worker.join();
        QVERIFY(failed);
        // What the worker found may reach the UI thread's provider only when events are processed,
        // so this check waits and retries.
        QTRY_VERIFY(tmp.provider().isDamaged());
    } else {
        QVERIFY(!BillDao().findById(damaged).ok());
        QVERIFY(tmp.provider().isDamaged());
    }
    QCOMPARE(heard, QStringList{tmp.dataFile() + " | a damaged page"});

    // Nothing more is written, and nobody is told again.
    QVERIFY(tmp.provider().isReadOnly());
    QVERIFY(!BillDao().insertOrReplace(plainBill(5, QStringLiteral("refused"))).ok());
    QVERIFY(!BillDao().findById(damaged).ok());
    QVERIFY(BillDao().findById(1).ok());
    QCOMPARE(heard.size(), 1);
    QCOMPARE(recorder.notices, QList<DBProvider::Notice>());
    QCOMPARE(fileBytes(tmp.dataFile()), before);
    QCOMPARE(fileBytes(journal), journalBefore);
    QCOMPARE(QDir(tmp.dataFolder()).entryList(QDir::Files | QDir::Hidden), filesBefore);
}

void TestDbProvider::damagedOlderFileIsNotUpgraded()
{
    TempDatabase tmp;
    // At 912 the opening has an upgrade to write, and that is what the damage must prevent. The
    // same damage in a file at 913 is found only when the page is read.
    writeDatabaseWithBills(tmp.dataFile(), 120, 912);
    QVERIFY(zv::test::damageBillPage(tmp.dataFile()) > 0);
    const QByteArray before = fileBytes(tmp.dataFile());
    QStringList heard;
    DBProvider::setUnreadableHandler(
        [&heard](const QString& path, const QString& reason) { heard << path + " | " + reason; });
    const auto forget = qScopeGuard([] { DBProvider::setUnreadableHandler({}); });

    for (int i = 0; i < 2; ++i)
        QVERIFY(!tmp.provider().database().ok());
    QCOMPARE(heard.size(), 1);
    QVERIFY2(heard.first().startsWith(tmp.dataFile() + " | "), qPrintable(heard.first()));
    QVERIFY(!tmp.provider().unreadableReason().isEmpty());
    QCOMPARE(fileBytes(tmp.dataFile()), before);
    QCOMPARE(SqlFile(tmp.dataFile()).userVersion(), 912);
}

void TestDbProvider::workerReaderReadsBesideTheUiConnection()
{
    TempDatabase tmp;
    NoticeRecorder recorder;
    QVERIFY(BillDao().insertOrReplace(plainBill(1, QStringLiteral("shared"))).ok());
    // What a reading worker sees, from its own thread (no test macros there).
    struct Seen
    {
        bool ownProvider = false;
        QString remark;
        bool failed = false;
        int wait = -1;
    };
    // Makes a new reader on a new thread for each call, so nothing is carried over from one
    // reading to the next. The join comes before the return, because the thread writes into seen
    // by reference.
    const auto readOnWorker = [](const QString& folder) {
        Seen seen;
        std::thread worker([&] {
            DBProvider reader(folder, folder);
            reader.makeReader();
            DBProvider::setThreadInstance(&reader);
            seen.ownProvider = &DBProvider::db() == &reader;
            const DbResult<std::optional<Bill>> found = BillDao().findById(1);
            seen.failed = !found.ok();
            if (found.ok() && found.value())
                seen.remark = found.value()->remark.value_or(QString());
            if (reader.isOpen())
                seen.wait = busyTimeout(reader.database().value());
            DBProvider::setThreadInstance(nullptr);
        });
        worker.join();
        return seen;
    };

    const Seen first = readOnWorker(tmp.dataFolder());
    QVERIFY(first.ownProvider);
    QCOMPARE(first.remark, QStringLiteral("shared"));
    QCOMPARE(&DBProvider::db(), &tmp.provider());

    // Locked by another program: the worker's read fails after its wait,
    // nobody is told, and the UI thread's connection stays as it was.
    {
        SqlFile holder(tmp.dataFile());
        QCOMPARE(holder.exec(QStringLiteral("BEGIN EXCLUSIVE")), QString());
        const Seen locked = readOnWorker(tmp.dataFolder());
        QVERIFY(locked.failed);
        QCOMPARE(holder.exec(QStringLiteral("ROLLBACK")), QString());
    }
    QCOMPARE(recorder.notices, QList<DBProvider::Notice>());
    QVERIFY(!tmp.provider().isBusy());
    QCOMPARE(readOnWorker(tmp.dataFolder()).wait, DBProvider::kBusyTimeoutMs);

    // A reader never creates or upgrades: an older file stays as it is.
    const QString older = zv::test::TestEnvironment::newFolder(QStringLiteral("older"));
    const QString olderFile = older + QStringLiteral("/zelvikapp.db");
    writeDatabaseWithBill(olderFile, QStringLiteral("old"), 912);
    // The UI thread's provider would bring 912 up to 913; a reader has to refuse the file instead.
    QVERIFY(readOnWorker(older).failed);
    SqlFile f(olderFile);
    QCOMPARE(f.scalar(QStringLiteral("PRAGMA user_version")).toInt(), 912);
    QCOMPARE(recorder.notices, QList<DBProvider::Notice>());
}

void TestDbProvider::commitsLeaveNoTransactionInTheJournal()
{
    QString file;
    QString folder;
    {
        TempDatabase tmp;
        file = tmp.dataFile();
        folder = tmp.dataFolder();
        // Both saves write the same id. Were the second one undone by a leftover journal, the old
        // remark "first" would come back, so the text tells the two states apart.
        QVERIFY(BillDao().saveAll({plainBill(1702000000000123456, QStringLiteral("first"))}).ok());
        QVERIFY(BillDao().saveAll({plainBill(1702000000000123456, QStringLiteral("kept"))}).ok());
        // The journal stays beside the file between commits, holding none:
        // another program's opening finds nothing to put back.
        const QByteArray journal = fileBytes(file + QStringLiteral("-journal"));
        QVERIFY(QFileInfo::exists(file + QStringLiteral("-journal")));
        // SQLite plays a journal back only if it begins with the magic, whose first byte is 0xd9.
        // An empty file or one with its header zeroed is therefore at rest.
        QVERIFY2(journal.isEmpty() || journal.at(0) == 0, journal.left(8).toHex().constData());
        // A read-only reader of the same file has nothing to do with it.
        QCOMPARE(billRemark(file), QStringLiteral("kept"));
    }
    // Committed for good: the file alone holds the last write.
    QFile::remove(file + QStringLiteral("-journal"));
    QCOMPARE(billRemark(file), QStringLiteral("kept"));
}

void TestDbProvider::shortFileBesideAJournal_data()
{
    QTest::addColumn<bool>("withJournal");
    QTest::addColumn<QByteArray>("journal");
    QTest::addColumn<bool>("looksWhole");
    const QByteArray magic = QByteArray::fromHex("d9d505f920a163d7");
    QTest::newRow("no journal") << false << QByteArray() << false;
    QTest::newRow("empty journal") << true << QByteArray() << false;
    QTest::newRow("journal with its header zeroed") << true << QByteArray(4096, '\0') << false;
    // 8 bytes of magic and 4088 others make 4096, as long as the zeroed journal, so the length
    // cannot be what sets the two rows apart.
    QTest::newRow("journal holding a transaction") << true << magic + seededBytes(4088, 7) << true;
}

void TestDbProvider::shortFileBesideAJournal()
{
    QFETCH(bool, withJournal);
    QFETCH(QByteArray, journal);
    QFETCH(bool, looksWhole);
    TempDatabase tmp;
    writeDatabaseWithBills(tmp.dataFile(), 8);
    QByteArray bytes = fileBytes(tmp.dataFile());
    // Two remarks of 3000 characters do not fit on one page of 4096 bytes, so eight bills and the
    // schema take more than eight pages in all. Half of the file is then sure to lack pages that
    // its header counts.
    QVERIFY(bytes.size() > 8 * 4096);
    bytes.truncate(bytes.size() / 2);
    QVERIFY(writeBytes(tmp.dataFile(), bytes));
    // Only checkFile is called, never database(): the bytes behind the magic are no transaction
    // that SQLite could play back.
    if (withJournal)
        QVERIFY(writeBytes(tmp.dataFile() + QStringLiteral("-journal"), journal));
    // A journal that holds a transaction lets SQLite put the file right
    // when it opens; one that holds none says nothing of the file's size.
    QCOMPARE(tmp.provider().checkFile(), looksWhole);
}

void TestDbProvider::writeAheadLogFileKeepsItsMode()
{
    TempDatabase tmp;
    writeDatabaseWithBill(tmp.dataFile(), QStringLiteral("logged"));
    {
        SqlFile f(tmp.dataFile());
        QCOMPARE(f.scalar(QStringLiteral("PRAGMA journal_mode = WAL")).toString(), QStringLiteral("wal"));
    }
    QVERIFY(BillDao().saveAll({plainBill(1702000000000123457, QStringLiteral("more"))}).ok());
    QSqlQuery mode(tmp.db());
    QVERIFY(mode.exec(QStringLiteral("PRAGMA journal_mode")) && mode.next());
    QCOMPARE(mode.value(0).toString(), QStringLiteral("wal"));
    QCOMPARE(billRemark(tmp.dataFile()), QStringLiteral("logged"));
}

// The class with Q_OBJECT is defined in this source file, so moc's output must be included after
// it for the program to link.
ZV_TEST_MAIN(TestDbProvider)
#include "tst_db_provider.moc"
