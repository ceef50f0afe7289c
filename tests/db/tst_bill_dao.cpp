/*
 * Tests how BillDao orders, queues, synchronises and deletes bills, each test on its own temporary
 * database. Bills go in through saveAll and are compared by ids or fields read back with allIds()
 * and stored(). The push tests follow one path: listUnSync reads the waiting bills and fills
 * PushedRows, a SyncDataSet plays the server's reply, and saveSyncResultV1 applies it with those
 * rows at hand. savePullResult covers the other direction, a page of bills, deletions and
 * categories written as one unit. Some tests ask SQLite for its query plan, so a statement that
 * starts to sort or to read whole tables fails.
 */
#include "db/bill_dao.h"
#include "db/category_dao.h"
#include "support/query_plan.h"
#include "support/bill_builder.h"
#include "support/fake_clock.h"
#include "support/temp_database.h"
#include "support/test_main.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QTest>

using namespace zv;
using zv::test::idsOf;
using zv::test::queryPlan;
using zv::test::SqlFile;
using zv::test::TempDatabase;

namespace {

// The creation and update times follow the bill's time, and the remark is made from the id, so a
// test can tell whether a row was overwritten.
Bill bill(qint64 id, const QString& user, int status, qint64 time, int type = Bill::kSpend,
          qint64 bookId = -1)
{
    Bill b;
    b.id = id;
    b.userid = user;
    b.status = status;
    b.time = time;
    b.type = type;
    b.bookId = bookId;
    b.money = 10.5;
    b.createtime = time;
    b.updatetime = time;
    b.remark = QStringLiteral("bill %1").arg(id);
    return b;
}

// Reads all rows whatever their user or status, so bills marked as deleted but not yet removed
// show up too.
QList<qint64> allIds()
{
    ListOptions options;
    options.orderCols = {{QStringLiteral("id"), true}};
    QList<qint64> ids;
    for (const QVariantMap& row : BillDao().listAllRaw({}, {}, options).value())
        ids << row.value(QStringLiteral("id")).toLongLong();
    return ids;
}

// A missing bill or a failed read gives a default Bill, not an error; a test that must know the
// bill is gone asks findById directly.
Bill stored(qint64 id)
{
    const DbResult<std::optional<Bill>> found = BillDao().findById(id);
    return found.ok() && found.value() ? *found.value() : Bill();
}

// A parent above 0 makes a second-level category under it; without one the category stands at
// level 1.
Category category(qint64 id, const char* name, qint64 parent = -1)
{
    Category c(QString::fromUtf8(name), 0);
    c.id = id;
    c.userid = QStringLiteral("u1");
    c.level = parent > 0 ? 2 : 1;
    c.parentid = parent;
    return c;
}

} // namespace

class TestBillDao : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init() { m_db = std::make_unique<TempDatabase>(); }
    void cleanup() { m_db.reset(); }

    void billOrder();
    void listUnSyncIsTheQueue();
    void queueIsReadInIndexOrder_data();
    void queueIsReadInIndexOrder();
    void queueReadNeedsNoSort();
    void queueCountReadsOnlyWaitingBills();
    void mergeClearKeepsWaitingBills();
    void bookClearsUseTheBookIndex_data();
    void bookClearsUseTheBookIndex();
    void pushReplyConfirmsOnlyUnchangedBills_data();
    void pushReplyConfirmsOnlyUnchangedBills();
    void conflictMovesTheBillWithItsReferences();
    void confirmedDeletionsAreRemoved();
    void emptyReplyWritesNothing();
    void readingAttachesSubBillsAndCategories();
    void saveAllCarriesCategoriesOnceAndAtomically();
    void pullPageWithoutChanges();
    void failedPullPageLeavesNothing();
    void pullPageRowsMadeBeforehand_data();
    void pullPageRowsMadeBeforehand();
    void clearBook_data();
    void clearBook();
    void importAndSyncedDeletes();
    void reimbursementRecordsOfBills();
    void leftBookKeepsOnlyTheMembersOwnBills();

private:
    std::unique_ptr<TempDatabase> m_db;
};

void TestBillDao::billOrder()
{
    QCOMPARE(BillDao::buildOrderCols(), QStringLiteral(" time DESC, packid DESC, id DESC"));
    // Passing true turns the order round, oldest first.
    QCOMPARE(BillDao::billOrderCols(true).first().asc, true);
    BillDao dao;
    Bill a = bill(1, "u1", 2, 100);
    Bill b = bill(2, "u1", 2, 100);
    b.packId = 7;
    Bill c = bill(3, "u1", 2, 100);
    Bill d = bill(4, "u1", 2, 200);
    QVERIFY(dao.saveAll({a, b, c, d}).ok());
    ListOptions options;
    options.orderCols = BillDao::billOrderCols();
    // Bill 4 is the newest. The other three share time 100: bill 2 leads with its pack id 7, then
    // 3 comes before 1 by the higher id.
    QCOMPARE(idsOf(dao.listAll({}, {}, options).value()), (QList<qint64>{4, 2, 3, 1}));
}

