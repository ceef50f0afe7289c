// A deleted account's records leave the device: the user's own rows of every
// table, and everything of the books the user had, other members' bills of
// a shared book included; other users' and the signed-out rows stay.

#include "db/user_records_removal.h"
#include "support/temp_database.h"
#include "support/test_main.h"

#include <QSqlQuery>
#include <QTest>

using namespace zv;
using zv::test::TempDatabase;

class TestUserRecordsRemoval : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<TempDatabase> m_db;

    // Binds args to the question marks in order. A failing QVERIFY2 leaves only this helper: the
    // test is marked as failed, but the calling function carries on with its next statement.
    void run(const QString& sql, const QVariantList& args = {})
    {
        QSqlQuery q(m_db->db());
        QVERIFY2(q.prepare(sql), qPrintable(sql));
        for (const QVariant& v : args)
            q.addBindValue(v);
        QVERIFY2(q.exec(), qPrintable(sql));
    }
    // Returns the first column as text, in the order of the query. A failed select yields an empty
    // list, which no comparison below accepts, since each expects at least one row.
    QStringList rows(const QString& sql)
    {
        QStringList out;
        QSqlQuery q(m_db->db());
        q.exec(sql);
        while (q.next())
            out << q.value(0).toString();
        return out;
    }

private Q_SLOTS:
    void init() { m_db = std::make_unique<TempDatabase>(QStringLiteral("removal")); }
    void cleanup() { m_db.reset(); }

    void theUsersRecordsAndBooksGoOthersStay()
    {
        // Ann's own book 7, shared with Carl; Dan's book 9 that Ann joined;
        // Bo's book 8; the default book -1 of each.
        run(QStringLiteral("INSERT INTO user_book2 (bookid, userid, name) VALUES (7, 'ann', 'Family'), "
                           "(8, 'bo', 'Trip')"));
        run(QStringLiteral(
            "INSERT INTO user_book2 (bookid, userid, memberid, name) VALUES (9, 'dan', 'ann', 'Club')"));
        // The placeholders take id, userid and bookid, so each call below shows whose bill it is
        // and in which book.
        const QString bill =
            QStringLiteral("INSERT INTO user_bill (id, userid, type, money, status, time, bookid) "
                           "VALUES (?, ?, 0, 1, 1, 100, ?)");
        run(bill, {1, "ann", -1});
        run(bill, {2, "ann", 7});
        run(bill, {3, "carl", 7});
        run(bill, {4, "bo", 8});
        // Bill 5 shares book id -1 with Ann's bill 1 and still has to stay, so that id alone must
        // not decide what goes.
        run(bill, {5, "bo", -1});
        run(bill, {6, "", -1});
        run(bill, {7, "dan", 9});
        run(QStringLiteral("INSERT INTO user_asset (id, userid, name, icon, money, type, stype) VALUES "
                           "(11, 'ann', 'Wallet', 'i', 5, 1, 11), (12, 'bo', 'Wallet', 'i', 5, 1, 11)"));
        // Category 22 is Carl's but lies in Ann's book 7, so it goes with the book.
        run(QStringLiteral(
            "INSERT INTO category (id, name, type, userid, bookid) VALUES "
            "(21, 'Food', 0, 'ann', -1), (22, 'Food', 0, 'carl', 7), (23, 'Food', 0, 'bo', 8)"));
        // Carl's membership goes with book 7, while the row for ann in Bo's book 8 is expected to
        // remain.
        run(QStringLiteral(
            "INSERT INTO book_member (pkey, id, bookid) VALUES ('7carl', 'carl', 7), ('8ann', 'ann', 8)"));

        QVERIFY(UserRecordsRemoval::removeAll(QStringLiteral("ann")).ok());
        // Bills 1 and 2 go as Ann's own, 3 and 7 because they lie in books 7 and 9, whoever
        // entered them.
        QCOMPARE(rows(QStringLiteral("SELECT id FROM user_bill ORDER BY id")), (QStringList{"4", "5", "6"}));
        QCOMPARE(rows(QStringLiteral("SELECT bookid FROM user_book2")), QStringList{"8"});
        QCOMPARE(rows(QStringLiteral("SELECT id FROM user_asset")), QStringList{"12"});
        QCOMPARE(rows(QStringLiteral("SELECT id FROM category ORDER BY id")), QStringList{"23"});
        QCOMPARE(rows(QStringLiteral("SELECT bookid FROM book_member")), QStringList{"8"});

        // Nobody signed in: nothing goes.
        QVERIFY(UserRecordsRemoval::removeAll(QString()).ok());
        // A null user id is reported as success and deletes no bill, so the list equals the one
        // after Ann's removal.
        QCOMPARE(rows(QStringLiteral("SELECT id FROM user_bill ORDER BY id")), (QStringList{"4", "5", "6"}));
    }
};

ZV_TEST_MAIN(TestUserRecordsRemoval)
#include "tst_user_records_removal.moc"
