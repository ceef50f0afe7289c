/*
 * Posts the saved-card calls, each built from scratch with the user id and a parser chosen for the
 * expected reply. What identifies the cards differs by call: a whole card or a list of ids travels
 * as JSON text in the value, a card to delete only by its id.
 */
#include "net/api/card_api.h"

#include "net/api/json_text.h"
#include "net/common_request.h"
#include "net/parser/category_parsers.h"
#include "net/parser/empty_parser.h"

#include <QJsonArray>

namespace zv {

namespace {

const QString kCtrl = QStringLiteral("usercard");

} // namespace

QCoro::Task<APIResult> CardAPI::list(const QString& userId) const
{
    CommonRequest r;
    r.path(kCtrl, QStringLiteral("mycards")).userId(userId);
    r.parser = std::make_shared<CardListParser>();
    return r.post();
}

QCoro::Task<APIResult> CardAPI::submit(const QString& userId, const Card& card) const
{
    CommonRequest r;
    r.path(kCtrl, QStringLiteral("submit")).userId(userId).value(jsonText(card.toJson()));
    r.parser = std::make_shared<CardParser>();
    return r.post();
}

QCoro::Task<APIResult> CardAPI::deleteCard(const QString& userId, qint64 cardId) const
{
    CommonRequest r;
    r.path(kCtrl, QStringLiteral("delete")).userId(userId).dataId(cardId);
    r.parser = std::make_shared<CardParser>();
    return r.post();
}

QCoro::Task<APIResult> CardAPI::reorder(const QString& userId, const QList<qint64>& cardIds) const
{
    QJsonArray ids;
    // Array position is the order sent: ids 7, 3, 9 mean that card 7 comes first.
    for (qint64 id : cardIds)
        ids.append(QJsonValue(id));
    CommonRequest r;
    r.path(kCtrl, QStringLiteral("reorder")).userId(userId).value(jsonText(ids));
    r.parser = std::make_shared<EmptyParser>();
    return r.post();
}

} // namespace zv
