#pragma once

#include "db/db_result.h"
#include "db/db_transaction.h"

#include <QSqlDatabase>

#include <optional>

namespace zv {

/// A step of the upkeep of the tables derived from the bills: a transaction
/// on the calling thread's connection that takes the write lock with its
/// first statement. A step that read first and then met another
/// connection's write waiting on its read lock would fail at once instead of
/// waiting; once the step holds the lock, no other connection's write comes
/// before its commit. Rolls back unless committed.
///
/// The step's changed pages stay in the connection's cache until its
/// commit: written out before (a spill), they would take the exclusive lock,
/// which waits for every reader of the file to finish (the count's own
/// readers, the window's) and then keeps all readers out until the commit.
class DerivedStep final
{
public:
    DerivedStep();
    /// Gives the connection back its spilling as it was.
    ~DerivedStep();
    DerivedStep(const DerivedStep&) = delete;
    DerivedStep& operator=(const DerivedStep&) = delete;

    /// Whether the step holds the write lock; the error when not.
    DbResult<void> begun() const;
    QSqlDatabase& db() { return m_db; }
    /// Whether no transaction of the caller encloses the step: only then do
    /// other connections see what the step sees.
    bool outermost() const { return m_outermost; }
    DbResult<void> commit();

private:
    QSqlDatabase m_db;
    std::optional<DbTransaction> m_tx;
    QString m_error;
    bool m_outermost = false;
    /// The connection's spilling before the step, when the step turned it off.
    std::optional<bool> m_spilled;
};

} // namespace zv
