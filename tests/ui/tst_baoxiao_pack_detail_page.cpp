/*
 * Checks the page that lists the records of one pack, against a real temporary database. A test
 * saves its records through BillDao first and then creates the page from a pack bill, since the
 * page has its rows as soon as it is created. Later changes go to the database first and are then
 * announced on the event bus, which makes the page read again. The user id hook and the event bus
 * are shared by the whole process, so they are put back after each test.
 */
#include "core/core_hooks.h"
#include "core/event_bus.h"
#include "db/bill_dao.h"
#include "i18n/s.h"
#include "support/temp_database.h"
#include "support/test_main.h"
#include "ui/bill/baoxiao_pack_detail_page.h"
#include "ui/bill/baoxiao_pack_detail_state.h"
#include "ui/bill/bill_item_widget.h"
#include "ui/kit/plain_label.h"
#include "ui/kit/zv_app_bar.h"

#include <QLabel>
#include <QTest>

using namespace zv;

namespace {

const QString kMe = QStringLiteral("10086");
constexpr qint64 kPack = 55;
constexpr qint64 kAccount = 3;

// The defaults match packRow() in user, account and pack, so a record is listed unless a test
// changes one of these.
Bill record(qint64 id, qint64 time, qint64 assetId = kAccount, qint64 packId = kPack)
{
    Bill b;
    b.id = id;
    b.userid = kMe;
    b.type = Bill::kBaoxiaoRecord;
    b.status = Bill::kStatusSynced;
    b.money = 10;
    b.time = time;
    b.packId = packId;
    b.assetid = assetId;
    return b;
}

// This bill is handed straight to the page and never saved, so it can't turn up among the listed
// rows.
Bill packRow()
{
    Bill pack;
    pack.id = 1;
    pack.userid = kMe;
    pack.type = Bill::kPack;
    pack.packId = kPack;
    pack.assetid = kAccount;
    return pack;
}

// Ids and times rise together, a minute apart: for n = 3 the ids are 100, 101 and 102, and 102 is
// the newest. With n = 0 an empty list is saved, which must succeed too.
void saveRecords(int n, qint64 firstId = 100)
{
    QList<Bill> bills;
    for (int i = 0; i < n; ++i)
        bills << record(firstId + i, 1'700'000'000 + i * 60);
    QVERIFY(BillDao().saveAll(bills).ok());
}

} // namespace

class TestBaoxiaoPackDetailPage : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test runs this before each data row as well, so every row starts with an empty database.
    void init()
    {
        m_db = std::make_unique<test::TempDatabase>();
        CoreHooks::userId = [] { return kMe; };
    }
    void cleanup()
    {
        // The test's page was a local and is gone by now; the database goes last.
        EventBus::eventBus().clear();
        CoreHooks::userId = [] { return QString(); };
        m_db.reset();
    }

