/*
 * Checks that cards are listed and replaced per user, against a temporary database made anew for
 * each test. Rows built by userCard are written through CardDao, read back and reduced to ids by
 * cardIds, so an expected list fixes both content and order.
 */
#include "db/card_dao.h"
#include "support/temp_database.h"
#include "support/test_main.h"

#include <QTest>
#include <memory>

using namespace zv;
using zv::test::TempDatabase;

namespace {

Card userCard(qint64 id, const QString& user, int sort, qint64 createtime)
{
    Card c;
    c.id = id;
    c.userid = user;
    c.cardno = QStringLiteral("6222");
    c.sort = sort;
    c.createtime = createtime;
    return c;
}

// A failed read gives the same empty list as a read without rows, so an isEmpty check alone cannot
// tell the two apart.
QList<qint64> cardIds(const DbResult<QList<Card>>& cards)
{
    QList<qint64> out;
    if (cards)
        for (const Card& c : cards.value())
            out << c.id;
    return out;
}

} // namespace

class TestCardDao : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<TempDatabase> m_db;

private Q_SLOTS:
    void init() { m_db = std::make_unique<TempDatabase>(); }
    void cleanup() { m_db.reset(); }

    void listOfUserBySortThenNewest()
    {
        CardDao dao;
        QVERIFY(dao.saveAll({userCard(1, "a", 1, 100), userCard(2, "a", 0, 100), userCard(3, "a", 1, 300),
                             userCard(4, "b", 0, 100), userCard(5, "", 0, 100)})
                    .ok());
        // Sort goes up and createtime goes down: card 2 has sort 0, then card 3 (300) comes before
        // card 1 (100).
        QCOMPARE(cardIds(dao.listOfUser("a")), (QList<qint64>{2, 3, 1}));
        QCOMPARE(cardIds(dao.listOfUser("b")), (QList<qint64>{4}));
        // Nobody signed in reads the rows without a user only.
        QCOMPARE(cardIds(dao.listOfUser(QString())), (QList<qint64>{5}));
    }

    void replaceKeepsOtherUsers()
    {
        CardDao dao;
        QVERIFY(dao.saveAll({userCard(1, "a", 0, 1), userCard(2, "a", 1, 1), userCard(3, "b", 0, 1)}).ok());
        QVERIFY(dao.replaceUserCards("a", {userCard(7, "a", 0, 1)}).ok());
        QCOMPARE(cardIds(dao.listOfUser("a")), (QList<qint64>{7}));
        QCOMPARE(cardIds(dao.listOfUser("b")), (QList<qint64>{3}));
        // An empty list is a valid replacement and leaves user a without cards.
        QVERIFY(dao.replaceUserCards("a", {}).ok());
        QVERIFY(cardIds(dao.listOfUser("a")).isEmpty());
        QCOMPARE(cardIds(dao.listOfUser("b")), (QList<qint64>{3}));
    }
};

ZV_TEST_MAIN(TestCardDao)
#include "tst_card_dao.moc"
