#include "db/db_provider.h"

#include "core/private_files.h"
#include "db/bill_derived_schema.h"
#include "db/db_log.h"
#include "db/db_schema.h"
#include "db/schema_upgrade.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardPaths>

#include <atomic>
#include <mutex>

namespace zv {

namespace {

DBProvider* g_installed = nullptr;
DBProvider* g_default = nullptr;
thread_local DBProvider* t_thread = nullptr;
DBProvider::UnreadableHandler g_unreadableHandler;
DBProvider::NoticeHandler g_noticeHandler;
std::mutex g_observerMutex;
std::function<void(const QSqlDatabase&)> g_openObserver;

constexpr int kSqliteBusy = 5;
constexpr int kSqliteLocked = 6;
constexpr int kSqliteReadOnly = 8;
constexpr int kSqliteCorrupt = 11;

void setWait(const QSqlDatabase& db, int ms)
{
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("PRAGMA busy_timeout = %1").arg(ms)))
        qCWarning(lcDb).noquote() << "cannot set the lock wait:" << q.lastError().text();
}

const QByteArray kSqliteMagic("SQLite format 3\0", 16);
constexpr qint64 kHeaderSize = 100;

quint32 bigEndian(const QByteArray& bytes, int at, int size)
{
    quint32 v = 0;
    for (int i = 0; i < size; ++i)
        v = (v << 8) | quint8(bytes.at(at + i));
    return v;
}

/// Whether a rollback journal at `journalPath` may hold a transaction that
/// SQLite puts back when it opens the file: SQLite's own test, a first byte
/// that is not zero. The journal kept between commits (see keepJournal) is
/// left with its header zeroed, or empty, and holds nothing.
bool journalMayBeHot(const QString& journalPath)
{
    QFile journal(journalPath);
    if (!journal.exists())
        return false;
    // One that cannot be read may be hot all the same.
    if (!journal.open(QIODevice::ReadOnly))
        return true;
    char first = 0;
    return journal.getChar(&first) && first != 0;
}

/// Keeps the rollback journal between commits, for the writing connection
/// of a rollback-journal file. SQLite then ends a commit by zeroing the
/// journal's header and syncing that, instead of removing the file; the next
/// commit writes into the file already there, whose size the file system has
/// already recorded, where a journal made anew for every commit had each of
/// its syncs write the file's metadata too. A large transaction's journal is cut back to
/// `kKeptJournalBytes` after it. The mode belongs to the connection: the
/// file itself stays a rollback-journal file that any reader opens as
/// before, and a file in another mode (a write-ahead log) is left in it.
void keepJournal(const QSqlDatabase& db)
{
    constexpr qint64 kKeptJournalBytes = 8 * 1024 * 1024;
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("PRAGMA journal_mode")) || !q.next() ||
        q.value(0).toString().compare(QLatin1String("delete"), Qt::CaseInsensitive) != 0)
        return;
    q.finish();
    if (!q.exec(QStringLiteral("PRAGMA journal_size_limit = %1").arg(kKeptJournalBytes)) ||
        !q.exec(QStringLiteral("PRAGMA journal_mode = PERSIST")))
        qCWarning(lcDb).noquote() << "the journal is removed after every commit:" << q.lastError().text();
}

/// Why an existing file cannot be a database this build may open; empty when
/// it is missing, empty (SQLite makes an empty file a new database) or its
/// header describes a whole database. Reads the header only.
QString inspectFile(const QString& path)
{
    QFile file(path);
    if (!file.exists() || file.size() == 0)
        return QString();
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("cannot be opened: ") + file.errorString();
    const QByteArray header = file.read(kHeaderSize);
    if (header.size() < kHeaderSize || !header.startsWith(kSqliteMagic))
        return QStringLiteral("not an SQLite database");
    quint32 pageSize = bigEndian(header, 16, 2);
    if (pageSize == 1)
        pageSize = 65536;
    if (pageSize < 512 || pageSize > 65536 || (pageSize & (pageSize - 1)) != 0)
        return QStringLiteral("damaged header (page size %1)").arg(pageSize);
    // With a journal or write-ahead log beside it, SQLite puts the file right
    // when it opens; its size says nothing until then.
    if (journalMayBeHot(path + QStringLiteral("-journal")) ||
        QFileInfo::exists(path + QStringLiteral("-wal")))
        return QString();
    // The page count in the header holds only while it was written together
    // with the change counter.
    const quint32 pages = bigEndian(header, 28, 4);
    if (pages > 0 && bigEndian(header, 24, 4) == bigEndian(header, 92, 4)) {
        const qint64 expected = qint64(pages) * pageSize;
        if (file.size() < expected)
            return QStringLiteral("cut short: %1 of %2 bytes").arg(file.size()).arg(expected);
    }
    return QString();
}

