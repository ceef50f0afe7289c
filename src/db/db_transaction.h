#pragma once

#include "db/db_result.h"

#include <QSqlDatabase>
#include <QString>

#include <memory>

namespace zv {

class WriteRecorder;

/// A transaction on a connection, built on SQLite savepoints so that it may be
/// nested inside another one (the inner one then commits into the outer).
/// Rolls back in the destructor unless commit() succeeded. An outermost
/// transaction on the thread's provider connection leaves a WriteRecord of
/// what it committed.
class DbTransaction final
{
public:
    explicit DbTransaction(const QSqlDatabase& db);
    ~DbTransaction();
    DbTransaction(const DbTransaction&) = delete;
    DbTransaction& operator=(const DbTransaction&) = delete;

    /// Whether the transaction began; error() tells why not.
    bool isActive() const { return m_active; }
    const QString& error() const { return m_error; }
    DbResult<void> begun() const;

    DbResult<void> commit();
    void rollback();

private:
    QSqlDatabase m_db;
    QString m_name;
    QString m_error;
    bool m_active = false;
    std::unique_ptr<WriteRecorder> m_recorder;
};

} // namespace zv
