/*
 * Checks that the home month still matches the database after a write, whether one saved bill is
 * put into the loaded list or the whole month is read again. A case loads March 2026 into
 * HomeState, writes rows, calls HomePageDataLoader, and compares a text of the held data with one
 * made from a fresh MonthReading. Object identity of bill 4 tells which of the two ways was taken.
 * Account, book, home state and last reading are process-wide, so init sets them up and cleanup
 * clears them around each case.
 */
#include "core/event_bus.h"
#include "core/kv.h"
#include "db/bill_dao.h"
#include "db/db_provider.h"
#include "db/db_transaction.h"
#include "db/month_reading.h"
#include "db/write_record.h"
#include "model/billlist/home_page_data_list.h"
#include "model/home/home_state.h"
#include "net/account_manager.h"
#include "net/book_manager.h"
#include "support/bill_builder.h"
#include "support/fake_clock.h"
#include "support/temp_database.h"
#include "support/test_main.h"
#include "ui/home/frames/home_page_data_loader.h"

#include <QSqlQuery>

using namespace zv;
using namespace zv::test;

namespace {

const QString kUid = QStringLiteral("10086");

DateFilter march()
{
    return DateFilter::create(2026, 3);
}

// Bills default to the signed-in user, the current book and the synced status, so a case overrides
// just the field it is about. The category follows the type: income gets 2 and any other type 1,
// the two rows that init inserts. The current book is asked for at call time, so BookManager must
// have been initialised first.
Bill bill(qint64 id, int type, double money, qint64 time)
{
    Bill b = makeBill(id, type, money, time);
    b.userid = kUid;
    b.bookId = BookManager::instance().getCurrentBookId();
    b.status = Bill::kStatusSynced;
    b.cateid = type == Bill::kIncome ? 2 : 1;
    return b;
}

/// Everything the home's views show of the data: the totals, each row in
/// order with its group's totals or the bill's stored row and category.
QStringList shown(const HomePageDataList& data)
{
    QStringList out{QStringLiteral("spend %1 income %2 balance %3")
                        .arg(data.totalSpend())
                        .arg(data.totalIncome())
                        .arg(data.getYuE())};
    for (int i = 0; i < data.size(); ++i) {
        const BillListRow row = *data.item(i);
        // A row is either a day header or a bill. Headers are written with their totals and
        // skipped here, because the code below dereferences row.bill.
        if (row.group) {
            out << QStringLiteral("day %1: spend %2 income %3")
                       .arg(row.group->getTitle())
                       .arg(row.group->getTotalSpend())
                       .arg(row.group->getTotalIncome());
            continue;
        }
        const Bill& b = *row.bill;
        QStringList columns;
        // QVariantMap iterates in key order, so two bills with equal columns give the same text
        // however the columns were filled.
        const QVariantMap stored = b.toDbJson();
        for (auto it = stored.cbegin(); it != stored.cend(); ++it)
            columns << it.key() + QLatin1Char('=') + it.value().toString();
        // The -1 keeps "none" apart from "empty": a bill without a refund list prints -1, one with
        // an empty list prints 0. A category that is missing or has no id prints -1 as well.
        out << QStringLiteral("bill %1 last %2 category %3 refunds %4: %5")
                   .arg(b.id)
                   .arg(b.isGroupLast)
                   .arg(b.category && b.category->id ? *b.category->id : -1)
                   .arg(b.refundBills ? b.refundBills->size() : -1)
                   .arg(columns.join(QLatin1Char(' ')));
    }
    // The counts per type and sums per category are held beside the rows. They are compared too,
    // since a bill put in place could show the right rows over stale sums.
    const AbsRangeBillList& list = *data.list;
    for (auto it = list.typeCountMap.cbegin(); it != list.typeCountMap.cend(); ++it)
        out << QStringLiteral("type %1: %2").arg(it.key()).arg(it.value());
    for (auto type = list.cateStatMap.cbegin(); type != list.cateStatMap.cend(); ++type) {
        for (auto c = type->cbegin(); c != type->cend(); ++c)
            out << QStringLiteral("category %1/%2: %3").arg(type.key()).arg(c.key()).arg(c->selfValue);
    }
    return out;
}

/// The month as a reading of it gives it now.
QStringList readNow()
{
    const DbResult<MonthReading> read =
        MonthReading::read(kUid, BookManager::instance().currentBook(), march());
    // A failed read turns into a one-line list holding the error, so the caller's QCOMPARE fails
    // with the reason in its output instead of a crash.
    if (!read)
        return {read.error()};
    HomePageDataList fresh(march());
    fresh.refreshShared(QList(read.value().bills()), march());
    return shown(fresh);
}

/// Runs `work` in a transaction of its own, as the window's writes do.
void writeInTransaction(const std::function<void()>& work)
{
    // The helper returns void because QVERIFY leaves the function with a plain return. The commit
    // comes after work(), so everything the callback writes becomes visible together.
    const DbResult<QSqlDatabase> db = DBProvider::db().database();
    QVERIFY(db.ok());
    DbTransaction tx(db.value());
    QVERIFY(tx.isActive());
    work();
    QVERIFY(tx.commit().ok());
}

// Values are bound by position, so args must follow the order of the question marks in sql. A
// failed statement reports its own text.
void exec(const QString& sql, const QVariantList& args)
{
    QSqlQuery q(DBProvider::db().database().value());
    QVERIFY(q.prepare(sql));
    for (const QVariant& v : args)
        q.addBindValue(v);
    QVERIFY2(q.exec(), qPrintable(sql));
}

} // namespace

