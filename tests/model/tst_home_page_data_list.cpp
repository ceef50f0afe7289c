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
        QCOMPARE(data.size(), 5);
        QCOMPARE(data.item(0)->group->getTitle().left(5), QString("03.07"));
        QVERIFY(data.getYuE() == -1.2);

        QVERIFY(data.append(makeBill(4, Bill::kSpend, 2, localTime(2024, 3, 1))));
        QCOMPARE(data.size(), 7);
        QVERIFY(data.totalSpend() == 3.3);

        QVERIFY(data.update(makeBill(4, Bill::kSpend, 3, localTime(2024, 3, 1))));
        QVERIFY(data.totalSpend() == 4.3);
        QVERIFY(!data.update(std::nullopt));
        QVERIFY(data.remove(makeBill(4, 0, 0)));
        QVERIFY(!data.remove(makeBill(4, 0, 0)));
        QCOMPARE(data.size(), 5);
    }
};

ZV_TEST_MAIN(TestHomePageDataList)
#include "tst_home_page_data_list.moc"
