// A large delete of bills in steps of one transaction: what each selection
// takes and leaves, the progress, many bills of one second, and all or
// nothing when it is abandoned or fails part-way.
#include "db/bill_bulk_deletion.h"
#include "db/bill_dao.h"
#include "db/db_provider.h"
#include "model/bill.h"
#include "support/temp_database.h"
#include "support/test_main.h"

#include <QElapsedTimer>
#include <QSqlQuery>
#include <QTest>

using namespace zv;
using zv::test::SqlFile;
using zv::test::TempDatabase;

namespace {

const QString kUser = QStringLiteral("u1");
// The conditions in the data rows and the raw insert below repeat this book as a literal, so they
// have to change together.
constexpr qint64 kBook = 9;
constexpr qint64 kStart = 1'700'000'000;
// Enough for more than three steps, so a deletion can be stopped or broken with some steps done
// and bills still left.
constexpr int kBills = 3 * BillBulkDeletion::kBillsPerStep + 500;

} // namespace

class TestBillBulkDeletion : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<TempDatabase> m_db;

    /// `count` bills of the book from id `firstId`, a minute apart from
    /// `start` (or `perSecond` to a second), synchronised unless told.
    void fill(qint64 firstId, int count, qint64 start, qint64 book = kBook, const QString& user = kUser,
              int status = Bill::kStatusSynced, int perSecond = 0)
    {
        // A recursive query makes the numbers 0 to count - 1 inside SQLite, one row for each bill.
        // With perSecond the integer division repeats a second: for 5'000, rows 0 to 4'999 all
        // fall on `start`.
        SqlFile raw(m_db->dataFile());
        QCOMPARE(
            raw.exec(
                QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i+1 FROM n WHERE i+1<?) "
                               "INSERT INTO user_bill (id, userid, type, money, status, time, bookid) "
                               "SELECT ?+i, ?, 0, 1, ?, ?+%1, ? FROM n")
                    .arg(perSecond > 0 ? QStringLiteral("i/%1").arg(perSecond) : QStringLiteral("i*60")),
                {count, firstId, user, status, start, book}),
            QString());
    }
    qint64 count(const QString& where = QStringLiteral("1"), const QVariantList& args = {})
    {
        return m_db->countBills(where, args);
    }

