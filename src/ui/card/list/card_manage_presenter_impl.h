#pragma once

#include "model/card.h"

#include <QCoroTask>
#include <QList>
#include <QObject>
#include <QPair>
#include <QPointer>

#include <optional>

namespace zv {

class ICardManageView;

/// The lists of the card page and their server and database work: the
/// user's cards from `user_card` first, then `usercard/mycards` when asked
/// to or when the per-user stamp "last_refresh_cardlist" is two hours old;
/// the type counts and the cards of the chosen type; moving, saving the
/// order, deleting.
///
/// The presenter lives inside its view: `viewObject` is that view, tested
/// after every server call. A list reply is taken only when it is the
/// newest request's and the same user is still signed in.
class CardManagePresenterImpl final
{
public:
    static constexpr qint64 kRefreshIntervalMs = 7200000;
    static inline const QString kRefreshKey = QStringLiteral("last_refresh_cardlist");
    /// The type of the "All" entry.
    static constexpr int kAllTypes = -1;

    CardManagePresenterImpl(ICardManageView* view, QObject* viewObject);

    /// May answer from the cache alone.
    QCoro::Task<void> refreshAuto();
    /// Always asks the server (while a user is signed in).
    QCoro::Task<void> refreshByUser();
    /// Shows the cards of `type` (kAllTypes: every card).
    void changeType(int type);
    /// The card at `oldIndex` of the shown cards lands before the card at
    /// `newIndex` (the count: at the end); a negative `newIndex` counts as
    /// 0. False (nothing moved) when an index is out of range.
    bool moveCard(int oldIndex, int newIndex);
    /// Sends the shown order; on success stores it locally and applies it
    /// to every card. True when the server took it.
    QCoro::Task<bool> saveOrders();
    /// Deletes the card on the server, then locally. False when refused.
    QCoro::Task<bool> deleteCard(Card card);

    const QList<Card>& allCards() const { return m_allCards; }
    const QList<Card>& shownCards() const { return m_shownCards; }
    /// (type, count) in order: kAllTypes first while there are cards, then
    /// each type in the order its first card comes.
    const QList<QPair<int, int>>& typeCounts() const { return m_typeCounts; }
    int currentType() const { return m_currentType; }

    static QString userId();

private:
    QCoro::Task<void> doRefresh(bool force);
    /// Replaces every card (when given), recounts, rebuilds the shown
    /// cards, then tells the view.
    void deliver(const std::optional<QList<Card>>& cards, bool fromServer);
    void recount();
    void rebuildShown();

    ICardManageView* m_view;
    QPointer<QObject> m_viewObject;
    QList<Card> m_allCards;
    QList<Card> m_shownCards;
    QList<QPair<int, int>> m_typeCounts;
    int m_currentType = kAllTypes;
    quint64 m_lastRequest = 0;
};

} // namespace zv