QString nextConnectionName()
{
    static std::atomic<int> counter{0};
    return QStringLiteral("zv_db_%1").arg(++counter);
}

/// True when the file looks like a complete SQLite database of the given size.
bool looksLikeCopyOf(const QString& copy, qint64 expectedSize)
{
    QFile f(copy);
    if (f.size() != expectedSize || !f.open(QIODevice::ReadOnly))
        return false;
    if (expectedSize == 0)
        return true; // SQLite treats an empty file as an empty database
    return f.read(kSqliteMagic.size()) == kSqliteMagic;
}

} // namespace

DBProvider::DBProvider(const QString& dataFolder, const QString& documentsFolder)
    : m_dataFolder(dataFolder), m_documentsFolder(documentsFolder), m_connectionName(nextConnectionName())
{
}

DBProvider::~DBProvider()
{
    // Kept statements hold the connection; they go before it closes.
    m_statements.clear();
    if (QSqlDatabase::contains(m_connectionName)) {
        QSqlDatabase::database(m_connectionName, false).close();
        QSqlDatabase::removeDatabase(m_connectionName);
    }
}

DBProvider& DBProvider::db()
{
    if (t_thread)
        return *t_thread;
    if (g_installed)
        return *g_installed;
    if (!g_default) {
        g_default = new DBProvider;
        // Closed while the application object still exists: the SQL driver
        // and its connection registry do not outlive it.
        qAddPostRoutine([] {
            delete g_default;
            g_default = nullptr;
        });
    }
    return *g_default;
}

void DBProvider::setInstance(DBProvider* provider)
{
    g_installed = provider;
}

void DBProvider::setThreadInstance(DBProvider* provider)
{
    t_thread = provider;
}

void DBProvider::setOpenObserver(std::function<void(const QSqlDatabase&)> observer)
{
    const std::lock_guard lock(g_observerMutex);
    g_openObserver = std::move(observer);
}

void DBProvider::setUnreadableHandler(UnreadableHandler handler)
{
    g_unreadableHandler = std::move(handler);
}

void DBProvider::setNoticeHandler(NoticeHandler handler)
{
    g_noticeHandler = std::move(handler);
}

void DBProvider::noteError(const QSqlError& error)
{
    if (error.isValid())
        noteResultCode(error.nativeErrorCode().toInt());
}

void DBProvider::noteResultCode(int code)
{
    db().noteCode(code);
}

void DBProvider::noteCode(int code)
{
    // Extended result codes keep the primary code in their low byte.
    const int primary = code & 0xff;
    if (primary == kSqliteBusy || primary == kSqliteLocked) {
        markBusy();
    } else if (primary == kSqliteReadOnly) {
        markReadOnly();
    } else if (primary == kSqliteCorrupt) {
        if (!m_quiet) {
            markDamaged();
            return;
        }
        // A worker's reading connection found it: the UI thread's provider
        // stops writing and tells the user, from the UI thread.
        if (QCoreApplication* app = QCoreApplication::instance())
            QMetaObject::invokeMethod(app, [] { DBProvider::db().markDamaged(); }, Qt::QueuedConnection);
    }
}

void DBProvider::markDamaged()
{
    if (m_damaged || m_quiet)
        return;
    m_damaged = true;
    // The damage notice says more than the read-only one would.
    m_readOnly = true;
    m_readOnlyTold = true;
    const QString file = path();
    qCWarning(lcDb).noquote() << "the database has a damaged page; nothing more is written to it:" << file;
    if (m_open) {
        QSqlQuery q(QSqlDatabase::database(m_connectionName, false));
        if (!q.exec(QStringLiteral("PRAGMA query_only = ON")))
            qCWarning(lcDb).noquote() << "cannot stop writes:" << q.lastError().text();
    }
    if (g_unreadableHandler)
        g_unreadableHandler(file, QStringLiteral("a damaged page"));
}

void DBProvider::markBusy()
{
    if (m_busy || m_quiet)
        return;
    m_busy = true;
    qCWarning(lcDb) << "the database is locked by another program";
    // Waiting again on every query of a screen would freeze the window for
    // their sum; the next calls try the lock once, without waiting.
    if (m_open)
        setWait(QSqlDatabase::database(m_connectionName, false), 0);
    if (g_noticeHandler)
        g_noticeHandler(Notice::Busy);
}

