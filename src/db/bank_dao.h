#pragma once

#include "db/base_dao.h"
#include "model/bank.h"

namespace zv {

/// The server's bank list in "bank", replaced as a whole (`saveAll` with
/// clearing first) and searched by name.
class BankDao final : public BaseDao<Bank>
{
public:
    BankDao() : BaseDao(QStringLiteral("bank")) {}

    /// The banks whose `name`, `name2` or `name3` contains the keyword
    /// literally ("%" and "_" are no wildcards); every bank for an empty one.
    DbResult<QList<Bank>> search(const QString& keyword) const;
};

} // namespace zv
