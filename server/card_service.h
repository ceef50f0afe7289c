#pragma once

#include "server/request_router.h"

#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <functional>

namespace zv::server {

/// The card actions of the service ("usercard"). The server itself has
/// already checked that "uid" is the token's user; every action also needs
/// "uid" and refuses a card the user does not hold (code 1002).
///
/// - "mycards": {"list": the user's cards}, by sort, then newest first.
/// - "submit": "v" a card JSON object; "id" -1 stores a new card with the
///   next id, the user, a creation time and sort 0; another id replaces the
///   user's card of that id (its creation time kept). Answers the stored card.
/// - "delete": removes the user's card "did" and answers it.
/// - "reorder": "v" a JSON array of the user's card ids; each gets its
///   index as sort. Unknown ids refuse the whole call.
/// A call without its fields, or with a "v" of the wrong kind, gets 1001.
///
/// Card ids come from the router's id sequence "card". With the server's
/// store the cards are kept there.
class CardService final
{
public:
    explicit CardService(RequestRouter& server);
    Q_DISABLE_COPY_MOVE(CardService)

    static constexpr qint64 kFirstCardId = 9000;
    static constexpr qint64 kCreateTime = 1700000000;

    /// Stores cards for a user as if submitted before (ids kept).
    void addCards(const QString& userId, const QList<QJsonObject>& cards);
    /// The user's stored cards, in their order.
    QList<QJsonObject> cardsOf(const QString& userId) const;

    /// Answers the next calls of the action ("mycards", "submit", "delete",
    /// "reorder") with this code (0: normally).
    void failWith(const QString& action, int code) { m_fail[action] = code; }
    /// Holds the answers of the action back this long.
    void delay(const QString& action, int ms) { m_delay[action] = ms; }
    /// Answers "submit" with code 200 and no card.
    void setSubmitWithoutCard(bool on) { m_submitWithoutCard = on; }
    /// Calls of the action so far.
    int calls(const QString& action) const { return m_calls.value(action); }

    /// The creation time (epoch seconds) of a new card; a fixed moment
    /// counted on by the id when unset.
    std::function<qint64()> now;

private:
    std::optional<ServerReply> refused(const QString& action);
    ServerReply list(const ServerRequest& r);
    ServerReply submit(const ServerRequest& r);
    ServerReply remove(const ServerRequest& r);
    ServerReply reorder(const ServerRequest& r);
    int delayOf(const QString& action) const { return m_delay.value(action); }
    void keep(const QString& userId, const QJsonObject& card);

    QHash<QString, QList<QJsonObject>> m_cards;
    QHash<QString, int> m_fail;
    QHash<QString, int> m_delay;
    QHash<QString, int> m_calls;
    bool m_submitWithoutCard = false;
    ServerStore* m_store = nullptr;
    IdSequences& m_ids;
};

} // namespace zv::server
