/*
 * Sets up a write step in a fixed order: connection, autocommit state, spill setting, savepoint,
 * then the locking UPDATE. The first failure is kept in m_error, which begun() reports and
 * commit() checks. An uncommitted step is undone when m_tx is destroyed.
 */
#include "db/derived_step.h"

#include "db/bill_derived_schema.h"
#include "db/db_provider.h"
#include "db/sqlite_handle.h"

#include <QSqlError>
#include <QSqlQuery>

#include <sqlite3.h>

namespace zv {

DerivedStep::DerivedStep()
{
    const DbResult<QSqlDatabase> connected = DBProvider::db().database();
    if (!connected) {
        m_error = connected.error();
        return;
    }
    m_db = connected.value();
    // Unknown (no handle of this library): taken as enclosed.
    sqlite3* handle = SqliteHandle::of(m_db);
    // Read before the savepoint opens, since that turns autocommit off and the step would look
    // enclosed by itself.
    m_outermost = handle && sqlite3_get_autocommit(handle) != 0;
    if (QSqlQuery spill(m_db); spill.exec(QStringLiteral("PRAGMA cache_spill")) && spill.next()) {
        const bool was = spill.value(0).toInt() != 0;
        spill.finish();
        if (was && spill.exec(QStringLiteral("PRAGMA cache_spill = OFF")))
            m_spilled = was;
    }
    m_tx.emplace(m_db);
    if (const DbResult<void> begun = m_tx->begun(); !begun) {
        m_error = begun.error();
        return;
    }
    // A write that changes nothing, for its lock.
    QSqlQuery hold(m_db);
    hold.prepare(QStringLiteral("UPDATE bill_derived_meta SET value = value WHERE key = ?"));
    hold.addBindValue(QString::fromLatin1(BillDerivedSchema::kFormatKey));
    if (!hold.exec()) {
        DBProvider::noteError(hold.lastError());
        m_error = QStringLiteral("cannot begin a step of the derived tables: ") + hold.lastError().text();
    }
}

DerivedStep::~DerivedStep()
{
    // Set only if spilling was on and was turned off here, so a connection that had it off keeps
    // it off.
    if (m_spilled) {
        QSqlQuery spill(m_db);
        spill.exec(QStringLiteral("PRAGMA cache_spill = ON"));
    }
}

DbResult<void> DerivedStep::begun() const
{
    if (!m_error.isEmpty())
        return DbError{m_error};
    return {};
}

DbResult<void> DerivedStep::commit()
{
    // Also guards m_tx, which is empty when the connection failed.
    if (const DbResult<void> ok = begun(); !ok)
        return ok;
    return m_tx->commit();
}

} // namespace zv
