#pragma once

#include "db/db_result.h"
#include "db/statement_cache.h"

#include <QSqlDatabase>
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
/// (0600), and an existing one is made so when it is opened.
class DBProvider final
{
public:
    using UnreadableHandler = std::function<void(const QString& path, const QString& reason)>;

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
    static DbResult<void> prepareSchema(QSqlDatabase& db, bool* unreadable);
    /// Marks the provider unreadable and tells the handler; the error to answer.
    DbError markUnreadable(const QString& path, const QString& reason);

    QString m_dataFolder;
    QString m_documentsFolder;
    QString m_connectionName;
    QString m_openPath;
    bool m_open = false;
    QString m_unreadable;
    StatementCache m_statements;
};

} // namespace zv