class TestHomePageDataLoader : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<TempDatabase> db;
    std::unique_ptr<FakeClock> clock;
    // The object registered as a watcher of the home data. It must be unwatched before it is
    // destroyed, which cleanup does in that order.
    std::unique_ptr<QObject> reader;

    /// The month read as the home reads it, and a bill of it that no case
    /// touches: still the same object after a save, the month was not read again.
    std::shared_ptr<Bill> loadMonth()
    {
        // Returns null when the load is refused or bill 4 is not listed, so callers verify the
        // probe before they use it.
        HomeState& state = HomeState::instance();
        if (!HomePageDataLoader::loadData(state, march()))
            return nullptr;
        for (const auto& b : state.homeData()->list->bills) {
            if (b->id == 4)
                return b;
        }
        return nullptr;
    }

    // Compares pointers, not contents: a month read again holds an equal bill 4 in another object,
    // and that must count as not held.
    static bool stillHeld(const std::shared_ptr<Bill>& probe)
    {
        const auto& bills = HomeState::instance().homeData()->list->bills;
        return std::any_of(bills.cbegin(), bills.cend(), [&probe](const auto& b) { return b == probe; });
    }

    static void saveNew(const Bill& b)
    {
        writeInTransaction([&b] { QVERIFY(BillDao().insertOrReplace(b).ok()); });
    }

