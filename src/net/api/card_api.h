#pragma once

#include "model/card.h"
#include "net/api_result.h"

#include <QCoroTask>
#include <QList>
#include <QString>

namespace zv {

/// Server calls of the "usercard" controller: the user's saved cards. Stateless.
class CardAPI final
{
public:
    /// `usercard/mycards`: `QList<Card>`.
    QCoro::Task<APIResult> list(const QString& userId) const;
    /// `usercard/submit`: "v" the card's JSON form. The saved `Card`, or none
    /// when the reply's data has no "id".
    QCoro::Task<APIResult> submit(const QString& userId, const Card& card) const;
    /// `usercard/delete`: a `Card` or none.
    QCoro::Task<APIResult> deleteCard(const QString& userId, qint64 cardId) const;
    /// `usercard/reorder`: "v" the JSON array of the ids in their new order. No data.
    QCoro::Task<APIResult> reorder(const QString& userId, const QList<qint64>& cardIds) const;
};

} // namespace zv
