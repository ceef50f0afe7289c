#include "db/bill_dao.h"

#include "db/table_access.h"

#include <QSqlQuery>

namespace zv {

DbResult<int> BillDao::deleteWrongDeletedImportBills(QSqlDatabase& db, const QString& userId)
{
    QSqlQuery q(db);
    const DbResult<void> ran =
        TableAccess::exec(q, QStringLiteral("DELETE from user_bill WHERE userid=? AND status>? and packid>0"),
                          {TableAccess::userArg(userId), 10086});
    if (!ran)
        return DbError{ran.error()};
    return q.numRowsAffected();
}

} // namespace zv
