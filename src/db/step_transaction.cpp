/*
 * Keeps one DbTransaction alive across separate calls, with m_tx as the whole state: open sets it,
 * while commit and rollback leave it null whatever the outcome, so open can follow again.
 */
#include "db/step_transaction.h"

#include "db/db_transaction.h"
#include "db/table_access.h"

namespace zv {

// Defaulted here, where DbTransaction is complete, because unique_ptr needs its destructor.
StepTransaction::StepTransaction() = default;
StepTransaction::~StepTransaction() = default;
StepTransaction::StepTransaction(StepTransaction&&) noexcept = default;
StepTransaction& StepTransaction::operator=(StepTransaction&&) noexcept = default;

DbResult<void> StepTransaction::open()
{
    if (m_tx)
        return DbError{QStringLiteral("the transaction is open already")};
    const DbResult<QSqlDatabase> db = TableAccess::connection();
    if (!db)
        return DbError{db.error()};
    auto tx = std::make_unique<DbTransaction>(db.value());
    // A failed begin is reported and m_tx stays null.
    if (!tx->isActive())
        return tx->begun();
    m_tx = std::move(tx);
    return {};
}

DbResult<void> StepTransaction::commit()
{
    if (!m_tx)
        return DbError{QStringLiteral("no transaction is open")};
    const DbResult<void> done = m_tx->commit();
    m_tx.reset();
    return done;
}

void StepTransaction::rollback()
{
    if (m_tx)
        m_tx->rollback();
    m_tx.reset();
}

} // namespace zv