void DBProvider::markFree()
{
    if (!m_busy)
        return;
    m_busy = false;
    qCInfo(lcDb) << "the database is free again";
    if (m_open)
        setWait(QSqlDatabase::database(m_connectionName, false), m_waitMs);
    if (g_noticeHandler)
        g_noticeHandler(Notice::Free);
}

void DBProvider::markReadOnly()
{
    m_readOnly = true;
    if (m_readOnlyTold)
        return;
    m_readOnlyTold = true;
    qCWarning(lcDb) << "the database cannot be written; it is open for reading only";
    if (g_noticeHandler && !m_quiet)
        g_noticeHandler(m_folderReadOnly ? Notice::FolderReadOnly : Notice::ReadOnly);
}

bool DBProvider::folderMayWrite(const QString& folder)
{
    return PrivateFiles::ownerMayWrite(folder) && QFileInfo(folder).isWritable();
}

bool DBProvider::mayWrite(const QString& path)
{
    const QFileInfo file(path);
    if (file.exists())
        return PrivateFiles::ownerMayWrite(path) && file.isWritable() && folderMayWrite(file.absolutePath());
    return folderMayWrite(file.absolutePath());
}

bool DBProvider::probeFree()
{
    if (!m_open) {
        (void)database();
        return m_open && !m_busy;
    }
    QSqlDatabase connection = QSqlDatabase::database(m_connectionName, false);
    QSqlQuery q(connection);
    // A write lock, taken and given back at once; a read-only file can only be read.
    const bool taken = m_readOnly ? q.exec(QStringLiteral("SELECT count(*) FROM sqlite_master"))
                                  : q.exec(QStringLiteral("BEGIN IMMEDIATE"));
    if (!taken) {
        noteError(q.lastError());
        return false;
    }
    q.finish();
    if (!m_readOnly)
        q.exec(QStringLiteral("ROLLBACK"));
    markFree();
    return true;
}

bool DBProvider::checkFile()
{
    if (!m_unreadable.isEmpty())
        return false;
    if (m_open)
        return true;
    const QString file = path();
    const QString reason = inspectFile(file);
    if (reason.isEmpty())
        return true;
    markUnreadable(file, reason);
    return false;
}

DbError DBProvider::markUnreadable(const QString& path, const QString& reason)
{
    if (m_unreadable.isEmpty()) {
        m_unreadable = path + QStringLiteral(": ") + reason;
        qCWarning(lcDb).noquote() << "the database cannot be read and is left untouched:" << m_unreadable;
        if (g_unreadableHandler && !m_quiet)
            g_unreadableHandler(path, reason);
    }
    return DbError{QStringLiteral("the database cannot be read and is left untouched: ") + m_unreadable};
}

QString DBProvider::path() const
{
    if (m_open)
        return m_openPath;
    const DbResult<QString> p = databasePath();
    return p.ok() ? p.value() : QString();
}

DbResult<QString> DBProvider::databasePath() const
{
    const QString folder = m_dataFolder.isEmpty()
                               ? QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)
                               : m_dataFolder;
    if (folder.isEmpty())
        return DbError{QStringLiteral("no application data folder")};
    // A folder that is there but cannot be narrowed (another owner's) still
    // holds the file; whether it may be written is decided at the opening.
    if (!PrivateFiles::makeFolder(folder) && !QFileInfo(folder).isDir())
        return DbError{QStringLiteral("cannot create the application data folder ") + folder};
    return QDir(folder).filePath(QString::fromLatin1(kFileName));
}

DbResult<QSqlDatabase> DBProvider::database()
{
    if (m_open) {
        if (m_busy)
            probeFree();
        return QSqlDatabase::database(m_connectionName, false);
    }
    if (!m_unreadable.isEmpty())
        return DbError{QStringLiteral("the database cannot be read and is left untouched: ") + m_unreadable};

    const DbResult<QString> newPath = databasePath();
    if (!newPath)
        return DbError{newPath.error()};
    QString openPath = newPath.value();
    if (!QFileInfo::exists(openPath))
        openPath = moveOldFile(openPath);

    if (const QString reason = inspectFile(openPath); !reason.isEmpty())
        return markUnreadable(openPath, reason);
    if (!mayWrite(openPath)) {
        // Made read-only by the user or another program: never made writable here.
        m_folderReadOnly = !folderMayWrite(QFileInfo(openPath).absolutePath());
        markReadOnly();
        if (!QFileInfo::exists(openPath))
            return DbError{QStringLiteral("the data folder cannot be written: ") + QFileInfo(openPath).absolutePath()};
    }
    // Owner-only from the start: SQLite would make it readable by everyone,
    // and its journals take the mode of the file.
    if (!QFileInfo::exists(openPath))
        PrivateFiles::createFile(openPath);
    else
        PrivateFiles::restrictFile(openPath);

    qCDebug(lcDb).noquote() << "opening database version=" << CURRENT_DB_VERSION << "  path=" << openPath;
    const DbResult<void> opened = initDB(openPath);
    if (!opened)
        return DbError{opened.error()};
    m_open = true;
    m_openPath = openPath;
    markFree();
    QSqlDatabase db = QSqlDatabase::database(m_connectionName, false);
    std::function<void(const QSqlDatabase&)> observer;
    {
        const std::lock_guard lock(g_observerMutex);
        observer = g_openObserver;
    }
    if (observer)
        observer(db);
    return db;
}

