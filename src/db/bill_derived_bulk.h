#pragma once

#include "db/db_result.h"

#include <QList>
#include <QSqlDatabase>

#include <functional>

namespace zv {

/// Writes many bills at once with the derived tables' share of the insert
/// triggers (BillDerivedSchema) done a statement for all of them instead of
/// several statements per row: before the write, the days of the rows it
/// replaces are marked and their remarks leave the word index; after it, the
/// new rows' days and those of the bills reading them as sub-bills are
/// marked and their remarks indexed. The rows and marks equal those the
/// triggers give row by row. Runs inside the caller's transaction, which
/// alone ever sees the flag that holds the triggers back.
class BillDerivedBulk final
{
public:
    /// Writes the bills' rows (INSERT OR REPLACE of the given ids).
    using Insert = std::function<DbResult<void>()>;

    /// Ids named twice leave the write to the triggers: a row replaced
    /// inside the same write marks its day too.
    static DbResult<void> write(const QSqlDatabase& db, const QList<qint64>& ids, const Insert& insert);

    /// The most ids one statement names.
    static constexpr qsizetype kIdsPerStatement = 500;
};

} // namespace zv
