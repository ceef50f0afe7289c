/*
 * Checks how an asset's balance is worked out month by month, then edited, saved, reset and
 * charted. Bills and stored months go into a local database, the presenter turns them into a list
 * of snapshots, oldest first, and the tests compare values, differences and flags. The editing
 * tests put a state object on top of that list and follow its calls to a service owned by the
 * fixture, which records requests and can refuse them. Results depend on the fake clock, because
 * the month it shows is the live one. The chart tests need no stored data and build their rows by
 * hand.
 */
#include "core/event_bus.h"
#include "core/kv.h"
#include "db/asset_snapshot_dao.h"
#include "db/bill_dao.h"
#include "model/balance_sheet.h"
#include "net/api/asset_line_api.h"
#include "support/asset_line_fixture.h"
#include "support/bill_builder.h"
#include "support/test_main.h"
#include "ui/assetrecord/assetline/asset_line_presenter_impl.h"
#include "ui/assetrecord/assetline/card/asset_line_chart_widget.h"
#include "ui/assetrecord/assetline/list/asset_line_state.h"
#include "ui/assetrecord/assettrend/asset_trend_chart_line_widget.h"
#include "ui/assetrecord/balance_line_chart_builder.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QTest>

#include <cmath>

using namespace zv;
using namespace zv::server;
using namespace zv::test;

namespace {

const QString kUser = QStringLiteral("42");
// Snapshot ids in the expectations begin with this number followed by a date, so 720240331 is
// asset 7 on 2024-03-31. Changing the value breaks those literals.
constexpr qint64 kAssetId = 7;

// The default hour is noon, which keeps a time well inside its day. Tests about month bounds build
// midnight and 23:59:59 themselves.
qint64 at(int y, int m, int d, int h = 12)
{
    return localTime(y, m, d, h);
}

// The current money is 0, so a test that looks at the live month's value has to set it. The
// initial money goes into the extra part and enters the history in the month of creation.
Asset cashAsset(qint64 createtime, std::optional<double> initmoney)
{
    Asset a(kUser);
    a.assetId = kAssetId;
    a.name = QStringLiteral("Wallet");
    a.type = Asset::kTypeCash;
    a.stype = 12;
    a.createtime = createtime;
    a.money = 0;
    AssetExtra extra;
    extra.initmoney = initmoney;
    a.extra = extra;
    return a;
}

// QVERIFY returns from this helper only. After a failed save the calling test runs on, with the
// failure already recorded.
void saveBill(qint64 id, int type, double money, qint64 time, qint64 assetId = kAssetId)
{
    Bill b = makeBill(id, type, money, time);
    b.userid = kUser;
    b.assetid = assetId;
    b.status = Bill::kStatusChanged;
    QVERIFY(BillDao().saveAll({b}).ok());
}

// Time and id are derived the way the application derives them, so the row is matched to its month
// when the history is computed. The false flag marks the value as stored, not computed.
void storeMonth(const Asset& asset, int year, int month, double value)
{
    const qint64 time = AssetSnapshot::getDataTimeInSec(DateFilter::create(year, month));
    const AssetSnapshot s(asset.assetId, AssetSnapshot::newDataId(asset, time), false, time, kUser, value);
    QVERIFY(AssetSnapshotDao().saveAll({s}).ok());
}

QString monthOf(const AssetSnapshot& s)
{
    return BalanceLineChartBuilder::monthText(s.time);
}

// The check sits in a lambda because QVERIFY2 contains a plain return, which would not compile in
// a function that returns a list. A failed load is recorded as a test failure and gives the caller
// an empty list.
QList<AssetSnapshot> load(const Asset& asset, int first, int last)
{
    const auto list = AssetLinePresenterImpl().loadRange(asset, first, last);
    [&] { QVERIFY2(list.ok(), qPrintable(list.ok() ? QString() : list.error())); }();
    return list.ok() ? list.value() : QList<AssetSnapshot>();
}

// Returns -1 when the month is absent, so the result needs a check before it is used as an index
// where the month may be missing.
int indexOfMonth(const QList<AssetSnapshot>& list, const QString& month)
{
    for (int i = 0; i < list.size(); ++i) {
        if (monthOf(list.at(i)) == month)
            return i;
    }
    return -1;
}

} // namespace

