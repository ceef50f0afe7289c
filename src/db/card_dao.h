#pragma once

#include "db/base_dao.h"
#include "model/card.h"

namespace zv {

/// The user's saved cards in "user_card".
class CardDao final : public BaseDao<Card>
{
public:
    CardDao() : BaseDao(QStringLiteral("user_card")) {}

    /// The cards of one user (the empty text: nobody signed in) in the
    /// user's order: by sort, newest first among equal sorts.
    DbResult<QList<Card>> listOfUser(const QString& userId) const;
    /// Replaces the cards of one user with `cards` in one transaction; the
    /// rows of every other user stay.
    DbResult<void> replaceUserCards(const QString& userId, const QList<Card>& cards) const;
    /// Gives each card its position in the list (from 0) as `sort` and
    /// stores the list in one transaction.
    DbResult<void> reOrder(QList<Card>& cards) const;
};

} // namespace zv
