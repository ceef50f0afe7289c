/*
 * Opens a uniquely named savepoint in the constructor and ends it once, by commit() or rollback().
 * m_active is true only in between, so a later rollback(), including the destructor's, does
 * nothing and a later commit() returns an error.
 */
#include "db/db_transaction.h"

#include "db/db_provider.h"
#include "db/write_record.h"

#include <QSqlError>
#include <QSqlQuery>

namespace zv {

DbTransaction::DbTransaction(const QSqlDatabase& db) : m_db(db)
{
    static quint64 counter = 0;
    m_name = QStringLiteral("zv_tx_%1").arg(++counter);
    // Asked before the SAVEPOINT, which itself opens a transaction when none is running.
    const bool outermost = WriteRecorder::isOutside(m_db);
    QSqlQuery q(m_db);
    m_active = q.exec(QStringLiteral("SAVEPOINT ") + m_name);
    if (!m_active) {
        DBProvider::noteError(q.lastError());
        m_error = QStringLiteral("cannot begin a transaction: ") + q.lastError().text();
        return;
    }
    if (outermost)
        m_recorder = std::make_unique<WriteRecorder>(m_db);
}

DbTransaction::~DbTransaction()
{
    rollback();
}

DbResult<void> DbTransaction::begun() const
{
    if (m_active)
        return {};
    return DbError{m_error};
}

DbResult<void> DbTransaction::commit()
{
    if (!m_active)
        return DbError{m_error.isEmpty() ? QStringLiteral("no transaction") : m_error};
    QSqlQuery q(m_db);
    if (!q.exec(QStringLiteral("RELEASE ") + m_name)) {
        DBProvider::noteError(q.lastError());
        const QString why = QStringLiteral("cannot commit: ") + q.lastError().text();
        // m_active is still true here, so this really undoes the changes.
        rollback();
        return DbError{why};
    }
    m_active = false;
    if (m_recorder)
        m_recorder->committed();
    m_recorder.reset();
    return {};
}

void DbTransaction::rollback()
{
    if (!m_active)
        return;
    m_active = false;
    m_recorder.reset();
    QSqlQuery q(m_db);
    // ROLLBACK TO undoes the changes but keeps the savepoint open; RELEASE then removes it.
    q.exec(QStringLiteral("ROLLBACK TO ") + m_name);
    q.exec(QStringLiteral("RELEASE ") + m_name);
}

} // namespace zv
