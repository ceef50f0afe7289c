#pragma once

// Header-only: it uses the ui layer, so only tests of ui and above include it.

#include "db/card_dao.h"
#include "model/card.h"
#include "support/asset_screen_fixture.h"
#include "server/card_service.h"
#include "support/fake_clock.h"

#include <QDateTime>
#include <QTest>

namespace zv::test {

/// A signed-in user of the card screens: the clock at 15 December 2026,
/// 10:00, the screens' server, database and events (`AssetScreenFixture`)
/// and the server's card actions. Make one per test function; check
/// `ready()` before use.
class CardScreenFixture final
{
public:
    CardScreenFixture(const QString& userId, const QString& databaseName)
        : clock(QDateTime(QDate(2026, 12, 15), QTime(10, 0)).toMSecsSinceEpoch()), env(userId, databaseName),
          cards(env.api->server)
    {
    }
    Q_DISABLE_COPY_MOVE(CardScreenFixture)

    bool ready() const { return env.ready; }

    static Card card(const QString& userId, qint64 id, int type, const QString& number, const QString& bank = {},
                     const QString& owner = {}, const QString& remark = {}, int sort = 0)
    {
        Card c;
        c.id = id;
        c.userid = userId;
        c.type = type;
        c.cardno = number;
        if (!bank.isEmpty())
            c.bank = bank;
        if (!owner.isEmpty())
            c.owner = owner;
        if (!remark.isEmpty())
            c.remark = remark;
        c.createtime = 1700000000 - id;
        c.sort = sort;
        return c;
    }

    /// Stores the cards in the local table only.
    void storeLocally(const QList<Card>& list)
    {
        [&] { QVERIFY(CardDao().saveAll(list).ok()); }();
    }
    /// Stores the cards on the server only, for their user.
    void storeOnServer(const QList<Card>& list)
    {
        for (const Card& c : list)
            cards.addCards(c.userid, {c.toJson()});
    }

    FakeClock clock;
    AssetScreenFixture env;
    server::CardService cards;
};

} // namespace zv::test
