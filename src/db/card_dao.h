#pragma once

#include "db/base_dao.h"
#include "model/card.h"

namespace zv {

/// The user's saved cards in "user_card".
class CardDao final : public BaseDao<Card>
{
public:
    CardDao() : BaseDao(QStringLiteral("user_card")) {}

    /// Gives each card its position in the list (from 0) as `sort` and
    /// stores the list in one transaction.
    DbResult<void> reOrder(QList<Card>& cards) const;
};

} // namespace zv
