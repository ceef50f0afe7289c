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
    const qint64 start = QDate(year, 1, 1).startOfDay().toSecsSinceEpoch();
    const qint64 end = QDate(year + 1, 1, 1).startOfDay().toSecsSinceEpoch();
    ListOptions options;
    options.whereEquals = false;
    return listAll(
        {QStringLiteral("userid=?"), QStringLiteral("starttime>=?"), QStringLiteral("starttime<?")},
        {userArg(userId), start, end}, options);
}

} // namespace zv