void TestBillDao::listUnSyncIsTheQueue()
{
    BillDao dao;
    QVERIFY(dao.saveAll({
                            bill(1, "", 2, 100),                // signed out: waits
                            bill(2, "u1", 0, 300),              // deleted: waits
                            bill(3, "u1", 1, 400),              // synchronised
                            bill(4, "u1", 2, 500, Bill::kPack), // display only
                            bill(5, "u2", 2, 600),              // another user's
                            bill(6, "u1", 2, 200),
                        })
                .ok());
    // Newest first, by the times 300, 200 and 100. Bill 1 was recorded without a user and still
    // joins the queue of u1.
    QCOMPARE(idsOf(dao.listUnSync(QStringLiteral("u1"), 200).value()), (QList<qint64>{2, 6, 1}));
    QCOMPARE(idsOf(dao.listUnSync(QStringLiteral("u1"), 2).value()), (QList<qint64>{2, 6}));
    QCOMPARE(idsOf(dao.listUnSync(QString(), 200).value()), QList<qint64>{1});
}

// Both ways of running a statement have to give the same results;
// pushReplyConfirmsOnlyUnchangedBills takes these rows too.
void TestBillDao::queueIsReadInIndexOrder_data()
{
    QTest::addColumn<bool>("direct");
    QTest::newRow("SQLite C API") << true;
    QTest::newRow("QtSql") << false;
}

void TestBillDao::queueIsReadInIndexOrder()
{
    // Deleted and changed bills come from two runs of the index merged in
    // the bill order: ties of time and pack id interleave by id, and the
    // limit cuts the merged order, not either run.
    QFETCH(bool, direct);
    m_db->provider().statements().setDirect(direct);
    QList<Bill> bills;
    // Makes 18 waiting bills over three times and two pack ids: even numbers are deleted, odd ones
    // changed, and those divisible by 4 have no user. At time 300 the order is 6, 5, 4 with pack
    // 7, then 3, 2, 1, so the two states alternate.
    int n = 0;
    for (qint64 time : {300, 100, 200}) {
        for (qint64 pack : {-1, 7}) {
            for (int k = 0; k < 3; ++k) {
                ++n;
                Bill b = bill(n, n % 4 == 0 ? "" : "u1", n % 2 == 0 ? 0 : 2, time);
                b.packId = pack;
                bills << b;
            }
        }
    }
    // None of these three may turn up: one is synchronised, one belongs to another user and one
    // has the display-only type.
    bills << bill(90, "u1", 1, 250) << bill(91, "u2", 2, 250) << bill(92, "u1", 2, 250, Bill::kPack);
    BillDao dao;
    QVERIFY(dao.saveAll(bills).ok());

    // The expected order comes from the general listing with the same conditions and an explicit
    // order, so the queue's own statement is checked against a simpler one.
    ListOptions options;
    options.whereEquals = false;
    options.orderCols = BillDao::billOrderCols();
    const QList<qint64> sorted = idsOf(
        dao.listAll({QStringLiteral("(userid=? or userid='' )"), QStringLiteral("(status=? OR status=?)"),
                     QStringLiteral("type!=?")},
                    {QStringLiteral("u1"), Bill::kStatusDeleted, Bill::kStatusChanged, Bill::kPack}, options)
            .value());
    QCOMPARE(sorted.size(), 18);
    QCOMPARE(idsOf(dao.listUnSync(QStringLiteral("u1"), 200).value()), sorted);
    // The five have to be 6, 5, 4, 3 and 2, three deleted bills and two changed ones.
    QCOMPARE(idsOf(dao.listUnSync(QStringLiteral("u1"), 5).value()), sorted.mid(0, 5));
}

void TestBillDao::queueReadNeedsNoSort()
{
    const QStringList steps = queryPlan(m_db->db(), BillDao::unSyncSql(),
                                        {0, QStringLiteral("u1"), 22, QStringLiteral("[7]"), 2,
                                         QStringLiteral("u1"), 22, QStringLiteral("[7]"), 200});
    // SQLite names a temporary B-tree in its plan when it has to sort. Without the index order,
    // even a read with a small limit would first have to sort the waiting bills.
    QVERIFY2(!steps.join(QLatin1Char('\n')).contains(QStringLiteral("TEMP B-TREE")),
             qPrintable(steps.join(QLatin1Char('\n'))));
    // One search of the index for each of the two waiting states, deleted and changed.
    QCOMPARE(steps.filter(QStringLiteral("USING INDEX idx_user_bill_status_time (status=?)")).size(), 2);
}