private Q_SLOTS:
    void initTestCase() { AccountManager::installHooks(); }

    void init()
    {
        EventBus::eventBus().clear();
        KV::initAt(TestEnvironment::newFolder(QStringLiteral("homeloader")));
        AccountManager::instance().resetForTest();
        db = std::make_unique<TempDatabase>(QStringLiteral("homeloader"));
        // The fake clock takes milliseconds while localTime gives seconds, hence the factor 1000.
        // Today is 5 March 2026, inside the month under test.
        clock = std::make_unique<FakeClock>(localTime(2026, 3, 5) * 1000);
        // Signing in comes before the book is initialised and before any bill is built, because
        // bill() asks for the current book.
        QVERIFY(AccountManager::instance().onPreLogin(User(kUid), QStringLiteral("tok")));
        BookManager::instance().init();
        HomeState::instance().setHomeMonth(march());
        reader = std::make_unique<QObject>();
        HomeState::instance().watchHomeData(reader.get());
        exec(QStringLiteral(
                 "INSERT INTO category (id, name, type, userid) VALUES (1, 'Food', 0, ?), (2, 'Pay', 1, ?)"),
             {kUid, kUid});
        // Bill 3 and its refund are stored as two rows. addRefunds builds the refund, which is
        // copied out and given the user, book, status and time it lacks; then the attached list is
        // dropped so that bill 3 is saved on its own.
        Bill refunded = bill(3, Bill::kSpend, 50, localTime(2026, 3, 3, 9));
        addRefunds(refunded, {10});
        Bill refund = refunded.refundBills->first();
        refund.userid = kUid;
        refund.bookId = refunded.bookId;
        refund.status = Bill::kStatusSynced;
        refund.time = localTime(2026, 3, 4, 10);
        refunded.refundBills.reset();
        // Bill 6 is the listed one that still waits for the push, so the cases on push marks have
        // a status to change.
        Bill waiting = bill(6, Bill::kSpend, 3.5, localTime(2026, 3, 12, 8));
        waiting.status = Bill::kStatusChanged;
        // Bill 5 lies in February: it is stored but not part of the March list, which lets a case
        // mark a bill the list does not show.
        QVERIFY(BillDao()
                    .saveAll({bill(1, Bill::kSpend, 20, localTime(2026, 3, 2)),
                              bill(2, Bill::kIncome, 100, localTime(2026, 3, 3)), refunded, refund,
                              bill(4, Bill::kTransfer, 30, localTime(2026, 3, 10)), waiting,
                              bill(5, Bill::kSpend, 999, localTime(2026, 2, 3))})
                    .ok());
    }
    void cleanup()
    {
        // The watcher goes first, while the reader still exists. The last reading and the write
        // record are then forgotten, so the next case cannot take this database's state for its
        // own, and the database is closed last.
        HomeState::instance().unwatchHomeData(reader.get());
        reader.reset();
        MonthReading::setLast(nullptr);
        WriteRecord::forget();
        AccountManager::instance().resetForTest();
        BookManager::instance().init();
        clock.reset();
        db.reset();
    }

    void savedBillGivesWhatAReadingGives_data()
    {
        QTest::addColumn<Bill>("saved");
        QTest::addColumn<QString>("alsoWritten");
        // True when the bill must be put into the held list, with bill 4 staying the same object;
        // false when the month must be read again. The data shown has to be right either way.
        QTest::addColumn<bool>("inPlace");
        const auto at = [](qint64 id, int type, double money, qint64 time) {
            return bill(id, type, money, time);
        };
        // Bill 2 and bill 3 already stand on 3 March, so this one joins an existing day and
        // changes that day's totals. Its time, 15:00, is shared with no listed bill.
        QTest::newRow("a spending on a day with bills")
            << at(100, Bill::kSpend, 12.5, localTime(2026, 3, 3, 15)) << QString() << true;
        QTest::newRow("the first bill of a day")
            << at(101, Bill::kSpend, 7, localTime(2026, 3, 20)) << QString() << true;
        QTest::newRow("the newest bill of the month")
            << at(102, Bill::kIncome, 8, localTime(2026, 3, 31, 23)) << QString() << true;
        QTest::newRow("the oldest bill of the month")
            << at(103, Bill::kSpend, 1, localTime(2026, 3, 1, 0)) << QString() << true;
        QTest::newRow("a transfer") << at(104, Bill::kTransfer, 40, localTime(2026, 3, 5)) << QString()
                                    << true;
        // This bill and the next two do not add to March of the current book, yet their writes
        // must not cost a new reading: the held list stays and bill 4 with it.
        QTest::newRow("another month")
            << at(105, Bill::kSpend, 9, localTime(2026, 4, 1)) << QString() << true;
        Bill otherBook = at(106, Bill::kSpend, 9, localTime(2026, 3, 6));
        otherBook.bookId = 777;
        QTest::newRow("another book") << otherBook << QString() << true;
        Bill deleted = at(107, Bill::kSpend, 9, localTime(2026, 3, 6));
        deleted.status = Bill::kStatusDeleted;
        QTest::newRow("a bill that is not counted") << deleted << QString() << true;
        Bill waiting = at(108, Bill::kSpend, 9, localTime(2026, 3, 6));
        waiting.status = Bill::kStatusChanged;
        QTest::newRow("a bill waiting for the push") << waiting << QString() << true;

        // Bill 1 has exactly this time, so the time alone does not say which of the two rows comes
        // first.
        QTest::newRow("the same second as a listed bill")
            << at(110, Bill::kSpend, 2, localTime(2026, 3, 2)) << QString() << false;
        // Id 1 is already listed with 20 and now comes with 21. Adding it as a new bill would show
        // it twice and count 41.
        Bill edited = at(1, Bill::kSpend, 21, localTime(2026, 3, 2));
        QTest::newRow("a listed bill written again") << edited << QString() << false;
        // The refund touches two rows in one transaction: its own, and bill 3, whose extra column
        // now names 111 with 5 beside 31 with 10. The saved bill alone does not tell of the second
        // change.
        Bill refund = at(111, Bill::kRefund, 5, localTime(2026, 3, 6));
        QTest::newRow("a refund of a listed bill")
            << refund
            << QStringLiteral("UPDATE user_bill SET extra = '{\"rfds\":{\"31\":10,\"111\":5}}' WHERE id = 3")
            << false;
        Bill reimbursed = at(112, Bill::kBaoxiao, 60, localTime(2026, 3, 7));
        addReimbursements(reimbursed, {60});
        // The attached objects are dropped before the save, as with the refund in init, so just
        // this one bill is written.
        reimbursed.baoxiaoBills.reset();
        QTest::newRow("a bill naming records") << reimbursed << QString() << false;
        // The second statement changes a listed bill other than the saved one. Kept in place, the
        // list would go on showing the old remark of bill 2.
        QTest::newRow("a bill and another change")
            << at(113, Bill::kSpend, 4, localTime(2026, 3, 8))
            << QStringLiteral("UPDATE user_bill SET remark = 'changed' WHERE id = 2") << false;
        // No second bill changes here, but the category of several listed ones does, so a change
        // outside the bill table must also lead to a reading.
        QTest::newRow("a bill and a category")
            << at(114, Bill::kSpend, 4, localTime(2026, 3, 8))
            << QStringLiteral("UPDATE category SET name = 'Meals' WHERE id = 1") << false;
    }

    void savedBillGivesWhatAReadingGives()
    {
        QFETCH(Bill, saved);
        QFETCH(QString, alsoWritten);
        QFETCH(bool, inPlace);
        const std::shared_ptr<Bill> probe = loadMonth();
        QVERIFY(probe);
        // The save and the extra statement share one transaction. Separate writes are the subject
        // of writeBesideTheSaveReadsTheMonth.
        writeInTransaction([&] {
            QVERIFY(BillDao().insertOrReplace(saved).ok());
            if (!alsoWritten.isEmpty())
                exec(alsoWritten, {});
        });
        HomeState& state = HomeState::instance();
        // True is expected for both ways, since the result says that the month was loaded, not
        // how. The probe below tells the ways apart.
        QVERIFY(HomePageDataLoader::loadAfterSave(state, march(), saved));

        QCOMPARE(shown(*state.homeData()), readNow());
        QCOMPARE(stillHeld(probe), inPlace);
        // The budget card takes the month's bills as they stand.
        QVERIFY(MonthReading::last()->holdsFor(kUid, BookManager::instance().currentBook(), march()));
    }

    void writeBesideTheSaveReadsTheMonth()
    {
        // A write of its own after the save's, or before it: nothing tells
        // which rows it changed.
        const std::shared_ptr<Bill> probe = loadMonth();
        exec(QStringLiteral("UPDATE user_bill SET money = 25 WHERE id = 1"), {});
        const Bill first = bill(120, Bill::kSpend, 3, localTime(2026, 3, 9));
        saveNew(first);
        HomeState& state = HomeState::instance();
        QVERIFY(HomePageDataLoader::loadAfterSave(state, march(), first));
        QCOMPARE(shown(*state.homeData()), readNow());
        QVERIFY(!stillHeld(probe));

        // Loading again gives the second half a current month and a new probe; the old one already
        // fell out of the list above.
        const std::shared_ptr<Bill> again = loadMonth();
        const Bill second = bill(121, Bill::kSpend, 3, localTime(2026, 3, 9, 13));
        saveNew(second);
        exec(QStringLiteral("UPDATE user_bill SET money = 26 WHERE id = 1"), {});
        QVERIFY(HomePageDataLoader::loadAfterSave(state, march(), second));
        QCOMPARE(shown(*state.homeData()), readNow());
        QVERIFY(!stillHeld(again));
    }

    void pushMarksKeepTheMonthCurrent_data()
    {
        QTest::addColumn<QString>("writeBack");
        QTest::addColumn<QList<qint64>>("marked");
        QTest::addColumn<bool>("followed");
        const QString marks = QStringLiteral("UPDATE user_bill SET status = 1 WHERE id IN (6, 130)");
        QTest::newRow("the marks alone") << marks << QList<qint64>{6, 130} << true;
        // Bill 5 is a February bill. Its row was written and its mark was reported, so the month
        // stays current although the list has nothing to change for it.
        QTest::newRow("a mark the list does not show")
            << QStringLiteral("UPDATE user_bill SET status = 1 WHERE id IN (6, 130, 5)")
            << QList<qint64>{6, 130, 5} << true;
        // The remark of the two bills changes too, and a list of marked ids cannot tell that, so
        // the month must count as out of date.
        QTest::newRow("marks and another column")
            << QStringLiteral("UPDATE user_bill SET status = 1, remark = 'x' WHERE id IN (6, 130)")
            << QList<qint64>{6, 130} << false;
        // Two rows are written but just 130 is reported, so the write to bill 6 stays unexplained.
        QTest::newRow("fewer marks than rows written") << marks << QList<qint64>{130} << false;
        // Bill 3 has a refund and is therefore refused, even though the reported ids match the
        // written rows exactly.
        QTest::newRow("a mark of a bill with a refund")
            << QStringLiteral("UPDATE user_bill SET status = 1 WHERE id IN (3, 6, 130)")
            << QList<qint64>{3, 6, 130} << false;
    }

    void pushMarksKeepTheMonthCurrent()
    {
        QFETCH(QString, writeBack);
        QFETCH(QList<qint64>, marked);
        QFETCH(bool, followed);
        HomeState& state = HomeState::instance();
        QVERIFY(loadMonth());
        // Bill 130 is saved as waiting and loaded first, so the marks fall on a list that already
        // took one bill in place.
        Bill saved = bill(130, Bill::kSpend, 12.5, localTime(2026, 3, 11));
        saved.status = Bill::kStatusChanged;
        saveNew(saved);
        QVERIFY(HomePageDataLoader::loadAfterSave(state, march(), saved));

        // The push's answer written back, and the marks shown in place.
        writeInTransaction([&] { exec(writeBack, {}); });
        // The marks are shown in the list before followMarks is asked to keep the reading current
        // with them.
        state.markHomeBillsSynced(marked);
        HomePageDataLoader::followMarks(state, marked);
        const bool current =
            MonthReading::last()->holdsFor(kUid, BookManager::instance().currentBook(), march());
        QCOMPARE(current, followed);

        // The next save: put in place while the month stayed current, and
        // what a reading gives either way.
        std::shared_ptr<Bill> probe;
        // The probe is taken after the marks, so it speaks for the coming save alone.
        for (const auto& b : state.homeData()->list->bills) {
            if (b->id == 4)
                probe = b;
        }
        // 15:00 keeps this bill off the second of bill 130 on the same day; an equal time would
        // force a reading and hide what is tested.
        const Bill next = bill(131, Bill::kSpend, 2, localTime(2026, 3, 11, 15));
        saveNew(next);
        QVERIFY(HomePageDataLoader::loadAfterSave(state, march(), next));
        QCOMPARE(shown(*state.homeData()), readNow());
        QCOMPARE(stillHeld(probe), followed);
    }
};

// The Q_OBJECT class lives in this source file, so its moc file has to be included here, after the
// class.
ZV_TEST_MAIN(TestHomePageDataLoader)
#include "tst_home_page_data_loader.moc"
