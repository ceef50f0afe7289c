/*
 * Keeps all cards of the user, the shown part of them and the count per type, and brings them in
 * line with the database and the server. A refresh delivers the stored cards first and then, if
 * needed, the server's. Delivery replaces all cards, derives the counts and the shown cards from
 * them, and only then tells the view. Moves touch the shown cards alone until saveOrders writes
 * them back into the full list. After each server reply the view's existence and the user id are
 * checked before the lists change.
 */
#include "ui/card/list/card_manage_presenter_impl.h"

#include "core/core_hooks.h"
#include "core/shared_functions.h"
#include "db/card_dao.h"
#include "net/api/card_api.h"
#include "ui/card/list/card_manage_mvp.h"

#include <QDebug>

#include <algorithm>
#include <utility>
#include <QSet>

namespace zv {

CardManagePresenterImpl::CardManagePresenterImpl(ICardManageView* view, QObject* viewObject)
    : m_view(view), m_viewObject(viewObject)
{
}

QString CardManagePresenterImpl::userId()
{
    // The hook may be unset; an empty id then stands for no signed-in user.
    return CoreHooks::userId ? CoreHooks::userId() : QString();
}

QCoro::Task<void> CardManagePresenterImpl::refreshAuto()
{
    return doRefresh(false);
}

QCoro::Task<void> CardManagePresenterImpl::refreshByUser()
{
    return doRefresh(true);
}

QCoro::Task<void> CardManagePresenterImpl::doRefresh(bool force)
{
    const QString uid = userId();
    if (!force) {
        const DbResult<QList<Card>> local = CardDao().listOfUser(uid);
        if (!local)
            qWarning().noquote() << "card list read failed:" << local.error();
        deliver(local ? local.value() : QList<Card>(), false);
        // The view answers for the shown cards, so a chosen type without cards also leads on to
        // the server, even when the last refresh is recent.
        if (!m_view->isEmptyList() && !isExpired(kRefreshKey, kRefreshIntervalMs))
            co_return;
    }
    if (uid.isEmpty()) {
        // Nothing to ask the server for; a waiting refresh button still
        // needs its answer.
        if (force)
            deliver(std::nullopt, true);
        co_return;
    }
    // If request 1 is still waiting when request 2 starts, m_lastRequest is 2 and the reply to 1
    // is dropped, whichever comes first.
    const quint64 request = ++m_lastRequest;
    // A local copy, because the presenter goes away with its view: after the wait even the member
    // m_viewObject may not be read until this one has been tested.
    QPointer<QObject> viewObject = m_viewObject;
    auto call = CardAPI().list(uid);
    const APIResult result = co_await std::move(call);
    if (!viewObject)
        co_return;
    if (request != m_lastRequest || userId() != uid) {
        // A newer request or another user owns the screen now.
        co_return;
    }
    if (!result.isSuccess()) {
        // No list is passed, so the cards held so far stay, but the view still learns that the
        // request has ended.
        deliver(std::nullopt, true);
        co_return;
    }
    const QList<Card> cards = result.dataAs<QList<Card>>();
    deliver(cards, true);
    if (const DbResult<void> saved = CardDao().replaceUserCards(uid, cards); !saved) {
        qWarning().noquote() << "card list not stored:" << saved.error();
        co_return;
    }
    // The time is recorded only once the cards are stored. If storing fails, the next automatic
    // refresh is not held back by a new stamp.
    recordExpire(kRefreshKey);
}

void CardManagePresenterImpl::deliver(const std::optional<QList<Card>>& cards, bool fromServer)
{
    if (cards)
        m_allCards = *cards;
    recount();
    rebuildShown();
    if (m_viewObject)
        m_view->onGetList(fromServer);
}

void CardManagePresenterImpl::recount()
{
    m_typeCounts.clear();
    if (m_allCards.isEmpty())
        return;
    // Cards of types 3, 1, 3 give (-1, 3), (3, 2), (1, 1).
    m_typeCounts.append({kAllTypes, int(m_allCards.size())});
    for (const Card& card : m_allCards) {
        auto it = std::find_if(m_typeCounts.begin(), m_typeCounts.end(),
                               [&card](const QPair<int, int>& entry) { return entry.first == card.type; });
        if (it == m_typeCounts.end())
            m_typeCounts.append({card.type, 1});
        else
            ++it->second;
    }
}

void CardManagePresenterImpl::rebuildShown()
{
    if (m_currentType == kAllTypes) {
        m_shownCards = m_allCards;
        return;
    }
    m_shownCards.clear();
    for (const Card& card : m_allCards) {
        if (card.type == m_currentType)
            m_shownCards << card;
    }
}

// Does not tell the view; the caller has to redraw. Unsaved moves are lost, since the shown cards
// are taken from m_allCards again.
void CardManagePresenterImpl::changeType(int type)
{
    m_currentType = type;
    rebuildShown();
}

bool CardManagePresenterImpl::moveCard(int oldIndex, int newIndex)
{
    const int count = int(m_shownCards.size());
    newIndex = qMax(0, newIndex);
    if (oldIndex < 0 || oldIndex >= count || newIndex > count)
        return false;
    // The card leaves its old place first.
    if (newIndex > oldIndex)
        --newIndex;
    // Of four cards, (1, 3) becomes a move from 1 to 2, while (1, 2) becomes (1, 1): the card
    // already lies before card 2.
    if (newIndex == oldIndex)
        return false;
    m_shownCards.move(oldIndex, newIndex);
    return true;
}

QCoro::Task<bool> CardManagePresenterImpl::saveOrders()
{
    // A copy, since the shown cards can be replaced while the server is asked.
    QList<Card> sent = m_shownCards;
    QList<qint64> ids;
    ids.reserve(sent.size());
    for (const Card& card : sent)
        ids << card.id;
    const QString uid = userId();
    QPointer<QObject> viewObject = m_viewObject;
    auto call = CardAPI().reorder(uid, ids);
    const APIResult result = co_await std::move(call);
    if (!viewObject || !result.isSuccess())
        co_return false;
    if (const DbResult<void> written = CardDao().reOrder(sent); !written)
        qWarning().noquote() << "card order not stored:" << written.error();
    // The lists may belong to another user by now, so they are left alone, although the save
    // itself succeeded.
    if (userId() != uid)
        co_return true;
    // Every card keeps the saved order, so leaving this type and coming
    // back shows it: the sent cards take the places they held among all
    // cards, in the sent order; other cards stay where they are.
    QSet<qint64> held;
    for (const Card& card : std::as_const(m_allCards))
        held.insert(card.id);
    // Cards that left the full list during the wait are dropped, so the sent cards and the places
    // to fill match.
    sent.removeIf([&held](const Card& card) { return !held.contains(card.id); });
    QSet<qint64> moved;
    for (const Card& card : std::as_const(sent))
        moved.insert(card.id);
    qsizetype next = 0;
    // With all cards A, B, C, D and C, A sent, the places of A and C are filled in turn, giving C,
    // B, A, D.
    for (Card& card : m_allCards) {
        if (moved.contains(card.id) && next < sent.size())
            card = sent.at(next++);
    }
    rebuildShown();
    co_return true;
}

QCoro::Task<bool> CardManagePresenterImpl::deleteCard(Card card)
{
    const QString uid = userId();
    QPointer<QObject> viewObject = m_viewObject;
    auto call = CardAPI().deleteCard(uid, card.id);
    const APIResult result = co_await std::move(call);
    if (!viewObject || !result.isSuccess())
        co_return false;
    if (const DbResult<bool> removed = CardDao().deleteById(card.id); !removed)
        qWarning().noquote() << "card not removed locally:" << removed.error();
    if (userId() != uid)
        co_return true;
    // The card is removed from both lists in place instead of filtering again, so an order not yet
    // saved survives a deletion.
    const auto sameId = [&card](const Card& c) { return c.id == card.id; };
    m_allCards.removeIf(sameId);
    m_shownCards.removeIf(sameId);
    // With the last card of a type its entry disappears from the counts, so the choice falls back
    // to all cards.
    if (m_shownCards.isEmpty()) {
        m_currentType = kAllTypes;
        m_shownCards = m_allCards;
    }
    // The counts must be current before onDelete, because the view reads them while it redraws.
    recount();
    m_view->onDelete();
    co_return true;
}

} // namespace zv
