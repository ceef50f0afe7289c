#pragma once

#include "db/db_result.h"

#include <QSqlDatabase>

namespace zv {

/// Brings a database file of an older schema version to the current one:
/// creates the tables the old build lacked, adds the missing columns and runs
/// the one-time repair of wrongly kept import bills. Runs inside the
/// provider's exclusive opening transaction, on the connection being opened.
class SchemaUpgrade final
{
public:
    /// Every statement's failure is logged and skipped; only a failure of the
    /// repair at version 900 fails the upgrade (and with it the opening).
    static DbResult<void> upgrade(QSqlDatabase& db, int oldVersion, int newVersion);
};

} // namespace zv
