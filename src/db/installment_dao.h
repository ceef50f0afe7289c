#pragma once

#include "db/base_dao.h"
#include "model/installment.h"

namespace zv {

/// The cached installment plans in "user_installment", replaced as a whole
/// with the server's list (`saveAll` with clearing first).
class InstallmentDao final : public BaseDao<Installment>
{
public:
    InstallmentDao() : BaseDao(QStringLiteral("user_installment")) {}

    /// The user's plans of one asset (a credit card), in the store's own order.
    DbResult<QList<Installment>> listByAsset(const QString& userId, qint64 assetId) const;
    /// The user's plans that start in the calendar year, in local time.
    DbResult<QList<Installment>> listByYear(const QString& userId, int year) const;
    /// The user's plans in the order of a list's sort type: 0 creation
    /// time, 1 status, 2 principal, 3 principal still to pay, 4 start,
    /// 5 periods still ahead; any other type sorts by creation time. The
    /// order text comes from that fixed table only.
    DbResult<QList<Installment>> listSorted(const QString& userId, int sortType, bool asc) const;
    /// The order text of a sort type (a column or the periods-left expression).
    static QString sortOrderOf(int sortType);
};

} // namespace zv
