/*
 * Keeps each user's cards in memory, with a copy in the store when there is one, and answers the
 * four "usercard" actions on them. The constructor reloads the cards and moves the id sequence
 * past the ids already used. Every handler first goes through one gate that counts the call and
 * may refuse it, then checks the request, works on the user's list and attaches the action's delay
 * to its result. The order of the list in memory has no meaning: the order shown is worked out
 * from the cards' own values on reading, and reordering rewrites those values.
 */
#include "server/card_service.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <algorithm>

namespace zv::server {

namespace {

// Reads an id sent as a number or as digit text. A missing or unreadable id gives 0.
qint64 cardIdOf(const QJsonObject& json)
{
    const QJsonValue v = json.value(QStringLiteral("id"));
    if (v.isString())
        return v.toString().toLongLong();
    return v.toVariant().toLongLong();
}

const QString kCardKind = QStringLiteral("card");
const QString kCounterKind = QStringLiteral("counter");
const QString kCounterKey = QStringLiteral("card");
const QString kCardSequence = QStringLiteral("card");

ServerReply cardBadRequest()
{
    return ServerReply::error(1001, QStringLiteral("bad request"));
}

} // namespace

CardService::CardService(RequestRouter& server) : m_store(server.store()), m_ids(server.ids())
{
    if (m_store) {
        qint64 highest = 0;
        for (const ServerStore::Row& row : m_store->rows(kCardKind)) {
            m_cards[row.owner] << row.body;
            highest = std::max(highest, cardIdOf(row.body));
        }
        // The counter of the service's first form: the sequence goes on from it.
        highest = std::max(highest, m_store->get(kCounterKind, QString(), kCounterKey)
                                            .value(QStringLiteral("next"))
                                            .toInteger(0) - 1);
        if (highest > 0)
            m_ids.passed(kCardSequence, highest);
    }
    server.access().onUserRemoved([this](const QString& userId) {
        // take empties the user's entry and hands over its cards, whose ids are then needed to
        // find the store rows.
        for (const QJsonObject& card : m_cards.take(userId)) {
            if (m_store)
                m_store->remove(kCardKind, userId, QString::number(cardIdOf(card)));
        }
    });
    const QString ctrl = QStringLiteral("usercard");
    server.setHandler(ctrl, QStringLiteral("mycards"), [this](const ServerRequest& r) { return list(r); });
    server.setHandler(ctrl, QStringLiteral("submit"), [this](const ServerRequest& r) { return submit(r); });
    server.setHandler(ctrl, QStringLiteral("delete"), [this](const ServerRequest& r) { return remove(r); });
    server.setHandler(ctrl, QStringLiteral("reorder"), [this](const ServerRequest& r) { return reorder(r); });
}

void CardService::addCards(const QString& userId, const QList<QJsonObject>& cards)
{
    for (const QJsonObject& card : cards) {
        m_cards[userId] << card;
        // Ids given from outside are reported to the sequence, so that a card submitted later does
        // not get one of them.
        m_ids.passed(kCardSequence, cardIdOf(card));
        keep(userId, card);
    }
}

// Writes one card under its user and id, or does nothing without a store. The card must already
// have its final id, because the row key is made from it.
void CardService::keep(const QString& userId, const QJsonObject& card)
{
    if (m_store)
        m_store->put(kCardKind, userId, QString::number(cardIdOf(card)), card);
}

// Returns a sorted copy: lower "sort" first, then the later creation time, then the higher id. New
// cards get "sort" 0, so of two such cards made at 100 and 200 the second is listed first.
QList<QJsonObject> CardService::cardsOf(const QString& userId) const
{
    QList<QJsonObject> cards = m_cards.value(userId);
    std::stable_sort(cards.begin(), cards.end(), [](const QJsonObject& a, const QJsonObject& b) {
        const int sa = a.value(QStringLiteral("sort")).toInt();
        const int sb = b.value(QStringLiteral("sort")).toInt();
        if (sa != sb)
            return sa < sb;
        const qint64 ta = a.value(QStringLiteral("createtime")).toVariant().toLongLong();
        const qint64 tb = b.value(QStringLiteral("createtime")).toVariant().toLongLong();
        // Cards made within one second keep the order they were made in.
        return ta != tb ? ta > tb : cardIdOf(a) > cardIdOf(b);
    });
    return cards;
}

// Counts the call and returns the configured refusal, or none to let the handler go on. Handlers
// call it once, before anything else, so that malformed requests are counted too.
std::optional<ServerReply> CardService::refused(const QString& action)
{
    ++m_calls[action];
    if (const int code = m_fail.value(action); code != 0)
        return ServerReply::error(code, QStringLiteral("refused")).after(delayOf(action));
    return std::nullopt;
}

ServerReply CardService::list(const ServerRequest& r)
{
    if (auto no = refused(QStringLiteral("mycards")))
        return *no;
    const QString uid = r.field(QStringLiteral("uid"));
    if (uid.isEmpty())
        return cardBadRequest();
    QJsonArray items;
    for (const QJsonObject& card : cardsOf(uid))
        items.append(card);
    return ServerReply::ok(QJsonObject{{QStringLiteral("list"), items}}).after(delayOf(QStringLiteral("mycards")));
}

// Creates a card when the id is -1 and otherwise replaces the stored card with that id. A form
// without an id reads as 0 and therefore takes the replacing path.
ServerReply CardService::submit(const ServerRequest& r)
{
    if (auto no = refused(QStringLiteral("submit")))
        return *no;
    const int delay = delayOf(QStringLiteral("submit"));
    const QString uid = r.field(QStringLiteral("uid"));
    const QJsonDocument doc = QJsonDocument::fromJson(r.field(QStringLiteral("v")).toUtf8());
    if (uid.isEmpty() || !doc.isObject())
        return cardBadRequest();
    QJsonObject card = doc.object();
    // The owner always comes from the request's "uid", whatever the sent card says.
    card.insert(QStringLiteral("userid"), uid);
    QList<QJsonObject>& cards = m_cards[uid];
    const qint64 id = cardIdOf(card);
    if (id == -1) {
        const qint64 newId = m_ids.next(kCardSequence, kFirstCardId);
        card.insert(QStringLiteral("id"), newId);
        // Without a clock the time is derived from the id, so a card made later still gets a later
        // time and sorts ahead.
        card.insert(QStringLiteral("createtime"), now ? now() : kCreateTime + newId + 1);
        card.insert(QStringLiteral("sort"), 0);
        cards << card;
    } else {
        auto it = std::find_if(cards.begin(), cards.end(), [id](const QJsonObject& c) { return cardIdOf(c) == id; });
        if (it == cards.end())
            return ServerReply::error(1002, QStringLiteral("no such card")).after(delay);
        // The sent card replaces the stored one completely, except for these two values: an edit
        // must not move the card in the list.
        card.insert(QStringLiteral("createtime"), it->value(QStringLiteral("createtime")));
        card.insert(QStringLiteral("sort"), it->value(QStringLiteral("sort")));
        *it = card;
    }
    keep(uid, card);
    // The card is already saved at this point; the switch only leaves it out of the reply.
    if (m_submitWithoutCard)
        return ServerReply::okWithoutData().after(delay);
    return ServerReply::ok(card).after(delay);
}

// Deletes the card named by "did" from the store and the list, and answers with the deleted card.
ServerReply CardService::remove(const ServerRequest& r)
{
    if (auto no = refused(QStringLiteral("delete")))
        return *no;
    const int delay = delayOf(QStringLiteral("delete"));
    const QString uid = r.field(QStringLiteral("uid"));
    bool ok = false;
    const qint64 id = r.field(QStringLiteral("did")).toLongLong(&ok);
    if (uid.isEmpty() || !ok)
        return cardBadRequest();
    QList<QJsonObject>& cards = m_cards[uid];
    for (qsizetype i = 0; i < cards.size(); ++i) {
        if (cardIdOf(cards.at(i)) == id) {
            if (m_store)
                m_store->remove(kCardKind, uid, QString::number(id));
            return ServerReply::ok(cards.takeAt(i)).after(delay);
        }
    }
    return ServerReply::error(1002, QStringLiteral("no such card")).after(delay);
}

ServerReply CardService::reorder(const ServerRequest& r)
{
    if (auto no = refused(QStringLiteral("reorder")))
        return *no;
    const int delay = delayOf(QStringLiteral("reorder"));
    const QString uid = r.field(QStringLiteral("uid"));
    const QJsonDocument doc = QJsonDocument::fromJson(r.field(QStringLiteral("v")).toUtf8());
    if (uid.isEmpty() || !doc.isArray())
        return cardBadRequest();
    QList<QJsonObject>& cards = m_cards[uid];
    QList<qint64> ids;
    // All ids are checked before a card is changed, so one unknown id refuses the request and
    // leaves the order as it was.
    for (const QJsonValue& v : doc.array()) {
        const qint64 id = v.toVariant().toLongLong();
        if (std::none_of(cards.begin(), cards.end(), [id](const QJsonObject& c) { return cardIdOf(c) == id; }))
            return ServerReply::error(1002, QStringLiteral("no such card")).after(delay);
        ids << id;
    }
    for (QJsonObject& card : cards) {
        // The position in the sent list becomes the "sort" value. For 5, 3, 5 card 5 gets 0 and
        // card 3 gets 1, as the first mention counts. Cards not named keep their value and are not
        // written again.
        const qsizetype at = ids.indexOf(cardIdOf(card));
        if (at >= 0) {
            card.insert(QStringLiteral("sort"), int(at));
            keep(uid, card);
        }
    }
    return ServerReply::okWithoutData().after(delay);
}

} // namespace zv::server