class TestAssetLine : public QObject
{
    Q_OBJECT

private:
    // The fixture owns the clock and the service. The two raw pointers below borrow from it and
    // are valid from init() until cleanup() resets it.
    std::unique_ptr<AssetLineFixture> m_fx;
    FakeClock* m_clock = nullptr;
    AssetLineService* m_lines = nullptr;

    /// A state over the asset with its history loaded.
    std::unique_ptr<AssetLineState> loadedState(const Asset& asset)
    {
        // Loading finishes later, so QTRY_VERIFY keeps the event loop running until it has. Its
        // hidden return is again the reason for the lambda.
        auto state = std::make_unique<AssetLineState>(asset);
        state->load();
        [&] { QTRY_VERIFY(state->isLoaded()); }();
        return state;
    }

private Q_SLOTS:
    void init()
    {
        // Qt Test calls init() before every test function and every data row, so nothing stored
        // carries over. Today is 2025-06-15 unless a test moves the clock, which makes 2024 a
        // finished year and June 2025 the live month.
        m_fx = std::make_unique<AssetLineFixture>(kUser, QStringLiteral("assetline"), QDateTime(QDate(2025, 6, 15), QTime(10, 0)));
        QVERIFY(m_fx->ready);
        m_clock = m_fx->clock.get();
        m_lines = m_fx->lines.get();
    }
    void cleanup() { m_fx.reset(); }

    void pastYearWithoutBills()
    {
        // Created in March, so the year gives March to December, ten months. The initial 1000 is
        // March's difference, and without bills the later months repeat the value with a
        // difference of 0. A month's id carries its last day.
        const Asset asset = cashAsset(at(2024, 3, 10), 1000);
        const QList<AssetSnapshot> list = load(asset, 2024, 2024);
        QCOMPARE(list.size(), 10);
        QCOMPARE(monthOf(list.first()), QStringLiteral("2024/03"));
        QCOMPARE(monthOf(list.last()), QStringLiteral("2024/12"));
        QCOMPARE(list.first().dataId, QStringLiteral("720240331"));
        QCOMPARE(list.first().diff, 1000.0);
        for (int i = 0; i < list.size(); ++i) {
            QCOMPARE(list.at(i).value, 1000.0);
            QVERIFY(list.at(i).isComputed);
            QVERIFY(!list.at(i).isRealtimeValue);
            QVERIFY(!list.at(i).valueInBase); // in the base currency
            if (i > 0)
                QCOMPARE(list.at(i).diff, 0.0);
        }
    }

    void billsBeforeCreationAndMonthBounds()
    {
        // The initial money arrives in March 2023, after the first bill in January. At the end of
        // 2023 the balance is 200 + 1000 = 1200, and January 2024 opens with it although the
        // earlier year was not asked for.
        const Asset asset = cashAsset(at(2023, 3, 10), 1000);
        saveBill(1, Bill::kIncome, 200, at(2023, 1, 5));
        // One bill on the very first second of February and one on the very last of March show
        // that both ends of a month belong to it: 1200 - 50 = 1150, then 1150 - 30 = 1120.
        saveBill(2, Bill::kSpend, 50, QDateTime(QDate(2024, 2, 1), QTime(0, 0)).toSecsSinceEpoch());
        saveBill(3, Bill::kSpend, 30, QDateTime(QDate(2024, 3, 31), QTime(23, 59, 59)).toSecsSinceEpoch());
        storeMonth(asset, 2022, 12, 9999); // before the first month: never reached
        const QList<AssetSnapshot> list = load(asset, 2024, 2024);
        QCOMPARE(list.size(), 12);
        QCOMPARE(monthOf(list.at(0)), QStringLiteral("2024/01"));
        QCOMPARE(list.at(0).value, 1200.0);
        QCOMPARE(list.at(1).diff, -50.0); // 00:00:00 of the first day counts in February
        QCOMPARE(list.at(1).value, 1150.0);
        QCOMPARE(list.at(2).diff, -30.0); // the last second of March counts in March
        QCOMPARE(list.at(2).value, 1120.0);

        // The whole history starts with the oldest bill's month.
        const QList<AssetSnapshot> all = load(asset, 2020, 2024);
        QCOMPARE(monthOf(all.first()), QStringLiteral("2023/01"));
        QCOMPARE(all.first().value, 200.0);
        // January 2023 is index 0, so index 2 is March: the 200 from January plus the initial
        // 1000.
        QCOMPARE(all.at(2).diff, 1000.0); // March 2023 takes the initial money
        QCOMPARE(all.at(2).value, 1200.0);
    }

