/*
 * Tests monthly asset snapshots, the marking of group ends and summing of shared credit limits in
 * AssetStat, and the grace periods of credit cards. Small builders make assets with just the
 * fields a test needs. Tests that depend on today create a FakeClock before they call the model,
 * which reads the current time itself. Expected times are built with localDateTime because the
 * model works in local dates.
 */
#include "core/kv.h"
#include "model/asset_snapshot.h"
#include "model/asset_stat.h"
#include "model/filter/date_filter.h"
#include "model/grace_period.h"
#include "model/json_utils.h"
#include "support/fake_clock.h"
#include "support/local_date_time.h"
#include "support/test_environment.h"
#include "support/test_json.h"
#include "support/test_main.h"

using namespace zv;
using test::jsonObject;
using zv::test::localDateTime;

namespace {

Asset asset(qint64 id, int type, double money = 0, int stype = 12)
{
    Asset a(QStringLiteral("u1"));
    a.assetId = id;
    a.type = type;
    a.stype = stype;
    a.money = money;
    return a;
}

// A negative money is what is owed on the card; shareid names the asset whose limit this card
// uses.
Asset card(qint64 id, double money, double limit, std::optional<qint64> shareid = std::nullopt)
{
    Asset a = asset(id, Asset::kTypeCredit, money, 21);
    CreditInfo c;
    c.limit = limit;
    c.shareid = shareid;
    a.creditInfo = c;
    return a;
}

Installment counted(double money)
{
    Installment p;
    p.money = money;
    return p;
}

// paydate2 is text in two forms: 20d means twenty days after the statement day, 15 means the 15th
// of a month. statein decides where the statement day itself belongs: 1 puts it in that day's
// bill, 0 in the next one.
CreditInfo credit(int statedate, const char* paydate, int statein)
{
    CreditInfo c;
    c.statedate = statedate;
    c.paydate2 = QString::fromLatin1(paydate);
    c.statein = statein;
    return c;
}

} // namespace