void TestBillDao::queueCountReadsOnlyWaitingBills()
{
    BillDao dao;
    QVERIFY(dao.saveAll(
                   {bill(1, "u1", 2, 100), bill(2, "u1", 1, 100), bill(3, "", 0, 100), bill(4, "u2", 2, 100)})
                .ok());
    // Bills 1 and 3 count, the second one without a user; bill 2 is synchronised and bill 4
    // belongs to u2.
    QCOMPARE(dao.getUnSyncCount(QStringLiteral("u1")).value(), 2);

    const QStringList steps =
        queryPlan(m_db->db(), BillDao::unSyncCountSql(), {QStringLiteral("u1"), 0, 2, 22});
    // Every index led by the user would walk all of the user's bills.
    QVERIFY2(steps.join(QLatin1Char('\n')).contains(QStringLiteral("USING INDEX idx_user_bill_status_time")),
             qPrintable(steps.join(QLatin1Char('\n'))));
}

void TestBillDao::mergeClearKeepsWaitingBills()
{
    BillDao dao;
    const int spend = Bill::kSpend;
    QVERIFY(dao.saveAll({bill(1, "u1", 1, 100, spend, 5), bill(2, "u1", 2, 100, spend, 5),
                         bill(3, "u2", 1, 4'000'000'000, spend, 5), bill(4, "", 0, 100, spend, 5),
                         bill(6, "u1", 1, 100)})
                .ok());
    // Bills 2 and 4 are waiting; the second has no user and counts all the same.
    QCOMPARE(dao.countUnSyncOfBook(QStringLiteral("u1"), 5).value(), 2);
    // Bills 1 and 3 go. Bill 3 belongs to another user of the book, and its time lies beyond the
    // signed 32-bit limit of 2'147'483'647; neither may keep it.
    QCOMPARE(dao.clearSyncedBook(QStringLiteral("u1"), 5).value(), 2);
    // Waiting bills and other books' bills stay.
    QList<qint64> left = idsOf(dao.listAll().value());
    // The listing was asked for no order, so the ids are sorted before they are compared.
    std::sort(left.begin(), left.end());
    QCOMPARE(left, (QList<qint64>{2, 4, 6}));
}

void TestBillDao::bookClearsUseTheBookIndex_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QVariantList>("args");
    QTest::addColumn<QString>("index");
    // Every statement of a step walks an index in time order: the bound's
    // walk, the bounded delete and the last one; never the whole table or a sort.
    const auto addSteps = [](const char* name, const BillBulkDeletion::Selection& selection,
                             const QString& index) {
        // This object is only asked for its SQL and never begun, so no row is touched. The extra
        // argument follows the selection's own, in the order in which the statement takes them.
        const BillBulkDeletion deletion(selection);
        QTest::addRow("%s, bound", name)
            << deletion.boundSql() << (selection.args + QVariantList{3999}) << index;
        QTest::addRow("%s, newest", name)
            << deletion.boundSql(true) << (selection.args + QVariantList{0}) << index;
        QTest::addRow("%s, step", name)
            << deletion.deleteSql(true) << (selection.args + QVariantList{50}) << index;
        QTest::addRow("%s, last step", name) << deletion.deleteSql(false) << selection.args << index;
    };
    const QString book = QStringLiteral("idx_user_bill_book_time");
    addSteps("merge", BillDao::clearSyncedBookSelection(QStringLiteral("u1"), 5), book);
    addSteps("merge, default book", BillDao::clearSyncedBookSelection(QStringLiteral("u1"), -1), book);
    addSteps("clear", BillDao::clearBookSelection(QStringLiteral("u1"), 5, 0, 100), book);
    // The user's own bills of the local book: either index narrows to them by time.
    addSteps("clear, default book", BillDao::clearBookSelection(QStringLiteral("u1"), -1, 0, 100),
             QStringLiteral("_time"));
    addSteps("reset", BillDao::syncedDataSelection(QStringLiteral("u1")), QStringLiteral("_time"));
}

void TestBillDao::bookClearsUseTheBookIndex()
{
    QFETCH(QString, sql);
    QFETCH(QVariantList, args);
    QFETCH(QString, index);
    const QString all = queryPlan(m_db->db(), sql, args).join(QLatin1Char('\n'));
    // The first part asks for an index of the bill table, the second for the expected one. The
    // bare ending `_time` accepts either index that is ordered by time.
    QVERIFY2(all.contains(QStringLiteral("INDEX idx_user_bill_")) && all.contains(index), qPrintable(all));
    // In a plan, SCAN stands for walking a whole table or index, while SEARCH goes straight to the
    // matching range.
    QVERIFY2(!all.contains(QStringLiteral("TEMP B-TREE")) && !all.contains(QStringLiteral("SCAN")),
             qPrintable(all));
}