    void storedMonthReplacesTheRunningValue()
    {
        // April still shows the initial 800. May has a bill of 50, which would give 750, but the
        // stored 500 takes its place while the difference still tells what the bills did. June
        // goes on from the stored value: 500 - 20 = 480.
        const Asset asset = cashAsset(at(2024, 1, 10), 800);
        saveBill(1, Bill::kSpend, 50, at(2024, 5, 10));
        saveBill(2, Bill::kSpend, 20, at(2024, 6, 10));
        storeMonth(asset, 2024, 5, 500);
        const QList<AssetSnapshot> list = load(asset, 2024, 2024);
        const int may = indexOfMonth(list, QStringLiteral("2024/05"));
        QCOMPARE(list.at(may - 1).value, 800.0);
        QCOMPARE(list.at(may).value, 500.0);
        QCOMPARE(list.at(may).diff, -50.0);
        QVERIFY(!list.at(may).isComputed);
        QCOMPARE(list.at(may + 1).value, 480.0);
    }

    void finishedLoanEndsWithItsFinishMonth()
    {
        Asset loan = cashAsset(at(2020, 1, 10), 100);
        loan.type = Asset::kTypeDebtLoan;
        loan.stype = Asset::kSTypeLoan;
        loan.status = Asset::kStatusFinished;
        loan.extra->ftime = at(2024, 8, 15);
        // The clock now stands long after the finish month, so the end of the list comes from the
        // finish time and not from today. A range that begins after that month is empty.
        m_clock->setNow(QDateTime(QDate(2026, 3, 1), QTime(9, 0)));
        QCOMPARE(monthOf(load(loan, 2020, 2024).last()), QStringLiteral("2024/08"));
        QVERIFY(load(loan, 2025, 2029).isEmpty());

        // Now the requested range contains the current month. October would be added as the live
        // month for an open loan, but the list still ends with August.
        m_clock->setNow(QDateTime(QDate(2024, 10, 10), QTime(9, 0)));
        const QList<AssetSnapshot> current = load(loan, 2020, 2024);
        QCOMPARE(monthOf(current.last()), QStringLiteral("2024/08"));
        QVERIFY(!current.last().isRealtimeValue);

        // Finished this month: the live month stays.
        loan.extra->ftime = at(2024, 10, 2);
        QVERIFY(load(loan, 2020, 2024).last().isRealtimeValue);
    }

    void januaryEndsWithDecemberAndTheLiveMonth()
    {
        // January is the only month of its year so far, so the entry before the live one must come
        // from the previous year.
        m_clock->setNow(QDateTime(QDate(2025, 1, 15), QTime(9, 0)));
        Asset asset = cashAsset(at(2024, 3, 10), 1000);
        // The live month takes this amount as it stands, not the 1000 that the history adds up to.
        // It is dated at the start of the month and its difference stays 0.
        asset.money = 1234.5;
        const QList<AssetSnapshot> list = load(asset, 2021, 2025);
        QCOMPARE(monthOf(list.at(list.size() - 2)), QStringLiteral("2024/12"));
        const AssetSnapshot& live = list.last();
        QVERIFY(live.isRealtimeValue);
        QVERIFY(live.isComputed);
        QCOMPARE(live.time, QDateTime(QDate(2025, 1, 1), QTime(0, 0)).toSecsSinceEpoch());
        QCOMPARE(live.value, 1234.5);
        QCOMPARE(live.diff, 0.0);
    }

