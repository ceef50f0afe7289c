/*
 * Reads, replaces and reorders a user's cards; the positions written by reordering are what the
 * listing sorts by.
 */
#include "db/card_dao.h"

namespace zv {

namespace {

const QString kCardUserCol = QStringLiteral("userid");

} // namespace

DbResult<QList<Card>> CardDao::listOfUser(const QString& userId) const
{
    ListOptions options;
    options.orderCols = {{QStringLiteral("sort"), true}, {QStringLiteral("createtime"), false}};
    return listAll({kCardUserCol}, {userArg(userId)}, options);
}

DbResult<void> CardDao::replaceUserCards(const QString& userId, const QList<Card>& cards) const
{
    return inTransaction([&](const QSqlDatabase&) -> DbResult<void> {
        const DbResult<int> deleted = deleteAll({kCardUserCol}, {userArg(userId)});
        if (!deleted)
            return DbError{deleted.error()};
        return saveAll(cards);
    });
}

DbResult<void> CardDao::reOrder(QList<Card>& cards) const
{
    // Overwrites the sorts in the caller's list too: three cards get 0, 1 and 2 whatever they
    // held, even if the save then fails.
    for (qsizetype i = 0; i < cards.size(); ++i)
        cards[i].sort = static_cast<int>(i);
    return saveAll(cards);
}

} // namespace zv