QString DBProvider::moveOldFile(const QString& newPath) const
{
    const QString docs = m_documentsFolder.isEmpty()
                             ? QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)
                             : m_documentsFolder;
    if (docs.isEmpty())
        return newPath;
    const QString oldPath = QDir(docs).filePath(QString::fromLatin1(kFileName));
    const QFileInfo oldInfo(oldPath);
    if (!oldInfo.isFile())
        return newPath;

    // Copy under a temporary name and rename only a checked copy, so a failed
    // or interrupted move never leaves a file at the new path that would hide
    // the user's data and stop the next start from trying again.
    const QString tempPath = newPath + QStringLiteral(".moving");
    auto fail = [&](const QString& why) {
        qCWarning(lcDb).noquote() << "========zelvik db migration failed: " << why;
        if (QFileInfo(tempPath).isFile())
            QFile::remove(tempPath);
        return oldPath; // use the old file where it lies for this run
    };
    if (QFileInfo::exists(tempPath) && !QFile::remove(tempPath))
        return fail(QStringLiteral("cannot remove the stale copy ") + tempPath);
    if (!QFile::copy(oldPath, tempPath))
        return fail(QStringLiteral("cannot copy ") + oldPath + QStringLiteral(" to ") + tempPath);
    if (!looksLikeCopyOf(tempPath, oldInfo.size()))
        return fail(QStringLiteral("the copy of ") + oldPath + QStringLiteral(" is incomplete"));
    if (!QFile::rename(tempPath, newPath))
        return fail(QStringLiteral("cannot rename ") + tempPath + QStringLiteral(" to ") + newPath);
    if (!QFile::remove(oldPath))
        qCWarning(lcDb).noquote() << "old database file left behind:" << oldPath;
    return newPath;
}

DbResult<void> DBProvider::initDB(const QString& path)
{
    if (!QSqlDatabase::isDriverAvailable(QStringLiteral("QSQLITE")))
        return DbError{QStringLiteral("the SQLite driver of QtSql is not available")};
    {
        QSqlDatabase db = QSqlDatabase::contains(m_connectionName)
                              ? QSqlDatabase::database(m_connectionName, false)
                              : QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connectionName);
        db.setDatabaseName(path);
        QString options = QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(m_waitMs);
        if (m_readOnly)
            options += QStringLiteral(";QSQLITE_OPEN_READONLY");
        db.setConnectOptions(options);
        if (!db.open())
            return DbError{QStringLiteral("cannot open ") + path + QStringLiteral(": ") +
                           db.lastError().text()};
        // A connection setting, not stored in the file: the sorts of long
        // lists (an account's bills, a year's statistics) stay in memory
        // instead of going through a temporary file.
        if (QSqlQuery tune(db); !tune.exec(QStringLiteral("PRAGMA temp_store = MEMORY")))
            qCWarning(lcDb).noquote() << "cannot keep sorts in memory:" << tune.lastError().text();
        if (m_busy)
            setWait(db, 0);
        bool unreadable = false;
        QSqlError failed;
        const DbResult<void> prepared = prepareSchema(db, m_readOnly, &unreadable, &failed);
        const int failedCode = failed.nativeErrorCode().toInt();
        // A damaged page met while opening: the file is left as it is, like one that is no database.
        if (!prepared && (failedCode & 0xff) == kSqliteCorrupt)
            unreadable = true;
        if (!unreadable)
            noteCode(failedCode);
        if (unreadable) {
            // Refused at its first read: nothing was written.
            m_statements.clear();
            db.close();
            return markUnreadable(path, prepared.error());
        }
        if (prepared && !m_readOnly)
            keepJournal(db);
        if (!prepared) {
            // Statements left prepared on the handle would keep it from closing.
            m_statements.clear();
            db.close();
        }
        return prepared;
    }
}