void TestBillDao::pushReplyConfirmsOnlyUnchangedBills_data()
{
    queueIsReadInIndexOrder_data();
}

// Reads seven bills for a push, changes some of them while the reply is on its way, then applies
// the reply. A named bill becomes synchronised only if its row still holds what was read, and a
// bill that went out as deleted stays deleted.
void TestBillDao::pushReplyConfirmsOnlyUnchangedBills()
{
    QFETCH(bool, direct);
    m_db->provider().statements().setDirect(direct);
    BillDao dao;
    QVERIFY(dao.saveAll({bill(1, "u1", 2, 100), bill(2, "u1", 2, 100), bill(3, "u1", 2, 100),
                         bill(4, "u1", 2, 100), bill(5, "u1", 2, 100), bill(6, "u1", 2, 100),
                         bill(7, "u1", 0, 100)})
                .ok());
    // A row whose stored form the reading tidies up (no images at all, an
    // extension written by another client) is confirmed like any other.
    QSqlQuery raw(m_db->db());
    QVERIFY(
        raw.exec(QStringLiteral("UPDATE user_bill SET images = NULL, extra = '{\"flag\":0 }' WHERE id = 6")));
    // Filled by listUnSync with the rows as they were read. Without it, saveSyncResultV1 could not
    // tell an edit made since then from the pushed content.
    PushedRows pushed;
    const QList<Bill> read = dao.listUnSync(QStringLiteral("u1"), 200, nullptr, &pushed).value();
    QCOMPARE(read.size(), 7);
    QCOMPARE(pushed.size(), 7);

    // Edited in the same second the push read it: status and update time
    // are unchanged, only the content tells.
    Bill sameSecond = stored(5);
    sameSecond.remark = QStringLiteral("typed while pushing");
    QVERIFY(dao.insertOrReplace(sameSecond).ok());

    // While the push is in flight: bill 2 is edited, bill 3 deleted.
    Bill edited = stored(2);
    edited.money = 99;
    edited.updatetime = 160;
    QVERIFY(dao.insertOrReplace(edited).ok());
    Bill deleted = stored(3);
    // Deleting is only a change of status at this point; the row has to stay so that the deletion
    // can still be pushed.
    deleted.status = Bill::kStatusDeleted;
    deleted.updatetime = 170;
    QVERIFY(dao.insertOrReplace(deleted).ok());

    // Saved again as it was: the row holds what was pushed.
    QVERIFY(dao.insertOrReplace(stored(4)).ok());

    SyncDataSet reply;
    // Both lists follow the same rule: bill 1 is confirmed from this one and bill 4 from the next,
    // while the changed bills 2, 3 and 5 stay waiting whichever list names them.
    reply.new_ids = QList<qint64>{1, 2};
    // 7 went out deleted; 404 was never pushed.
    reply.update_ids = QList<qint64>{3, 4, 5, 6, 7, 404};
    QVERIFY(dao.saveSyncResultV1(reply, pushed).ok());
    QCOMPARE(stored(1).status, Bill::kStatusSynced);
    QCOMPARE(stored(2).status, Bill::kStatusChanged);
    QCOMPARE(stored(2).money, 99.0);
    QCOMPARE(stored(3).status, Bill::kStatusDeleted);
    QCOMPARE(stored(4).status, Bill::kStatusSynced);
    QCOMPARE(stored(5).status, Bill::kStatusChanged);
    QCOMPARE(stored(5).remark, std::optional<QString>(QStringLiteral("typed while pushing")));
    QCOMPARE(stored(6).status, Bill::kStatusSynced);
    // A confirmed update must not bring a deleted bill back; it keeps its state and stays in the
    // queue.
    QCOMPARE(stored(7).status, Bill::kStatusDeleted);
    // Time and pack id are the same for all four, so the higher id comes first.
    QCOMPARE(idsOf(dao.listUnSync(QStringLiteral("u1"), 200).value()), (QList<qint64>{7, 5, 3, 2}));
}

