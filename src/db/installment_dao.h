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
};

} // namespace zv