private Q_SLOTS:
    void init()
    {
        m_db = std::make_unique<TempDatabase>(QStringLiteral("bulk_deletion"));
        QVERIFY(m_db->db().isOpen()); // the file and its tables
    }
    void cleanup() { m_db.reset(); }

    // The `left` column writes out by hand what a selection may take, apart from the conditions
    // BillDao builds. The merge row names no user, so bills of another member of the book may go;
    // the reset row names no book.
    void selectionsTakeTheirBillsOnly_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("left");
        QTest::newRow("clear a range of the book")
            << 0 << "bookid=9 AND time>=1700100000 AND time<1700400000";
        QTest::newRow("merge away the synchronised") << 1 << "bookid=9 AND status=1";
        QTest::newRow("reset the user's synchronised") << 2 << "userid='u1' AND status=1";
    }
    void selectionsTakeTheirBillsOnly()
    {
        QFETCH(int, kind);
        QFETCH(QString, left);
        fill(1'000'000, kBills, kStart);
        fill(2'000'000, 300, kStart, kBook, kUser, Bill::kStatusChanged); // waiting for the push
        fill(3'000'000, 300, kStart, 4);                                  // another book of the user
        fill(4'000'000, 300, kStart, kBook, QStringLiteral("u2"));        // another member's
        // This bill has no time. In SQL a comparison with NULL is never true, so a delete bounded
        // by time alone would leave it behind.
        SqlFile(m_db->dataFile())
            .exec(QStringLiteral("INSERT INTO user_bill (id, userid, money, status, time, bookid) "
                                 "VALUES (5000000, 'u1', 1, 1, NULL, 9)"));
        const qint64 all = count();
        const BillBulkDeletion::Selection selection =
            kind == 0   ? BillDao::clearBookSelection(kUser, kBook, 1'700'100'000, 1'700'400'000)
            : kind == 1 ? BillDao::clearSyncedBookSelection(kUser, kBook)
                        : BillDao::syncedDataSelection(kUser);
        // Counts the selected bills that also meet the hand-written condition. The next check
        // wants the same number as for the selection alone, which catches a selected bill outside
        // the condition.
        const qint64 doomed =
            count(QStringLiteral("(%1) AND (%2)").arg(selection.where, left), selection.args);
        QCOMPARE(doomed, count(selection.where, selection.args));
        QVERIFY(doomed > BillBulkDeletion::kBillsPerStep);

        BillBulkDeletion deletion(selection);
        QVERIFY(deletion.begin().ok());
        QCOMPARE(deletion.percent(), 0);
        int steps = 0;
        int lastPercent = 0;
        // The caller drives the work: begin() comes first, step() is repeated until atEnd(), and
        // commit() comes last. The progress may stand still between steps but not fall.
        while (!deletion.atEnd()) {
            QVERIFY(deletion.step().ok());
            QVERIFY(deletion.percent() >= lastPercent);
            lastPercent = deletion.percent();
            ++steps;
        }
        QCOMPARE(lastPercent, 100);
        // More than one step, but not many small ones: the limit is the number of full steps plus
        // one for the remainder.
        QVERIFY2(steps > 1 && steps <= doomed / BillBulkDeletion::kBillsPerStep + 1,
                 qPrintable(QString::number(steps)));
        QVERIFY(deletion.commit().ok());
        QCOMPARE(deletion.deleted(), int(doomed));
        QCOMPARE(count(selection.where, selection.args), 0);
        QCOMPARE(count(), all - doomed);
    }

    void billsOfOneSecondGoTogether()
    {
        // Ten thousand bills in two seconds: a step cannot stop inside a second.
        fill(1, 10'000, kStart, kBook, kUser, Bill::kStatusSynced, 5'000);
        BillBulkDeletion deletion(BillDao::clearSyncedBookSelection(kUser, kBook));
        QVERIFY(deletion.begin().ok());
        QVERIFY(deletion.step().ok());
        QCOMPARE(deletion.deleted(), 5'000);
        QVERIFY(deletion.step().ok());
        QCOMPARE(deletion.deleted(), 10'000);
        QVERIFY(!deletion.atEnd()); // the last step finds nothing left
        QVERIFY(deletion.step().ok());
        QVERIFY(deletion.atEnd());
        QVERIFY(deletion.commit().ok());
        QCOMPARE(count(), 0);
    }

    void abandonedOrFailedChangesNothing_data()
    {
        QTest::addColumn<bool>("fails");
        QTest::newRow("left before its commit, as when the app closes") << false;
        QTest::newRow("a late step fails") << true;
    }
    void abandonedOrFailedChangesNothing()
    {
        QFETCH(bool, fails);
        fill(1, kBills, kStart);
        // Ids rise with time here, so the trigger sits on the last bill but one and fires only in
        // a late step, when earlier ones have already deleted rows.
        if (fails)
            QCOMPARE(SqlFile(m_db->dataFile())
                         .exec(QStringLiteral("CREATE TRIGGER fail_late BEFORE DELETE ON user_bill WHEN "
                                              "OLD.id = %1 BEGIN SELECT RAISE(ABORT, 'disk says no'); END")
                                   .arg(kBills - 1)),
                     QString());
        {
            // The inner block ends this object's life without a successful commit, which must undo
            // the steps already done.
            BillBulkDeletion deletion(BillDao::clearSyncedBookSelection(kUser, kBook));
            QVERIFY(deletion.begin().ok());
            QVERIFY(deletion.step().ok());
            QVERIFY(deletion.step().ok());
            QVERIFY(!deletion.atEnd());
            // A commit with bills left is refused, and stepping can go on after the refusal, as
            // the failing case below does.
            QVERIFY(!deletion.commit().ok());
            if (fails) {
                DbResult<void> last;
                while (last && !deletion.atEnd())
                    last = deletion.step();
                QVERIFY(!last.ok());
                QVERIFY(last.error().contains(QStringLiteral("disk says no")));
                QVERIFY(!deletion.step().ok()); // it has ended
            }
        }
        QCOMPARE(count(), kBills);
        // The same clear in one call works once the abandoned deletion has let go of the database;
        // with the trigger in place it fails and again leaves all bills.
        QCOMPARE(BillDao().clearSyncedBook(kUser, kBook).ok(), !fails);
        QCOMPARE(count(), fails ? kBills : 0);
    }
};

ZV_TEST_MAIN(TestBillBulkDeletion)
#include "tst_bill_bulk_deletion.moc"