void TestBillDao::conflictMovesTheBillWithItsReferences()
{
    // The clock stands still at a time in milliseconds. Its 13 digits begin the id made for the
    // conflicting bill, and six more bring it to the 19 digits checked below.
    zv::test::FakeClock clock(1702000000123LL);
    BillDao dao;
    const qint64 source = 1701000000000111111;
    const qint64 refund = 1701000000500222222;
    const qint64 record = 1701000000600333333;
    Bill s = bill(source, "u1", 2, 100);
    // The links run both ways: the source maps its refund and its record to their amounts, and
    // those two name the source in refundsid and bxsid. A new id for one bill therefore means
    // changing other rows as well.
    s.extra = BillExtra();
    s.extra->rfds = BillIdAmounts{{refund, 5.0}};
    s.extra->bxs = BillIdAmounts{{record, 3.0}};
    s.cateid = 7;
    Bill r = bill(refund, "u1", 2, 200, Bill::kRefund);
    r.extra = BillExtra();
    r.extra->refundsid = source;
    Bill x = bill(record, "u1", 1, 300, Bill::kBaoxiaoRecord);
    x.extra = BillExtra();
    x.extra->bxsid = source;
    Bill unrelated = bill(42, "u1", 1, 50);
    QVERIFY(dao.saveAll({s, r, x, unrelated}).ok());

    SyncDataSet reply;
    reply.conf_ids = QList<qint64>{source};
    // The conflict is resolved although no pushed rows are given.
    QVERIFY(dao.saveSyncResultV1(reply, {}).ok());

    QVERIFY(!dao.findById(source).value().has_value());
    const QList<Bill> queued = dao.listUnSync(QStringLiteral("u1"), 200).value();
    Bill moved;
    // The new id cannot be known in full beforehand, so the moved bill is found by its type. The
    // other spending bill, 42, is synchronised and therefore not in the queue.
    for (const Bill& b : queued) {
        if (b.type == Bill::kSpend)
            moved = b;
    }
    const QString newId = QString::number(moved.id);
    QCOMPARE(newId.size(), 19);
    QVERIFY(newId.startsWith(QStringLiteral("1702000000123")));
    // The bill waits again under its new id, so that the next push sends it.
    QCOMPARE(moved.status, Bill::kStatusChanged);
    QCOMPARE(moved.money, s.money);
    QCOMPARE(moved.remark, s.remark);
    QCOMPARE(moved.time, s.time);
    QCOMPARE(moved.cateid, s.cateid);
    QCOMPARE(moved.extra->rfds, s.extra->rfds);
    QCOMPARE(moved.extra->bxs, s.extra->bxs);

    // The refund bill and the reimbursement record follow; the record,
    // already synchronised, goes out again to correct the server's copy.
    QCOMPARE(stored(refund).extra->refundsid, moved.id);
    QCOMPARE(stored(record).extra->bxsid, moved.id);
    QCOMPARE(stored(record).status, Bill::kStatusChanged);
    // A bill without a link to the conflict keeps its state; otherwise it would be pushed again
    // for nothing.
    QCOMPARE(stored(42).status, Bill::kStatusSynced);

    // A conflicting refund bill renames its key in the source's refund map.
    reply.conf_ids = QList<qint64>{refund};
    QVERIFY(dao.saveSyncResultV1(reply, {}).ok());
    QVERIFY(!dao.findById(refund).value().has_value());
    // The map must still have one entry, with a new key and the old amount of 5.0: the key is
    // replaced, not added beside the old one.
    const BillIdAmounts rfds = *stored(moved.id).extra->rfds;
    QCOMPARE(rfds.size(), 1);
    QVERIFY(rfds.first().first != refund);
    QCOMPARE(stored(rfds.first().first).type, Bill::kRefund);
    QCOMPARE(rfds.first().second, 5.0);
}

// Bills 1 and 2 are named in del_ids and their rows go for good. Bill 3 was read for the same push
// but is not named, so it stays.
void TestBillDao::confirmedDeletionsAreRemoved()
{
    BillDao dao;
    QVERIFY(dao.saveAll({bill(1, "u1", 0, 100), bill(2, "u1", 0, 100), bill(3, "u1", 2, 100)}).ok());
    SyncDataSet reply;
    reply.del_ids = QList<qint64>{1, 2};
    PushedRows pushed;
    QCOMPARE(dao.listUnSync(QStringLiteral("u1"), 200, nullptr, &pushed).value().size(), 3);
    QVERIFY(dao.saveSyncResultV1(reply, pushed).ok());
    QCOMPARE(allIds(), QList<qint64>{3});
}

// No reply at all and a reply without any lists both succeed and confirm nothing, so the pushed
// bill goes on waiting.
void TestBillDao::emptyReplyWritesNothing()
{
    BillDao dao;
    QVERIFY(dao.saveAll({bill(1, "u1", 2, 100)}).ok());
    PushedRows pushed;
    QVERIFY(dao.listUnSync(QStringLiteral("u1"), 200, nullptr, &pushed).ok());
    QVERIFY(dao.saveSyncResultV1(std::nullopt, pushed).ok());
    QVERIFY(dao.saveSyncResultV1(SyncDataSet(), pushed).ok());
    QCOMPARE(stored(1).status, Bill::kStatusChanged);
    QCOMPARE(allIds(), QList<qint64>{1});
}