    void laterStoredMonthWinsAndForeignValues()
    {
        Asset asset = cashAsset(at(2024, 1, 10), 100);
        // Two stored rows fall in the same month, the second dated 16 days before the first. The
        // second still wins, so the position in the list decides and not the date. May is index 4
        // because the range starts in January, and June carries the 400 on.
        const qint64 may = AssetSnapshot::getDataTimeInSec(DateFilter::create(2024, 5));
        const AssetSnapshot first(kAssetId, QStringLiteral("720240531"), false, may, kUser, 300);
        const AssetSnapshot second(kAssetId, QStringLiteral("720240515"), false, may - 86400 * 16, kUser, 400);
        QList<AssetSnapshot> list = AssetLinePresenterImpl::_convertSnapshots(
            {}, asset, {first, second}, {}, DateFilter::create(2024, 1), DateFilter::create(2024, 6));
        QCOMPARE(list.at(4).value, 400.0);
        QCOMPARE(list.at(4).dataId, QStringLiteral("720240515"));
        QCOMPARE(list.at(5).value, 400.0);

        // An asset in a foreign currency gets a value in the base currency. With nothing to
        // convert by, that value is present and 0.0, whereas an asset without a currency set has
        // none at all.
        asset.currency = QStringLiteral("USD");
        list = AssetLinePresenterImpl::_convertSnapshots({}, asset, {}, {}, DateFilter::create(2024, 1),
                                                         DateFilter::create(2024, 2));
        QCOMPARE(list.first().valueInBase, std::optional<double>(0.0));
        // The month in the key has no leading zero, so March is 3 and not 03.
        QCOMPARE(AssetLinePresenterImpl::_getMapKey(2024, 3), QStringLiteral("2024_3"));
    }

    void adjustCarriesForwardAndSavesTypedMonths()
    {
        // Before any edit the balance falls by 10 a month: 990 in January, 980 in February. April
        // is stored as 700, which cuts the year into two separate runs.
        const Asset asset = cashAsset(at(2024, 1, 10), 1000);
        for (int m = 1; m <= 12; ++m)
            saveBill(100 + m, Bill::kSpend, 10, at(2024, m, 20));
        storeMonth(asset, 2024, 4, 700);
        auto state = loadedState(asset);
        // A reference into the state, not a copy: the checks below see each edit through it, and
        // the state has to outlive it.
        const QList<AssetSnapshot>& h = state->history();
        const int feb = indexOfMonth(h, QStringLiteral("2024/02"));
        const int jun = indexOfMonth(h, QStringLiteral("2024/06"));
        QVERIFY(feb >= 0 && jun > feb);
        QVERIFY(!state->adjustValue(feb, 5000)); // not in adjust mode
        state->startAdjust();
        // February becomes 2000, so March is 2000 - 10 = 1990, and the run stops at the stored
        // April. June becomes 650, so July is 650 - 10 = 640, while May keeps 700 - 10 = 690
        // because an edit does not reach backwards.
        QVERIFY(state->adjustValue(feb, 2000));
        QVERIFY(state->adjustValue(jun, 650));
        QCOMPARE(h.at(feb + 1).getDisplayValue(), 1990.0); // March follows February
        QCOMPARE(h.at(feb + 2).getDisplayValue(), 700.0);  // April keeps its stored value
        QCOMPARE(h.at(feb + 3).getDisplayValue(), 690.0);  // May follows April
        QCOMPARE(h.at(jun + 1).getDisplayValue(), 640.0);  // July follows June
        QVERIFY(h.last().isRealtimeValue);
        QVERIFY(!h.last().adjustedValue);
        // An edit that changes nothing is refused, and so is one on the live month, which is the
        // last entry.
        QVERIFY(!state->adjustValue(feb, 2000)); // the value it shows already
        QVERIFY(!state->adjustValue(int(h.size()) - 1, 5)); // the live month

        // QSignalSpy can only watch signals, so a listener turns the bus event into this class's
        // own signal. Both must be in place before the save.
        QSignalSpy refresh(this, &TestAssetLine::refreshed);
        EventBus::eventBus().addListener(AssetLineState::kRefreshEvent,
                                         [this](const QVariant& v) { Q_EMIT refreshed(v.toLongLong()); }, this);
        // Runs the event loop until the coroutine is done, so what follows can be checked without
        // waiting.
        QCoro::waitFor(state->save());
        QCOMPARE(m_lines->submitCalls().size(), 1);
        const QJsonArray sent = QJsonDocument::fromJson(m_lines->submitCalls().first().toUtf8()).array();
        // Only the two typed months are sent, in one request. March, May and July are left out
        // because they can be computed again from their neighbours.
        QCOMPARE(sent.size(), 2);
        QCOMPARE(sent.at(0).toObject().value(QStringLiteral("dataid")).toString(), QStringLiteral("720240229"));
        QCOMPARE(sent.at(0).toObject().value(QStringLiteral("value")).toDouble(), 2000.0);
        QCOMPARE(sent.at(1).toObject().value(QStringLiteral("dataid")).toString(), QStringLiteral("720240630"));
        QCOMPARE(sent.at(1).toObject().value(QStringLiteral("userid")).toString(), kUser);
        QCOMPARE(refresh.size(), 1);
        QCOMPARE(refresh.first().first().toLongLong(), kAssetId);
        QVERIFY(!state->adjusting());
        QVERIFY(!state->changed());
        QCOMPARE(h.at(feb + 1).getDisplayValue(), 1990.0); // shown as before, without a reload
        // Stored locally: the next computation restarts from the typed months.
        const QList<AssetSnapshot> again = load(asset, 2021, 2025);
        QCOMPARE(again.at(indexOfMonth(again, QStringLiteral("2024/03"))).value, 1990.0);
        QCOMPARE(again.at(indexOfMonth(again, QStringLiteral("2024/07"))).value, 640.0);
        // The stored April plus the typed February and June.
        QCOMPARE(AssetSnapshotDao().listAll().value().size(), 3);
    }