    void titleCountsAboveFive_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("title");
        // Five is the last count without a number in the title; six is the first with one.
        QTest::newRow("five") << 5 << S::ed_baoxiao_pack_detail();
        QTest::newRow("six") << 6 << S::ed_baoxiao_pack_detail() + S::common_money_space() + QStringLiteral("(6)");
        QTest::newRow("none") << 0 << S::ed_baoxiao_pack_detail();
    }

    void titleCountsAboveFive()
    {
        QFETCH(int, count);
        saveRecords(count);
        std::unique_ptr<BaoxiaoPackDetailPage> page(BasePage::create<BaoxiaoPackDetailPage>(packRow()));
        QCOMPARE(page->rows().size(), count);
        // QTEST compares with the "title" column of the current data row.
        QTEST(page->appBar()->titleLabel()->text(), "title");
        QCOMPARE(page->note()->text(), S::baoxiao_pack_hint());
    }

    void recordsFormOneCardNewestFirst()
    {
        saveRecords(3);
        std::unique_ptr<BaoxiaoPackDetailPage> page(BasePage::create<BaoxiaoPackDetailPage>(packRow()));
        const QList<BillItemWidget*> rows = page->rows();
        QCOMPARE(rows.size(), 3);
        QCOMPARE(rows[0]->bill().id, qint64(102));
        QCOMPARE(rows[2]->bill().id, qint64(100));
        // The first row rounds the top, the last one the bottom and the middle one nothing, so
        // three rows look like one card.
        QCOMPARE(rows[0]->row().border->topLeft, 8.0);
        QCOMPARE(rows[0]->row().border->bottomLeft, 0.0);
        QCOMPARE(rows[1]->row().border->topLeft, 0.0);
        QCOMPARE(rows[1]->row().border->bottomLeft, 0.0);
        QCOMPARE(rows[2]->row().border->bottomLeft, 8.0);
        QVERIFY(!rows[0]->row().date.isEmpty());
    }

    void singleRecordHasOnlyTopCorners()
    {
        saveRecords(1);
        std::unique_ptr<BaoxiaoPackDetailPage> page(BasePage::create<BaoxiaoPackDetailPage>(packRow()));
        QCOMPARE(page->rows().size(), 1);
        // A lone row is treated as the first one: it gets the rounded top but not the rounded
        // bottom.
        const CornerRadii c = *page->rows().first()->row().border;
        QCOMPARE(c.topLeft, 8.0);
        QCOMPARE(c.bottomRight, 0.0);
    }

    void otherAccountsAndUsersAreNotListed()
    {
        saveRecords(2);
        // Each of these differs from a listed record in one field only: account 4, pack 56 or
        // another user. Their ids start at 200, so the loop below can tell them from 100 and 101.
        Bill elsewhere = record(200, 1'700'000'500, 4);
        Bill otherPack = record(201, 1'700'000'600, kAccount, 56);
        Bill otherUser = record(202, 1'700'000'700);
        otherUser.userid = QStringLiteral("20002");
        QVERIFY(BillDao().saveAll({elsewhere, otherPack, otherUser}).ok());
        std::unique_ptr<BaoxiaoPackDetailPage> page(BasePage::create<BaoxiaoPackDetailPage>(packRow()));
        QCOMPARE(page->rows().size(), 2);
        for (BillItemWidget* row : page->rows())
            QVERIFY(row->bill().id < 200);
    }

    void rereadsAfterEditAndDelete()
    {
        saveRecords(2);
        std::unique_ptr<BaoxiaoPackDetailPage> page(BasePage::create<BaoxiaoPackDetailPage>(packRow()));
        QCOMPARE(page->subscribedEvents(), (QStringList{QStringLiteral("bill.edit"), QStringLiteral("bill.delete")}));
        QCOMPARE(page->rows().size(), 2);

        // Deleting is a save of the same id with another status; the row count falls from 2 to 1.
        Bill gone = record(101, 1'700'000'060);
        gone.status = Bill::kStatusDeleted;
        QVERIFY(BillDao().saveAll({gone}).ok());
        // The count is checked right after this without waiting, so the page has to read again
        // inside sendEvent().
        EventBus::eventBus().sendEvent(QStringLiteral("bill.delete"));
        QCOMPARE(page->rows().size(), 1);

        Bill edited = record(100, 1'700'000'000);
        edited.remark = QStringLiteral("changed");
        QVERIFY(BillDao().saveAll({edited}).ok());
        EventBus::eventBus().sendEvent(QStringLiteral("bill.edit"));
        QCOMPARE(page->rows().first()->bill().remark, std::optional<QString>(QStringLiteral("changed")));

        edited.status = Bill::kStatusDeleted;
        QVERIFY(BillDao().saveAll({edited}).ok());
        EventBus::eventBus().sendEvent(QStringLiteral("bill.delete"));
        QVERIFY(page->rows().isEmpty());
        // The page itself is never shown, so isVisible() would be false here; isVisibleTo() asks
        // whether the note would show along with the page.
        QVERIFY(page->note()->isVisibleTo(page.get()));
        QCOMPARE(page->appBar()->titleLabel()->text(), S::ed_baoxiao_pack_detail());
    }

private:
    std::unique_ptr<test::TempDatabase> m_db;
};

ZV_TEST_MAIN(TestBaoxiaoPackDetailPage)
#include "tst_baoxiao_pack_detail_page.moc"