void TestBillDao::readingAttachesSubBillsAndCategories()
{
    BillDao dao;
    QVERIFY(CategoryDao().saveAll({category(10, "Food"), category(11, "Lunch", 10)}).ok());
    Bill spend = bill(1, "u1", 1, 100);
    spend.cateid = 11;
    spend.extra = BillExtra();
    spend.extra->rfds = BillIdAmounts{{2, 4.0}, {404, 1.0}}; // 404 has no row
    Bill refund = bill(2, "u1", 1, 200, Bill::kRefund);
    refund.cateid = 11;
    Bill uncategorised = bill(3, "u1", 1, 50);
    uncategorised.cateid = 0;
    QVERIFY(dao.saveAll({spend, refund, uncategorised}).ok());

    ListOptions options;
    options.orderCols = BillDao::billOrderCols();
    const QList<QVariantMap> rows = dao.listAllRaw({}, {}, options).value();
    // Turns raw rows into bills and attaches what they refer to: refunds by the ids in rfds, the
    // category by cateid, and from there its parent.
    const QList<Bill> bills = dao._listFromDB(rows, true, {}, true).value();
    QCOMPARE(idsOf(bills), (QList<qint64>{2, 1, 3}));
    const Bill& read = bills.at(1);
    // Id 404 is dropped without an error, which leaves refund 2 alone in the list.
    QVERIFY(read.refundBills.has_value());
    QCOMPARE(idsOf(*read.refundBills), QList<qint64>{2});
    // The bill has no bxs map, which gives no list at all, not an empty one.
    QVERIFY(!read.baoxiaoBills.has_value());
    QCOMPARE(read.category->name, std::optional<QString>(QStringLiteral("Lunch")));
    QCOMPARE(read.parentCategory->name, std::optional<QString>(QStringLiteral("Food")));
    QVERIFY(!bills.at(2).category);

    // A filter that turns down each bill and an input without rows both give an empty list.
    QVERIFY(dao._listFromDB(rows, true, [](const Bill&) { return false; }).value().isEmpty());
    QVERIFY(dao._listFromDB({}, true).value().isEmpty());

    // findById attaches the category only when its second argument asks for it.
    QCOMPARE(dao.findById(1, true).value()->category->id, std::optional<qint64>(11));
    QVERIFY(!dao.findById(1).value()->category);
}

void TestBillDao::saveAllCarriesCategoriesOnceAndAtomically()
{
    BillDao dao;
    Bill a = bill(1, "u1", 1, 100);
    // Both bills carry category 10 under different names. It is written once, with the name from
    // the first bill.
    a.category = std::make_shared<const Category>(category(10, "First"));
    Bill b = bill(2, "u1", 1, 200);
    b.category = std::make_shared<const Category>(category(10, "Second"));
    QVERIFY(dao.saveAll({a, b}).ok());
    const QList<Category> saved = CategoryDao().listAll().value();
    QCOMPARE(saved.size(), 1);
    QCOMPARE(saved.first().name, std::optional<QString>(QStringLiteral("First")));

    // A failing category leaves the bills of the same save unwritten too.
    {
        // The trigger refuses a category named Boom, which makes a save fail after its data has
        // passed as valid. The block ends this SqlFile before the DAO writes.
        SqlFile raw(m_db->dataFile());
        QCOMPARE(
            raw.exec(QStringLiteral("CREATE TRIGGER boom BEFORE INSERT ON category WHEN NEW.name = 'Boom' "
                                    "BEGIN SELECT RAISE(ABORT, 'boom'); END")),
            QString());
    }
    Bill c = bill(3, "u1", 1, 300);
    c.category = std::make_shared<const Category>(category(12, "Boom"));
    // Bill 3 could be written by itself, but it must not be kept when the category it carries is
    // refused.
    QVERIFY(!dao.saveAll({c}).ok());
    QCOMPARE(allIds(), (QList<qint64>{1, 2}));
}

void TestBillDao::pullPageWithoutChanges()
{
    BillDao dao;
    QVERIFY(dao.saveAll({bill(1, "u1", 1, 100), bill(2, "u1", 1, 100)}).ok());
    // Each part of a page is optional. This one changes no bills, removes bill 1 and brings a
    // category.
    QVERIFY(dao.savePullResult(std::nullopt, QList<qint64>{1}, QList<Category>{category(10, "Food")}).ok());
    QCOMPARE(allIds(), QList<qint64>{2});
    QCOMPARE(CategoryDao().listAll().value().size(), 1);

    Bill changed = bill(2, "u1", 1, 100);
    changed.remark = QStringLiteral("from server");
    // The page's bill replaces the stored one with the same id, and the two missing parts leave
    // everything else alone.
    QVERIFY(dao.savePullResult(QList<Bill>{changed}, std::nullopt, std::nullopt).ok());
    QCOMPARE(stored(2).remark, std::optional<QString>(QStringLiteral("from server")));
}

