#pragma once

#include "db/db_result.h"
#include "db/statement_cache.h"

#include <QSqlDatabase>
#include <QString>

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
class DBProvider final
{
public:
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
    static DbResult<void> prepareSchema(QSqlDatabase& db);

    QString m_dataFolder;
    QString m_documentsFolder;
    QString m_connectionName;
    QString m_openPath;
    bool m_open = false;
    StatementCache m_statements;
};

} // namespace zv