class TestAssetSnapshot : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init() { KV::initAt(test::TestEnvironment::newFolder("snapshot")); }

    // The id is the asset id followed directly by the local date, so asset 7 on 5 January 2026
    // gives 7 and 20260105; the hour is dropped. The second asset id is too large for a double to
    // hold exactly, so its digits must come from the 64-bit integer.
    void dataIdIsAssetIdAndDate()
    {
        QCOMPARE(AssetSnapshot::newDataId(asset(7, 1), localDateTime(2026, 1, 5, 15).toSecsSinceEpoch()),
                 QStringLiteral("720260105"));
        QCOMPARE(AssetSnapshot::newDataId(asset(1710000000000000011, 1),
                                          localDateTime(2025, 12, 31).toSecsSinceEpoch()),
                 QStringLiteral("171000000000000001120251231"));
    }

    // February 2024 covers the leap day, and December the step into another year. The time is the
    // start of the last day, not its end.
    void dataTimeIsLastDayOfMonth()
    {
        QCOMPARE(AssetSnapshot::getDataTimeInSec(DateFilter::create(2024, 2)),
                 localDateTime(2024, 2, 29).toSecsSinceEpoch());
        QCOMPARE(AssetSnapshot::getDataTimeInSec(DateFilter::create(2025, 12)),
                 localDateTime(2025, 12, 31).toSecsSinceEpoch());
    }

    void reading_data()
    {
        QTest::addColumn<QString>("json");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<bool>("hasValue");
        // A row without time or asset id is no error but gives no value, so callers must check
        // hasValue as well as ok.
        QTest::newRow("no time") << "{'dataid':'720260105','assetid':7,'value':1}" << true << false;
        QTest::newRow("no asset id") << "{'dataid':'720260105','time':1,'value':1}" << true << false;
        QTest::newRow("stored row")
            << "{'dataid':'720260105','userid':'u1','assetid':7,'time':1767542400,'value':-12.5}" << true
            << true;
        QTest::newRow("with asset") << "{'dataid':'7','userid':'u1','assetid':7,'time':1,'value':3,"
                                       "'asset':{'id':7,'userid':'u1','name':'Loan','icon':null,'money':3,'"
                                       "incount':1,'type':5,'stype':52}}"
                                    << true << true;
        QTest::newRow("value as text") << "{'dataid':'7','assetid':7,'time':1,'value':'3'}" << false << false;
        QTest::newRow("time as text") << "{'dataid':'7','assetid':7,'time':'1','value':3}" << false << false;
        QTest::newRow("broken asset")
            << "{'dataid':'7','assetid':7,'time':1,'value':3,'asset':{'id':7}}" << false << false;
    }

    void reading()
    {
        QFETCH(QString, json);
        QFETCH(bool, ok);
        QFETCH(bool, hasValue);
        const auto s = AssetSnapshot::fromJson(jsonObject(json));
        QCOMPARE(s.ok(), ok);
        QCOMPARE(s.hasValue(), hasValue);
        if (!hasValue)
            return;
        QVERIFY(!s->isComputed);
        QVERIFY(!s->adjustedValue);
        // An attached asset is not written, even for the row that was read with one. keys()
        // returns the names sorted, which fixes the order of the expected list.
        const QJsonObject written = s->toJson();
        QCOMPARE(written.keys(), (QStringList{"assetid", "dataid", "time", "userid", "value"}));
        const auto back = AssetSnapshot::fromJson(json::rowToJson(s->toDbJson()));
        QVERIFY(back.ok());
        QCOMPARE(back->toJson(), written);
        QCOMPARE(s->toString(), json::toText(written));
    }

    // stype 51 shows minus the size of the value and 52 plus its size, whatever the stored sign:
    // 300 becomes -300 for 51, and -120 becomes 120 for 52.
    void displayValue_data()
    {
        QTest::addColumn<int>("stype");
        QTest::addColumn<double>("value");
        QTest::addColumn<double>("shown");
        QTest::newRow("debt positive") << 51 << 300.0 << -300.0;
        QTest::newRow("debt negative") << 51 << -300.0 << -300.0;
        QTest::newRow("loan negative") << 52 << -120.0 << 120.0;
        QTest::newRow("cash negative") << 12 << -5.0 << -5.0;
        QTest::newRow("no asset") << 0 << -7.0 << -7.0;
    }

    void displayValue()
    {
        QFETCH(int, stype);
        QFETCH(double, value);
        QFETCH(double, shown);
        AssetSnapshot s(7, QStringLiteral("7"), false, 0, QStringLiteral("u1"), value);
        if (stype != 0)
            s.asset = std::make_shared<const Asset>(asset(7, 5, 0, stype));
        QCOMPARE(s.getDisplayValue(), shown);
        // An adjusted value wins over the sign rule: 42 stays positive even for stype 51.
        s.adjustedValue = 42;
        QCOMPARE(s.getDisplayValue(), 42.0);
    }

    void realtimeSnapshot()
    {
        // The snapshot takes its time from the clock, so this must come first. 17 March becomes
        // midnight on 1 March, and both time and dataId use that date.
        test::FakeClock clock(localDateTime(2026, 3, 17, 14).toMSecsSinceEpoch());
        Asset a = card(9, -500, 1000);
        a.installmentList = QList<Installment>{counted(120.5)};
        const AssetSnapshot s = AssetSnapshot::newRealtimeSnap(a);
        QCOMPARE(s.time, localDateTime(2026, 3, 1).toSecsSinceEpoch());
        QCOMPARE(s.dataId, QStringLiteral("920260301"));
        // Instalment money is owed on top of the balance: -500 - 120.5.
        QCOMPARE(s.value, -620.5);
        QCOMPARE(s.assetId, qint64(9));
        QCOMPARE(s.userid, QStringLiteral("u1"));
        QVERIFY(s.isComputed);
        QVERIFY(s.isRealtimeValue);
        QCOMPARE(s.diff, 0.0);
        QVERIFY(!s.valueInBase);
        QVERIFY(s.asset);
    }

    void assetListMarksLastOfEachType()
    {
        // The types run 2, 2, 1, 4, 4, and the last of each run is flagged. The first asset
        // arrives with the flag set and must lose it, or its group would seem to end twice.
        QList<Asset> list{asset(1, 2), asset(2, 2), asset(3, 1), asset(4, 4), asset(5, 4)};
        list[0].lastInGroup = true;
        AssetStat stat;
        stat.setAssetList(list, -1, true, false);
        QList<bool> flags;
        for (const Asset& a : stat.assetList())
            flags << a.lastInGroup;
        QCOMPARE(flags, (QList<bool>{false, true, true, false, true}));
        QVERIFY(!stat.priceMap());

        Currency usd;
        usd.symbol = QStringLiteral("USD");
        stat.setAssetList({asset(6, 3)}, -1, true, false,
                          CurrencyConvertor::PriceMap{{QStringLiteral("USD"), usd}});
        QVERIFY(stat.assetList().first().lastInGroup);
        QCOMPARE(stat.priceMap()->size(), 1);
    }

    // Cards 2 and 3 share the limit of card 7 and stand on either side of it, so list order must
    // not matter. All three get -400 - 100 - 100 - 50.1 = -650.1, where one 100 is the owner's
    // instalment.
    void sharedLimit()
    {
        Asset owner = card(7, -400, 3000);
        owner.installmentList = QList<Installment>{counted(100)};
        QList<Asset> list{card(2, -100, 0, 7), owner,          card(3, -50.1, 0, 7), card(4, -20, 500, 0),
                          card(5, -10, 0, 99), asset(6, 1, 80)};
        AssetStat::processSharedLimit(list);

        QVERIFY(list[0].creditInfo->sharedOwner);
        QCOMPARE(list[0].creditInfo->sharedOwner->assetId, qint64(7));
        QCOMPARE(list[0].creditInfo->sharedBalance, std::optional<double>(-650.1));
        QVERIFY(!list[1].creditInfo->sharedOwner);
        QCOMPARE(list[1].creditInfo->sharedBalance, std::optional<double>(-650.1));
        QCOMPARE(list[2].creditInfo->sharedBalance, std::optional<double>(-650.1));
        // A shareid of 0 means not shared. Card 5 points to 99, which is not in the list, so it
        // gets no owner and just its own -10 as shared balance.
        QVERIFY(!list[3].creditInfo->sharedBalance);
        QVERIFY(!list[4].creditInfo->sharedOwner);
        QCOMPARE(list[4].creditInfo->sharedBalance, std::optional<double>(-10.0));

        // Card 2 has a limit of 0 itself, so its 2349.9 comes from the owner's 3000 less 650.1.
        QCOMPARE(list[0].getAvailable(), 2349.9);
        QCOMPARE(list[1].getAvailable(), 2349.9);
        QCOMPARE(list[3].getAvailable(), 480.0);
    }

    // Today and the payment day both count. In the first row the next statement day is 5 June and
    // payment 25 June, 46 days after 10 May, so 47. The longest period starts with the cycle: 5
    // May gives 52, and with statein 1 the cycle starts on 6 May and gives 51.
    void gracePeriods_data()
    {
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<CreditInfo>("credit");
        QTest::addColumn<int>("current");
        QTest::addColumn<int>("longest");
        QTest::newRow("20d after day 5, on the 10th")
            << localDateTime(2026, 5, 10) << credit(5, "20d", 0) << 47 << 52;
        QTest::newRow("statement day counted in")
            << localDateTime(2026, 5, 10) << credit(5, "20d", 1) << 47 << 51;
        QTest::newRow("fixed 15 after day 5, longest from this month's statement day")
            << localDateTime(2026, 5, 3) << credit(5, "15", 0) << 13 << 42;
        // Day 3 lies before statement day 25, so payment moves into the month after the bill: 3
        // June here, 10 days. In the next row the bill is that of 25 June, paid on 3 July, 40
        // days.
        QTest::newRow("fixed 3, on the statement day, statein 1")
            << localDateTime(2026, 5, 25) << credit(25, "3", 1) << 10 << 39;
        QTest::newRow("fixed 3, on the statement day, statein 0")
            << localDateTime(2026, 5, 25) << credit(25, "3", 0) << 40 << 40;
        // 31 February becomes 3 March, so payment falls on 13 March, 32 days counting both ends.
        QTest::newRow("statement day 31 in February carries into March")
            << localDateTime(2026, 2, 10) << credit(31, "10d", 0) << 32 << 39;
        // The worked cases of the feature, all in 2025.
        QTest::newRow("5/25/1 after the statement day")
            << localDateTime(2025, 3, 10) << credit(5, "25", 1) << 47 << 51;
        QTest::newRow("5/25/1 on the statement day: this month's bill")
            << localDateTime(2025, 3, 5) << credit(5, "25", 1) << 21 << 51;
        QTest::newRow("5/25/1 on the first day of the cycle: both equal")
            << localDateTime(2025, 3, 6) << credit(5, "25", 1) << 51 << 51;
        QTest::newRow("20/10/0 on the statement day: next month's bill")
            << localDateTime(2025, 3, 20) << credit(20, "10", 0) << 52 << 52;
        QTest::newRow("28/20d/1 in February")
            << localDateTime(2025, 2, 5) << credit(28, "20d", 1) << 44 << 48;
        QTest::newRow("31/20/1 in a 30-day month")
            << localDateTime(2025, 4, 15) << credit(31, "20", 1) << 36 << 50;
        QTest::newRow("10/5/0 in December runs into the next year")
            << localDateTime(2025, 12, 15) << credit(10, "5", 0) << 53 << 58;
        QTest::newRow("unreadable repayment rule counts as day 0")
            << localDateTime(2025, 3, 10) << credit(5, "x", 0) << 52 << 57;
        QTest::newRow("no pay day") << localDateTime(2026, 2, 10) << CreditInfo() << 0 << 0;
    }

    void gracePeriods()
    {
        QFETCH(QDateTime, now);
        QFETCH(CreditInfo, credit);
        QFETCH(int, current);
        QFETCH(int, longest);
        test::FakeClock clock(now.toMSecsSinceEpoch());
        QCOMPARE(GracePeriod::calculateCurrentGracePeriod(credit), current);
        QCOMPARE(GracePeriod::calculateMaxGracePeriod(credit), longest);
    }

    // The longest current period comes first. Sorting by the maximum would put card 1, with 50,
    // ahead of card 3, with 41, so the numbers tell the two orders apart.
    void gracePeriodSort()
    {
        QList<GracePeriod> rows{GracePeriod(card(1, 0, 0), 10, 50, true),
                                GracePeriod(card(2, 0, 0), 47, 52, false),
                                GracePeriod(card(3, 0, 0), 13, 41, true)};
        GracePeriod::sort(rows);
        QCOMPARE(rows[0].asset.assetId, qint64(2));
        QCOMPARE(rows[1].asset.assetId, qint64(3));
        QCOMPARE(rows[2].asset.assetId, qint64(1));
    }
};

ZV_TEST_MAIN(TestAssetSnapshot)
#include "tst_asset_snapshot.moc"
