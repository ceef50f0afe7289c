/*
 * Reads a user's installment plans by asset, by year or in a chosen order. The first two go
 * through the base class's listAll(); listSorted() writes its own SQL and turns the rows into
 * plans with parseDB().
 */
#include "db/installment_dao.h"

#include <QDate>
#include <QDateTime>

namespace zv {

DbResult<QList<Installment>> InstallmentDao::listByAsset(const QString& userId, qint64 assetId) const
{
    return listAll({QStringLiteral("userid"), QStringLiteral("assetid")}, {userArg(userId), assetId});
}

DbResult<QList<Installment>> InstallmentDao::listByYear(const QString& userId, int year) const
{
    // A half-open range from one local New Year to the next: in UTC, 2024 is 1704067200 <=
    // starttime < 1735689600, so a plan starting at the second midnight belongs to 2025 alone.
    const qint64 start = QDate(year, 1, 1).startOfDay().toSecsSinceEpoch();
    const qint64 end = QDate(year + 1, 1, 1).startOfDay().toSecsSinceEpoch();
    ListOptions options;
    // The texts below are whole conditions with their own operators, not column names.
    options.whereEquals = false;
    return listAll(
        {QStringLiteral("userid=?"), QStringLiteral("starttime>=?"), QStringLiteral("starttime<?")},
        {userArg(userId), start, end}, options);
}

QString InstallmentDao::sortOrderOf(int sortType)
{
    switch (sortType) {
    case 1:
        return QStringLiteral("status");
    case 2:
        return QStringLiteral("totalmoney");
    case 3:
        return QStringLiteral("money");
    case 4:
        return QStringLiteral("starttime");
    case 5:
        // With totalcount 12 and count 5 this sorts as 7.
        return QStringLiteral("(totalcount-count)");
    default:
        return QStringLiteral("createtime");
    }
}

DbResult<QList<Installment>> InstallmentDao::listSorted(const QString& userId, int sortType, bool asc) const
{
    // The periods-left order is an expression, which the column-checked
    // listing cannot take; every order text here comes from sortOrderOf.
    DbResult<QSqlDatabase> db = connection();
    if (!db)
        return DbError{db.error()};
    // Only the user id is bound; an ORDER BY expression cannot be a bound value.
    const QString sql = QStringLiteral("SELECT * FROM ") + quoted(getTableName()) +
                        QStringLiteral(" WHERE userid=? ORDER BY ") + sortOrderOf(sortType) +
                        (asc ? QStringLiteral(" ASC") : QStringLiteral(" DESC"));
    DbResult<QList<QVariantMap>> rows = queryRows(db.value(), sql, {userArg(userId)});
    if (!rows)
        return DbError{rows.error()};
    return parseDB(rows.value());
}

} // namespace zv