bool DBProvider::executeSql(QSqlDatabase& db, const QString& statement)
{
    qCDebug(lcDb).noquote() << "=======SQL========== " + statement;
    QSqlQuery q(db);
    if (!q.exec(statement)) {
        qCWarning(lcDb).noquote() << "SQL failed:" << statement << q.lastError().text();
        return false;
    }
    return true;
}

DbResult<void> DBProvider::prepareSchema(QSqlDatabase& db, bool readOnly, bool* unreadable, QSqlError* failed)
{
    QSqlQuery q(db);
    // Tells the caller which error stopped it, on every way out.
    struct Keep
    {
        QSqlQuery& q;
        QSqlError* out;
        ~Keep()
        {
            if (q.lastError().isValid())
                *out = q.lastError();
        }
    } keep{q, failed};
    // SQLITE_CORRUPT and SQLITE_NOTADB: the file is no database to use.
    auto refused = [&q] {
        const QString code = q.lastError().nativeErrorCode();
        return code == QLatin1String("11") || code == QLatin1String("26");
    };
    if (!q.exec(QStringLiteral("PRAGMA user_version")) || !q.next()) {
        *unreadable = refused();
        return DbError{QStringLiteral("cannot read the schema version: ") + q.lastError().text()};
    }
    const int version = q.value(0).toInt();
    q.finish();
    // The version sits in the header; reading the schema reaches the pages.
    if (!q.exec(QStringLiteral("SELECT count(*) FROM sqlite_master")) || !q.next()) {
        *unreadable = refused();
        return DbError{QStringLiteral("cannot read the schema: ") + q.lastError().text()};
    }
    q.finish();

    if (version > CURRENT_DB_VERSION) {
        // Written by a newer build: its schema is a superset this build can
        // read; stamping it down would make the newer build skip its own steps.
        qCWarning(lcDb) << "database version" << version << "is newer than" << CURRENT_DB_VERSION
                        << "- opened as it is";
        return {};
    }
    if (version > 0 && version < CURRENT_DB_VERSION && !readOnly) {
        // An upgrade rewrites much of the file: never over a damaged page.
        // Only once per upgrade, so the whole file's check costs no start.
        if (!q.exec(QStringLiteral("PRAGMA quick_check(1)")) || !q.next()) {
            *unreadable = refused();
            return DbError{QStringLiteral("cannot check the file before its upgrade: ") + q.lastError().text()};
        }
        const QString check = q.value(0).toString();
        q.finish();
        if (check != QLatin1String("ok")) {
            *unreadable = true;
            return DbError{QStringLiteral("damaged: ") + check};
        }
    }
    if (readOnly) {
        // Nothing can be created or upgraded in a file that may not be written.
        if (version == CURRENT_DB_VERSION)
            return {};
        return DbError{QStringLiteral("the database cannot be written and is at schema version %1, not %2")
                           .arg(version)
                           .arg(CURRENT_DB_VERSION)};
    }

    if (!q.exec(QStringLiteral("BEGIN EXCLUSIVE")))
        return DbError{QStringLiteral("cannot lock the database: ") + q.lastError().text()};
    auto rollback = [&db](const QString& why) -> DbResult<void> {
        QSqlQuery(db).exec(QStringLiteral("ROLLBACK"));
        return DbError{why};
    };

    if (version == 0) {
        qCDebug(lcDb).noquote() << "creating database version=" << CURRENT_DB_VERSION;
        for (const TableDef& t : DbSchema::tables())
            executeSql(db, DbSchema::createSql(t));
    } else if (version < CURRENT_DB_VERSION) {
        const DbResult<void> upgraded = SchemaUpgrade::upgrade(db, version, CURRENT_DB_VERSION);
        if (!upgraded)
            return rollback(upgraded.error());
    }
    // Index creation also reaches files already at the current version that
    // were written before the indexes existed.
    for (const QString& sql : DbSchema::indexSqls())
        executeSql(db, sql);
    // The tables derived from the bills reach files of every version too.
    BillDerivedSchema::ensure(db, version == 0);
    if (version != CURRENT_DB_VERSION &&
        !q.exec(QStringLiteral("PRAGMA user_version = %1").arg(CURRENT_DB_VERSION)))
        return rollback(QStringLiteral("cannot set the schema version: ") + q.lastError().text());
    if (!q.exec(QStringLiteral("COMMIT")))
        return rollback(QStringLiteral("cannot commit the schema: ") + q.lastError().text());
    return {};
}

} // namespace zv