void TestBillDao::failedPullPageLeavesNothing()
{
    BillDao dao;
    QVERIFY(dao.saveAll({bill(1, "u1", 1, 100), bill(2, "u1", 1, 100)}).ok());
    {
        SqlFile raw(m_db->dataFile());
        QCOMPARE(
            raw.exec(QStringLiteral("CREATE TRIGGER boom BEFORE INSERT ON category WHEN NEW.name = 'Boom' "
                                    "BEGIN SELECT RAISE(ABORT, 'boom'); END")),
            QString());
    }
    // The page's last part fails: its bills and deletions before it are undone
    // too, so the pull that stops there takes the whole page again next time.
    Bill changed = bill(2, "u1", 1, 100);
    changed.remark = QStringLiteral("from server");
    // Food could be saved, but Boom after it fails. The new bill 3, the changed remark of bill 2,
    // the deletion of bill 1 and Food itself all have to be undone.
    QVERIFY(!dao.savePullResult(QList<Bill>{bill(3, "u1", 1, 300), changed}, QList<qint64>{1},
                                QList<Category>{category(10, "Food"), category(11, "Boom")})
                 .ok());
    QCOMPARE(allIds(), (QList<qint64>{1, 2}));
    QCOMPARE(stored(2).remark, std::optional<QString>(QStringLiteral("bill 2")));
    QVERIFY(CategoryDao().listAll().value().isEmpty());
}

void TestBillDao::pullPageRowsMadeBeforehand_data()
{
    QTest::addColumn<int>("madeFor");
    // Rows made for the page's own bills are written as they are; rows of
    // another list (fewer or more) would put one bill's values under
    // another's id, so the bills' own rows are made instead.
    QTest::newRow("rows of the page's bills") << 3;
    QTest::newRow("rows of fewer bills") << 2;
    QTest::newRow("rows of more bills") << 4;
}

void TestBillDao::pullPageRowsMadeBeforehand()
{
    QFETCH(int, madeFor);
    QList<Bill> page;
    QList<QVariantList> rows;
    for (int i = 1; i <= 4; ++i) {
        Bill b = bill(i, "u1", 1, 100 * i);
        b.remark = QStringLiteral("pulled %1").arg(i);
        b.money = 1.25 * i;
        if (i <= 3)
            page << b;
        // The rows of another list of the same length are those of other bills.
        if (madeFor == 3)
            rows << b.toDbValues();
    }
    // These rows differ from the page in id, user, time and remark, so one written by mistake
    // shows in the checks below.
    for (int i = 0; madeFor != 3 && i < madeFor; ++i) {
        Bill other = bill(10 + i, "u2", 2, 5000);
        other.remark = QStringLiteral("other");
        rows << other.toDbValues();
    }
    QVERIFY(BillDao().savePullResult(page, std::nullopt, std::nullopt, rows).ok());
    // Ids and values have to be those of the page's three bills, whichever rows were passed along.
    QCOMPARE(allIds(), (QList<qint64>{1, 2, 3}));
    for (int i = 1; i <= 3; ++i) {
        QCOMPARE(stored(i).remark, std::optional<QString>(QStringLiteral("pulled %1").arg(i)));
        QCOMPARE(stored(i).money, 1.25 * i);
        QCOMPARE(stored(i).time, qint64(100 * i));
    }
}

void TestBillDao::clearBook_data()
{
    QTest::addColumn<QString>("user");
    QTest::addColumn<qint64>("book");
    QTest::addColumn<QList<qint64>>("remaining");
    // Bills: 1 u1 book -1 at start; 2 u1 book -1 at end; 3 u2 book -1 inside;
    // 4 u1 book 9 inside; 5 u2 book 9 at start (status 0); 6 u2 book 9 before.
    QTest::newRow("local book, own bills only")
        << QStringLiteral("u1") << qint64(-1) << QList<qint64>{2, 3, 4, 5, 6};
    QTest::newRow("shared book, every member")
        << QStringLiteral("u1") << qint64(9) << QList<qint64>{1, 2, 3, 6};
}

void TestBillDao::clearBook()
{
    QFETCH(QString, user);
    QFETCH(qint64, book);
    QFETCH(QList<qint64>, remaining);
    BillDao dao;
    QVERIFY(dao.saveAll({bill(1, "u1", 1, 1000, 0, -1), bill(2, "u1", 1, 2000, 0, -1),
                         bill(3, "u2", 1, 1500, 0, -1), bill(4, "u1", 2, 1500, 0, 9),
                         bill(5, "u2", 0, 1000, 0, 9), bill(6, "u2", 1, 999, 0, 9)})
                .ok());
    // The range starts at 1000 and ends before 2000. In book -1 that takes bill 1 alone, as bill 2
    // lies on the end; in book 9 it takes bills 4 and 5, of two users and whatever their status.
    const DbResult<int> n = dao.clearBook(user, book, 1000, 2000);
    QVERIFY(n.ok());
    // The result is the number of bills removed: 6 - 5 = 1 for the local book and 6 - 4 = 2 for
    // the shared one.
    QCOMPARE(n.value(), 6 - remaining.size());
    QCOMPARE(allIds(), remaining);
}

