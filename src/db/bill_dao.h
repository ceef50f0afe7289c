#pragma once

#include "db/db_result.h"

#include <QSqlDatabase>
#include <QString>

namespace zv {

/// Data-access object of the bill table "user_bill".
class BillDao final
{
public:
    /// Removes the user's import-batch rows that an earlier version marked
    /// with a status above 10086, on the given (opening) connection. The
    /// number of rows deleted.
    static DbResult<int> deleteWrongDeletedImportBills(QSqlDatabase& db, const QString& userId);
};

} // namespace zv
