#pragma once

#include "db/db_result.h"
#include "db/statement_cache.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QString>

#include <functional>

namespace zv {

/// Owns the one SQLite connection of the process to "zelvikapp.db" in the
/// application data folder. The file is opened on the first call of
/// database(): an old file left in the documents folder by earlier builds is
/// moved once, a new file is created at schema version 913 and an older file
/// is upgraded, both inside one exclusive transaction. A file written by a
/// newer build (version above 913) is opened as it is.
///
/// A failed opening leaves the provider closed and is tried again by the next
/// call. Data-access objects reach the connection only through db().database().
///
/// An existing file that is not a database this build can read (another
/// kind of file, or one cut short) is never opened, written or replaced:
/// every call answers an error naming it, and the handler set with
/// setUnreadableHandler hears of it once. The file is created owner-only
/// (0600), and an existing one loses its group and other bits when it is
/// opened; an owner bit is never added.
///
/// A file or folder that may not be written (its owner's write bit is off,
/// or the system refuses) is opened read-only: reads work, every write fails
/// with an error and the notice handler hears once `Notice::FolderReadOnly`
/// when the folder is the cause, else `Notice::ReadOnly`. A folder that
/// exists is used even where its mode cannot be narrowed (another owner's).
///
/// A statement that finds a damaged page (SQLITE_CORRUPT, on any thread's
/// connection) marks the file damaged: from then on the connection writes
/// nothing (`PRAGMA query_only`), the file is treated as read-only without
/// the read-only notice, and the unreadable handler hears of it once, so the
/// user gets the damaged-file message. Reads of the pages left whole go on.
/// An opening that meets a damaged page, and an upgrade of an older file
/// whose `quick_check` fails, leave the file unreadable and unwritten.
///
/// The connection waits at most `kBusyTimeoutMs` for a lock that another
/// program holds. A statement that still finds the database locked fails
/// and the notice handler hears `Notice::Busy` once; while the database is
/// busy the connection does not wait at all, so one screen's many queries
/// cannot add up to a frozen window. Every later call first tries the lock
/// without waiting (`probeFree`); once it is free the wait is restored and
/// the handler hears `Notice::Free`.
class DBProvider final
{
public:
    using UnreadableHandler = std::function<void(const QString& path, const QString& reason)>;
    enum class Notice
    {
        /// Another program holds the database; changes cannot be saved now.
        Busy,
        /// The lock of another program is gone.
        Free,
        /// The file cannot be written; it is open for reading only.
        ReadOnly,
        /// The data folder cannot be written; the file is open for reading only.
        FolderReadOnly,
    };
    using NoticeHandler = std::function<void(Notice)>;
    /// The longest time a call waits for a lock held by another program.
    static constexpr int kBusyTimeoutMs = 250;
    /// The longest time a worker's writing connection waits for a lock.
    static constexpr int kWorkerWaitMs = 10000;

    static constexpr int CURRENT_DB_VERSION = 913;
    static constexpr const char* kFileName = "zelvikapp.db";

    /// Empty folders mean the platform's application data and documents folders.
    explicit DBProvider(const QString& dataFolder = QString(), const QString& documentsFolder = QString());
    ~DBProvider();
    DBProvider(const DBProvider&) = delete;
    DBProvider& operator=(const DBProvider&) = delete;

    /// The process-wide provider: the one installed with setInstance, else a
    /// default one over the platform folders, created on first use.
    static DBProvider& db();
    /// Installs a provider (tests); nullptr restores the default. The caller keeps ownership.
    static void setInstance(DBProvider* provider);
    /// Installs the connection of a worker thread for the calling thread
    /// alone (a read that runs beside the UI thread, on a provider of its
    /// own); nullptr lets the thread use the process-wide one again.
    static void setThreadInstance(DBProvider* provider);
    /// Told of every connection a provider of this process opens, on the
    /// thread that opened it, once it is ready to read (a trace of what a
    /// screen reads follows it onto the workers' connections too); empty for
    /// none.
    static void setOpenObserver(std::function<void(const QSqlDatabase&)> observer);