    void cancelKeepsAStoredMonthStored()
    {
        const Asset asset = cashAsset(at(2024, 1, 10), 1000);
        storeMonth(asset, 2024, 4, 700);
        auto state = loadedState(asset);
        const QList<AssetSnapshot>& h = state->history();
        const int apr = indexOfMonth(h, QStringLiteral("2024/04"));
        state->startAdjust();
        // The edit lands on a stored month. Cancelling has to bring back its value of 700 and also
        // its stored flag, since losing the flag would let later edits run through it.
        QVERIFY(state->adjustValue(apr, 900));
        state->cancelAdjust();
        QVERIFY(!state->adjusting());
        QVERIFY(!h.at(apr).isComputed);
        QVERIFY(!h.at(apr).adjustedValue);
        QCOMPARE(h.at(apr).getDisplayValue(), 700.0);
        QCOMPARE(state->resetDataIds(), QStringList{QStringLiteral("720240430")});
        // A later adjustment of March stops at the stored April.
        state->startAdjust();
        // March becomes 100, but April is stored again and keeps 700. May has no bills and repeats
        // it.
        QVERIFY(state->adjustValue(apr - 1, 100));
        QCOMPARE(h.at(apr).getDisplayValue(), 700.0);
        QCOMPARE(h.at(apr + 1).getDisplayValue(), 700.0);
    }

    void refusedCallsStayInAdjustMode()
    {
        const Asset asset = cashAsset(at(2024, 1, 10), 1000);
        auto state = loadedState(asset);
        state->startAdjust();
        QVERIFY(state->adjustValue(3, 10));
        // Index 3 is April 2024. The refusal leaves its typed value in place and the local table
        // empty, so months are written locally only once the service has accepted them.
        m_lines->failWith(1002);
        QCoro::waitFor(state->save());
        QVERIFY(state->adjusting());
        QVERIFY(!state->saving());
        QCOMPARE(state->history().at(3).adjustedValue, std::optional<double>(10.0));
        QVERIFY(AssetSnapshotDao().listAll().value().isEmpty());
        // There is a typed month to drop here, so staying in adjust mode is the result of the
        // refusal and not of having nothing to send.
        QCoro::waitFor(state->reset());
        QVERIFY(state->adjusting());
        QVERIFY(!state->resetting());
    }

    void resetDropsStoredAndTypedMonths()
    {
        const Asset asset = cashAsset(at(2024, 1, 10), 1000);
        storeMonth(asset, 2024, 4, 700);
        // April is now held both locally and by the service, so the reset has something to remove
        // in each place. The row of user 43 is there to show that others' months are left alone.
        m_lines->put(kUser, AssetSnapshotDao().listAll().value().first().toJson());
        m_lines->put(QStringLiteral("43"), QJsonObject{{QStringLiteral("dataid"), QStringLiteral("920240630")},
                                                       {QStringLiteral("assetid"), 9},
                                                       {QStringLiteral("time"), 1},
                                                       {QStringLiteral("value"), 5}});
        auto state = loadedState(asset);
        const int jun = indexOfMonth(state->history(), QStringLiteral("2024/06"));
        state->startAdjust();
        QVERIFY(state->adjustValue(jun, 50));
        // The ids join the stored April with the typed June, which was never saved.
        QCOMPARE(state->resetDataIds(), (QStringList{QStringLiteral("720240430"), QStringLiteral("720240630")}));
        QCoro::waitFor(state->reset());
        QVERIFY(!state->adjusting());
        // A reset starts a new load. The history must not be read before it ends, and the index of
        // April is looked up afresh afterwards.
        QTRY_VERIFY(!state->isLoading());
        QVERIFY(AssetSnapshotDao().listAll().value().isEmpty());
        QVERIFY(m_lines->months(kUser).isEmpty());
        QCOMPARE(m_lines->months(QStringLiteral("43")).size(), 1);
        const int apr = indexOfMonth(state->history(), QStringLiteral("2024/04"));
        QVERIFY(state->history().at(apr).isComputed);
        QCOMPARE(state->history().at(apr).value, 1000.0);

        // Nothing stored or typed: nothing is sent and adjust mode stays.
        state->startAdjust();
        QCoro::waitFor(state->reset());
        QCOMPARE(m_lines->resetCalls().size(), 1);
        QVERIFY(state->adjusting());
    }

