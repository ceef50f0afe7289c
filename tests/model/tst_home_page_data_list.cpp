/*
 * Feeds HomePageDataList hand-made bills through refresh, append, insert, update, replace and
 * remove, then checks the rows, the order of the bills and the totals. The list mixes group
 * headers and bills in one sequence, so size() and item() count both, while list->bills holds the
 * bills alone. The tests share one key-value folder, but each builds its own list.
 */
#include "core/kv.h"
#include "model/billlist/bill_group_day.h"
#include "model/billlist/bill_group_month.h"
#include "model/billlist/home_page_data_list.h"
#include "support/bill_builder.h"
#include "support/fake_clock.h"
#include "support/test_main.h"

using namespace zv;
using namespace zv::test;

class TestHomePageDataList : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { KV::initAt(TestEnvironment::newFolder("home_list")); }

    void newListIsEmpty()
    {
        const HomePageDataList data(DateFilter::create(2024, 3));
        QCOMPARE(data.size(), 0);
        QVERIFY(data.isEmpty());
        QCOMPARE(data.totalIncome(), 0.0);
        QCOMPARE(data.totalSpend(), 0.0);
        QCOMPARE(data.getYuE(), 0.0);
        QVERIFY(!data.item(0));
    }

    void kindFollowsThePeriod_data()
    {
        QTest::addColumn<int>("year");
        QTest::addColumn<int>("month");
        QTest::addColumn<bool>("byMonth");
        QTest::newRow("month") << 2024 << 3 << false;
        // A month of -1 stands for the whole year. In the row after it, year -1 makes the test
        // body use a default DateFilter instead.
        QTest::newRow("year") << 2024 << -1 << true;
        QTest::newRow("all time") << -1 << -1 << false;
    }

    void kindFollowsThePeriod()
    {
        QFETCH(int, year);
        QFETCH(int, month);
        QFETCH(bool, byMonth);
        const DateFilter filter = year > 0 ? DateFilter::create(year, month) : DateFilter();
        HomePageDataList data(filter);
        data.refresh({makeBill(1, Bill::kSpend, 5, localTime(2024, 3, 7))}, filter);
        const auto header = data.item(0);
        QVERIFY(header && header->isGroup());
        // The cast is null unless the header is a month group, so byMonth false shows only that it
        // is not one. The check after it is for day headers and is skipped on the year row.
        QCOMPARE(dynamic_cast<BillGroupMonth*>(header->group.get()) != nullptr, byMonth);
        if (auto* day = dynamic_cast<BillGroupDay*>(header->group.get()))
            QVERIFY(!day->showYear);
    }

    void refreshAppendAndTotals()
    {
        FakeClock clock;
        clock.setNow(QDateTime(QDate(2024, 3, 20), QTime(9, 0)));
        const DateFilter filter = DateFilter::create(2024, 3);
        HomePageDataList data(filter);
        data.refresh({makeBill(1, Bill::kSpend, 0.3, localTime(2024, 3, 7)),
                      makeBill(2, Bill::kIncome, 0.1, localTime(2024, 3, 7)),
                      makeBill(3, Bill::kSpend, 1, localTime(2024, 3, 5))},
                     filter);
        // Two days with bills give two headers, plus three bills: 2 + 3 = 5.
        QCOMPARE(data.size(), 5);
        QCOMPARE(data.item(0)->group->getTitle().left(5), QString("03.07"));
        // Income minus spending: 0.1 - (0.3 + 1) = -1.2. Plain == asks for the exact double, where
        // QCOMPARE would accept a near one.
        QVERIFY(data.getYuE() == -1.2);

        // 1 March has no group yet, so one append adds a header and a bill: 5 + 2 = 7 rows, with
        // spending at 1.3 + 2 = 3.3.
        QVERIFY(data.append(makeBill(4, Bill::kSpend, 2, localTime(2024, 3, 1))));
        QCOMPARE(data.size(), 7);
        QVERIFY(data.totalSpend() == 3.3);

        // The new amount replaces the old one in the total: 3.3 - 2 + 3 = 4.3.
        QVERIFY(data.update(makeBill(4, Bill::kSpend, 3, localTime(2024, 3, 1))));
        QVERIFY(data.totalSpend() == 4.3);
        QVERIFY(!data.update(std::nullopt));
        // The id is enough to find the bill, as type and amount are 0 here. Its day's header goes
        // with it, 7 - 2 = 5 rows, and a second removal returns false.
        QVERIFY(data.remove(makeBill(4, 0, 0)));
        QVERIFY(!data.remove(makeBill(4, 0, 0)));
        QCOMPARE(data.size(), 5);
    }

    // Bills run from newest to oldest; equal times fall back to the higher pack id, then to the
    // higher id. Times are in seconds, so noon + 3 * 3600 is 15:00, one hour after bill 10.
    void insertKeepsTheLoadOrder_data()
    {
        QTest::addColumn<qint64>("time");
        QTest::addColumn<qint64>("packId");
        QTest::addColumn<qint64>("id");
        QTest::addColumn<QList<qint64>>("order");
        const qint64 noon = localTime(2024, 3, 7);
        // Listed: 10 (3-7 14:00), 11 and 12 (3-7 12:00, pack 5 and none), 13 (3-5).
        QTest::newRow("latest of the day goes first") << noon + 3 * 3600 << qint64(-1) << qint64(1)
                                                      << QList<qint64>{1, 10, 11, 12, 13};
        QTest::newRow("same time, higher pack id first") << noon << qint64(6) << qint64(1)
                                                         << QList<qint64>{10, 1, 11, 12, 13};
        // Pack -1 ranks below bill 11's pack 5 although id 20 is higher; among the bills without a
        // pack, 20 then goes ahead of 12.
        QTest::newRow("same time and pack, higher id first") << noon << qint64(-1) << qint64(20)
                                                             << QList<qint64>{10, 11, 20, 12, 13};
        QTest::newRow("same time and pack, lower id after") << noon << qint64(-1) << qint64(1)
                                                            << QList<qint64>{10, 11, 12, 1, 13};
        QTest::newRow("oldest goes last") << localTime(2024, 3, 1) << qint64(-1) << qint64(99)
                                          << QList<qint64>{10, 11, 12, 13, 99};
        QTest::newRow("a day between others") << localTime(2024, 3, 6) << qint64(-1) << qint64(2)
                                              << QList<qint64>{10, 11, 12, 2, 13};
    }
    void insertKeepsTheLoadOrder()
    {
        QFETCH(qint64, time);
        QFETCH(qint64, packId);
        QFETCH(qint64, id);
        QFETCH(QList<qint64>, order);
        const DateFilter filter = DateFilter::create(2024, 3);
        HomePageDataList data(filter);
        Bill packed = makeBill(11, Bill::kSpend, 1, localTime(2024, 3, 7));
        packed.packId = 5;
        data.refresh({makeBill(10, Bill::kSpend, 1, localTime(2024, 3, 7, 14)), packed,
                      makeBill(12, Bill::kSpend, 1, localTime(2024, 3, 7)),
                      makeBill(13, Bill::kSpend, 1, localTime(2024, 3, 5))},
                     filter);
        Bill added = makeBill(id, Bill::kSpend, 2, time);
        added.packId = packId;
        data.insert(added);
        QList<qint64> ids;
        for (const auto& b : data.list->bills)
            ids << b->id;
        QCOMPARE(ids, order);
        // Every day stays one group.
        int groups = 0;
        // A second header for the same day would make the header rows outnumber the keys of
        // groupPosMap.
        for (const BillListRow& row : data.list->rows)
            groups += row.isGroup() ? 1 : 0;
        QCOMPARE(groups, int(data.list->groupPosMap.size()));
        QCOMPARE(data.totalSpend(), 6.0);
    }

    void replaceMovesTheBillToItsNewPlace()
    {
        const DateFilter filter = DateFilter::create(2024, 3);
        HomePageDataList data(filter);
        data.refresh({makeBill(1, Bill::kSpend, 1, localTime(2024, 3, 9)),
                      makeBill(2, Bill::kSpend, 2, localTime(2024, 3, 7)),
                      makeBill(3, Bill::kSpend, 3, localTime(2024, 3, 5))},
                     filter);
        QCOMPARE(data.size(), 6);
        // Day 9 loses its only bill: its group goes; day 5 gets a second bill.
        QVERIFY(data.replace(makeBill(1, Bill::kSpend, 10, localTime(2024, 3, 5, 18))));
        QList<qint64> ids;
        for (const auto& b : data.list->bills)
            ids << b->id;
        // Bill 1 now carries 18:00 on the 5th and so precedes bill 3 at noon. Spending becomes 2 +
        // 10 + 3 = 15, without the old amount of 1.
        QCOMPARE(ids, (QList<qint64>{2, 1, 3}));
        QCOMPARE(data.size(), 5);
        QCOMPARE(data.totalSpend(), 15.0);
        QVERIFY(data.contains(makeBill(1, 0, 0)));
        // An unknown id is refused rather than inserted, so the size stays at 5.
        QVERIFY(!data.replace(makeBill(7, Bill::kSpend, 1, localTime(2024, 3, 5))));
        QVERIFY(!data.contains(makeBill(7, 0, 0)));
        QCOMPARE(data.size(), 5);
    }
};

ZV_TEST_MAIN(TestHomePageDataList)
#include "tst_home_page_data_list.moc"