    /// Makes this (not yet open) provider a worker's reading connection: the
    /// file is opened for reading only and never created or upgraded (the UI
    /// thread's connection did that), nobody is told of a busy, read-only or
    /// unreadable file (the reads fail with the error instead), and locks are
    /// always waited for, since the UI thread's own writes take them for a moment.
    void makeReader()
    {
        m_quiet = true;
        m_readOnly = true;
        m_readOnlyTold = true;
    }
    /// Makes this (not yet open) provider a worker's writing connection
    /// (the upkeep of the tables derived from the bills): nobody is told of
    /// a busy, read-only or unreadable file (the work fails with the error
    /// instead), and a lock is waited for up to `kWorkerWaitMs`, since the UI
    /// thread's own writes take it for a moment.
    void makeWriter()
    {
        m_quiet = true;
        m_waitMs = kWorkerWaitMs;
    }
    /// The file the open connection works on; empty while closed.
    QString openPath() const { return m_openPath; }

    /// The open connection; opens the file on the first call.
    DbResult<QSqlDatabase> database();
    bool isOpen() const { return m_open; }
    /// The prepared statements kept for the connection.
    StatementCache& statements() { return m_statements; }
    /// The path of the file that is open, or that the next opening will use.
    QString path() const;

    /// Looks at the file the next opening will use without opening it. An
    /// unreadable file marks the provider unreadable (reported once); true
    /// when the file is missing, empty or looks like a whole database.
    bool checkFile();
    /// Why the file cannot be read; empty while it can.
    QString unreadableReason() const { return m_unreadable; }
    /// Who hears of an unreadable file (start-up shows it); empty: the log only.
    static void setUnreadableHandler(UnreadableHandler handler);

    /// Who hears of a busy, free again or read-only database (start-up shows it).
    static void setNoticeHandler(NoticeHandler handler);
    /// Whether the file is open (or will open) for reading only.
    bool isReadOnly() const { return m_readOnly; }
    /// Whether a damaged page was found in the open file (it is then read-only too).
    bool isDamaged() const { return m_damaged; }
    /// Whether the last call found the database locked by another program.
    bool isBusy() const { return m_busy; }
    /// Tries, without waiting, whether the database can be written (read,
    /// when read-only) again; ends the busy state when it can. True when free.
    bool probeFree();
    /// Notes a failed statement's error on the installed provider: a lock
    /// held by another program or a refused write. Data-access code calls it
    /// wherever a statement fails.
    static void noteError(const QSqlError& error);
    /// The same for a result code of the SQLite C API.
    static void noteResultCode(int code);

    /// Runs one statement of creation or upgrade; a failure is logged and
    /// reported as false, never stopping the statements after it.
    static bool executeSql(QSqlDatabase& db, const QString& statement);

private:
    DbResult<QString> databasePath() const;
    /// Moves the file of earlier builds from the documents folder to the
    /// data folder. Gives the path to open: the new path, or the old file
    /// itself when the move failed (it is tried again at the next start).
    QString moveOldFile(const QString& newPath) const;
    DbResult<void> initDB(const QString& path);
    /// Sets unreadable when SQLite refuses the file as no database at its first read.
    /// `failed` receives the error of the statement that stopped it.
    static DbResult<void> prepareSchema(QSqlDatabase& db, bool readOnly, bool* unreadable, QSqlError* failed);
    /// Marks the provider unreadable and tells the handler; the error to answer.
    DbError markUnreadable(const QString& path, const QString& reason);
    void noteCode(int code);
    void markBusy();
    void markFree();
    void markReadOnly();
    /// Stops every write to the file and tells the unreadable handler once.
    void markDamaged();
    /// Whether the file at path (or its folder, for a new file) may be written.
    static bool mayWrite(const QString& path);
    /// Whether this process may make and remove files in the folder (the journal).
    static bool folderMayWrite(const QString& folder);

    QString m_dataFolder;
    QString m_documentsFolder;
    QString m_connectionName;
    QString m_openPath;
    bool m_open = false;
    QString m_unreadable;
    bool m_readOnly = false;
    bool m_readOnlyTold = false;
    bool m_folderReadOnly = false;
    bool m_damaged = false;
    bool m_busy = false;
    bool m_quiet = false;
    int m_waitMs = kBusyTimeoutMs;
    StatementCache m_statements;
};

} // namespace zv