void TestBillDao::importAndSyncedDeletes()
{
    BillDao dao;
    Bill i1 = bill(1, "u1", 1, 100);
    i1.packId = 5;
    Bill i2 = bill(2, "u1", 2, 100);
    i2.packId = 5;
    Bill i3 = bill(3, "u2", 1, 100);
    i3.packId = 5;
    Bill zero = bill(4, "u1", 1, 100);
    zero.packId = 0;
    QVERIFY(dao.saveAll({i1, i2, i3, zero, bill(5, "u1", 0, 100)}).ok());
    // A pack id of 0 stands for no import, so the call succeeds without deleting anything,
    // although bill 4 holds that value.
    QVERIFY(dao.deleteImportList(QStringLiteral("u1"), 0).ok());
    QCOMPARE(allIds(), (QList<qint64>{1, 2, 3, 4, 5}));
    // Bills 1 and 2 go, synchronised or not; bill 3 has the same pack id but belongs to u2.
    QVERIFY(dao.deleteImportList(QStringLiteral("u1"), 5).ok());
    QCOMPARE(allIds(), (QList<qint64>{3, 4, 5}));
    // Only the user's synced rows: u2's synced row 3 and u1's waiting row 5 stay.
    QCOMPARE(dao.deleteSyncedData(QStringLiteral("u1")).value(), 1);
    QCOMPARE(allIds(), (QList<qint64>{3, 5}));
}

void TestBillDao::reimbursementRecordsOfBills()
{
    BillDao dao;
    auto record = [](qint64 id, const char* user, qint64 source) {
        Bill r = bill(id, QString::fromUtf8(user), 1, 100, Bill::kBaoxiaoRecord);
        r.extra = BillExtra();
        r.extra->bxsid = source;
        return r;
    };
    Bill noExtra = bill(14, "u1", 1, 100, Bill::kBaoxiaoRecord);
    QVERIFY(dao.saveAll({bill(1, "u1", 1, 50, Bill::kBaoxiao), bill(2, "u1", 1, 50, Bill::kBaoxiao),
                         record(11, "u1", 1), record(12, "u1", 2), record(13, "u2", 1), noExtra})
                .ok());
    // Only record 11 matches: 12 points to another bill, 13 belongs to u2 and 14 has no extra data
    // to point anywhere. The reimbursable bill 1 itself stays.
    QCOMPARE(dao.deleteBaoxiaoEdBills(QStringLiteral("u1"), {bill(1, "u1", 1, 50)}).value(), true);
    QCOMPARE(allIds(), (QList<qint64>{1, 2, 12, 13, 14}));
    // Finding no record for the given bill still counts as success.
    QCOMPARE(dao.deleteBaoxiaoEdBills(QStringLiteral("u1"), {bill(99, "u1", 1, 50)}).value(), true);
    QCOMPARE(allIds().size(), 5);
}

void TestBillDao::leftBookKeepsOnlyTheMembersOwnBills()
{
    BillDao dao;
    // Book 7: the owner's bills (one the member edited, waiting), the
    // member's own (one waiting), one recorded while signed out; book 8 the owner's too.
    QVERIFY(dao.saveAll({bill(1, "owner", 1, 100, Bill::kSpend, 7), bill(2, "owner", 2, 101, Bill::kSpend, 7),
                         bill(3, "bo", 1, 102, Bill::kSpend, 7), bill(4, "bo", 2, 103, Bill::kSpend, 7),
                         bill(5, "", 2, 104, Bill::kSpend, 7), bill(6, "owner", 1, 105, Bill::kSpend, 8),
                         bill(9, "owner", 1, 106, Bill::kSpend, -1)})
                .ok());
    // Bills 1 and 2 go, the second although it is still waiting. Bill 5 has no user and is treated
    // as the member's own, so it stays.
    QCOMPARE(dao.deleteOthersOfBook(QStringLiteral("bo"), 7).value(), 2);
    QCOMPARE(allIds(), (QList<qint64>{3, 4, 5, 6, 9}));
    // The default book is nobody's to leave.
    QCOMPARE(dao.deleteOthersOfBook(QStringLiteral("bo"), -1).value(), 0);
    // Bill 9 belongs to another user and lies in book -1, yet it stays.
    QCOMPARE(allIds(), (QList<qint64>{3, 4, 5, 6, 9}));
}

ZV_TEST_MAIN(TestBillDao)
#include "tst_bill_dao.moc"