    void serverRefusesForeignOrMalformedMonths_data()
    {
        QTest::addColumn<QString>("dataId");
        QTest::addColumn<qint64>("assetId");
        QTest::addColumn<bool>("owned");
        QTest::addColumn<int>("code");
        // The id must begin with the asset's own number and go on with a date, or the answer is
        // 1001. A well formed id for an asset the user does not own gives 1002.
        QTest::newRow("stored") << "720240131" << qint64(7) << true << 200;
        QTest::newRow("other asset's id") << "820240131" << qint64(7) << true << 1001;
        QTest::newRow("no date") << "7" << qint64(7) << true << 1001;
        QTest::newRow("asset of another user") << "720240131" << qint64(7) << false << 1002;
    }
    void serverRefusesForeignOrMalformedMonths()
    {
        QFETCH(QString, dataId);
        QFETCH(qint64, assetId);
        QFETCH(bool, owned);
        QFETCH(int, code);
        // Ownership is decided by this replaceable function. It needs no restoring, since the next
        // data row gets a new fixture.
        m_lines->ownsAsset = [owned](const QString&, qint64) { return owned; };
        const AssetSnapshot s(assetId, dataId, false, at(2024, 1, 31, 0), kUser, 12.5);
        const APIResult r = QCoro::waitFor(AssetLineAPI().submit(kUser, {s}));
        QCOMPARE(r.ec, code);
        QCOMPARE(m_lines->months(kUser).size(), code == 200 ? 1 : 0);
    }

    void tickIndices_data()
    {
        QTest::addColumn<int>("rows");
        QTest::addColumn<QList<int>>("ticks");
        // Up to 7 rows just the first and the last are labelled. From 8 rows a middle one joins
        // them, at (rows - 1) / 2 rounded down: 7 / 2 gives 3 and 11 / 2 gives 5.
        QTest::newRow("1") << 1 << QList<int>{0};
        QTest::newRow("2") << 2 << QList<int>{0, 1};
        QTest::newRow("5") << 5 << QList<int>{0, 4};
        QTest::newRow("7") << 7 << QList<int>{0, 6};
        QTest::newRow("8") << 8 << QList<int>{0, 3, 7};
        QTest::newRow("12") << 12 << QList<int>{0, 5, 11};
    }
    void tickIndices()
    {
        QFETCH(int, rows);
        QFETCH(QList<int>, ticks);
        QCOMPARE(BalanceLineChartBuilder::tickIndices(rows), ticks);
        QList<BalanceChartRow> data;
        // Steps of 31 days are at least as long as any month, so no two rows share one.
        for (int i = 0; i < rows; ++i)
            data << BalanceChartRow{at(2024, 1, 1) + qint64(i) * 31 * 86400, double(i)};
        const LineChartData chart = BalanceLineChartBuilder::build(data, {});
        QList<int> labelled;
        for (int i = 0; i < rows; ++i) {
            // Rows without a tick get an empty text. Collecting the others shows that the finished
            // chart labels exactly the rows that tickIndices() names.
            if (!chart.bottom.builder(i).text.isEmpty())
                labelled << i;
        }
        QCOMPARE(labelled, ticks);
    }

    void pointSize_data()
    {
        QTest::addColumn<int>("rows");
        QTest::addColumn<double>("size");
        // The sizes change at 30 and at 50 rows, so the rows sit on both sides of each bound.
        QTest::newRow("29") << 29 << 5.0;
        QTest::newRow("30") << 30 << 4.0;
        QTest::newRow("49") << 49 << 4.0;
        QTest::newRow("50") << 50 << 3.0;
        QTest::newRow("60") << 60 << 3.0;
    }
    void pointSize()
    {
        QFETCH(int, rows);
        QFETCH(double, size);
        QList<AssetSnapshot> history;
        for (int i = 0; i < rows; ++i)
            history << AssetSnapshot(kAssetId, QString(), true, at(2020, 1, 1) + qint64(i) * 31 * 86400, kUser, i);
        const LineChartData data = AssetLineChartWidget::buildData(history);
        // The chart stores a radius, hence the doubling. The line is a third of the point's size,
        // for example 4 / 3 for 30 rows.
        QCOMPARE(data.series.first().dotRadius * 2, size);
        QCOMPARE(data.series.first().width, size / 3);
    }

    void chartsShowAdjustedValuesAndWholeLabels()
    {
        QList<AssetSnapshot> history;
        for (int i = 0; i < 3; ++i)
            history << AssetSnapshot(kAssetId, QString(), true, at(2024, i + 1, 28), kUser, -1234567.89);
        // The middle point must show this typed 50 instead of its own large negative value, and
        // the vertical range has to stretch to include it.
        history[1].adjustedValue = 50;
        const LineChartData data = AssetLineChartWidget::buildData(history);
        QCOMPARE(data.series.first().spots.at(1).y(), 50.0);
        QVERIFY(*data.minY <= -1234567.89 && *data.maxY >= 50);
        QFont font = QApplication::font();
        // Widths are measured at 10 pixels. The long negative amount makes a wide label, which
        // must fit the reserved space together with its gap or it would be cut off.
        font.setPixelSize(10);
        const QFontMetricsF metrics(font);
        for (double v : {*data.minY, *data.maxY}) {
            const AxisLabel label = data.left.builder(v);
            QVERIFY2(metrics.horizontalAdvance(label.text) + label.space <= data.left.reserved, qPrintable(label.text));
        }
        QCOMPARE(data.left.builder(0).text, QStringLiteral("0.00"));
    }

    void trendModes()
    {
        Asset cash = cashAsset(at(2024, 1, 1), 0);
        // Set before the debt is copied from this asset, so both carry it.
        cash.incount = 1;
        Asset debt = cash;
        debt.assetId = 8;
        debt.type = Asset::kTypeDebtLoan;
        debt.stype = Asset::kSTypeDebt;
        BalanceSheet sheet(at(2024, 1, 31, 0));
        auto a = std::make_shared<AssetSnapshot>(cash.assetId, QStringLiteral("a"), true, sheet.timeInSec, kUser, 1000);
        a->asset = std::make_shared<const Asset>(cash);
        auto d = std::make_shared<AssetSnapshot>(debt.assetId, QStringLiteral("d"), true, sheet.timeInSec, kUser, -300);
        d->asset = std::make_shared<const Asset>(debt);
        sheet.addOrUpdate(a);
        sheet.addOrUpdate(d);
        sheet.reGroup();
        // Mode 1 gives the 1000 owned, mode 3 the -300 owed and mode 2 their sum, 700. A mode that
        // does not exist gives 0 instead of failing.
        QCOMPARE(AssetTrendChartLineWidget::valueOf(sheet, 1), 1000.0);
        QCOMPARE(AssetTrendChartLineWidget::valueOf(sheet, 2), 700.0);
        QCOMPARE(AssetTrendChartLineWidget::valueOf(sheet, 3), -300.0);
        QCOMPARE(AssetTrendChartLineWidget::valueOf(sheet, 9), 0.0);
        QCOMPARE(AssetTrendChartLineWidget::colorOf(3).rgba(), 0xFFFCAD52u);
        QCOMPARE(AssetTrendChartLineWidget::colorOf(2).rgba(), 0xFF3792FAu);
        const LineChartData data = AssetTrendChartLineWidget::buildData({sheet}, 3);
        QVERIFY(data.touch.crosshair);
        // The fill under the line starts partly transparent and fades out completely.
        QCOMPARE(data.series.first().fillColor.alpha(), 208);
        QCOMPARE(data.series.first().fillGradientEnd->alpha(), 0);
    }

Q_SIGNALS:
    // Emitted by the bus listener in the save test, so that a spy can count the events.
    void refreshed(qint64 assetId);
};

// The class is declared in a source file, so its generated meta-object code has to be included
// after it, as the next line does.
ZV_TEST_MAIN(TestAssetLine)
#include "tst_asset_line.moc"
