/*
 * Checks how stored accounts turn into one balance sheet per month of a year, and how the page
 * state combines these with a live sheet, a refresh stamp and months from the server. A test first
 * writes accounts, snapshots and the stamp, because both the loader and the state read them when a
 * load runs. The loader returns the months oldest first, while the state lists them newest first.
 * Time comes from the fixture's clock, which starts in June 2025, so the finished months of the
 * current year are January to May unless a test moves the clock.
 */
#include "core/kv.h"
#include "db/asset_dao.h"
#include "db/asset_snapshot_dao.h"
#include "model/asset_snapshot.h"
#include "model/balance_sheet.h"
#include "model/filter/date_filter.h"
#include "support/asset_line_fixture.h"
#include "support/test_main.h"
#include "ui/assetrecord/assettrend/asset_trend_data_loader.h"
#include "ui/assetrecord/assettrend/asset_trend_state.h"

#include <QCoroTask>
#include <QDate>
#include <QDateTime>
#include <QSignalSpy>
#include <QTest>

using namespace zv;
using namespace zv::test;

namespace {

const QString kUser = QStringLiteral("42");
const QString kOther = QStringLiteral("77");

// Noon local time keeps the moment twelve hours away from either end of the day, so the month it
// falls in is not in doubt.
qint64 at(int y, int m, int d)
{
    return QDateTime(QDate(y, m, d), QTime(12, 0)).toSecsSinceEpoch();
}

// The opening balance goes into both money and extra.initmoney. The extra part is filled for every
// asset built here, so a test may write through extra-> directly, as the loan's ftime does. An
// incount of 0 keeps the account out of the sheets.
Asset makeAsset(qint64 id, int type, int stype, qint64 createtime, double initmoney, int incount = 1)
{
    Asset a(kUser);
    a.assetId = id;
    a.name = QStringLiteral("A") + QString::number(id);
    a.icon = QStringLiteral("icon");
    a.type = type;
    a.stype = stype;
    a.createtime = createtime;
    a.incount = incount;
    a.money = initmoney;
    AssetExtra extra;
    extra.initmoney = initmoney;
    a.extra = extra;
    return a;
}

// QVERIFY returns from this helper alone: a failed save marks the test as failed, but the caller
// carries on with its next line.
void saveAssets(const QList<Asset>& assets)
{
    QVERIFY(AssetDao().saveAll(assets).ok());
}

QString monthOf(const BalanceSheet& sheet)
{
    return QDateTime::fromSecsSinceEpoch(sheet.timeInSec).toString(QStringLiteral("yyyy-MM"));
}

QStringList monthsOf(const QList<BalanceSheet>& sheets)
{
    QStringList out;
    for (const BalanceSheet& s : sheets)
        out << monthOf(s);
    return out;
}

// QVERIFY2 expands to a plain return, which does not compile in a function that returns a list, so
// it runs inside a lambda. A failed load is recorded as a failure and then handed on as an empty
// list.
QList<BalanceSheet> loadYear(int year)
{
    const DbResult<QList<BalanceSheet>> sheets = AssetTrendDataLoader().load(year);
    [&] { QVERIFY2(sheets.ok(), qPrintable(sheets.ok() ? QString() : sheets.error())); }();
    return sheets.ok() ? sheets.value() : QList<BalanceSheet>();
}

// Builds a month the way it is stored: the time is the one the sheets use for that month, and the
// id is derived from it together with an asset that carries just the user and the account id.
AssetSnapshot storedMonth(const QString& user, qint64 assetId, int y, int m, double value)
{
    const qint64 time = AssetSnapshot::getDataTimeInSec(DateFilter::create(y, m));
    Asset a(user);
    a.assetId = assetId;
    return AssetSnapshot(assetId, AssetSnapshot::newDataId(a, time), false, time, user, value);
}

// Sorted, so a comparison does not depend on the order in which the table returns its rows. A
// failed read gives an empty list.
QStringList localIds(const QString& user)
{
    const auto rows = AssetSnapshotDao().listAll({QStringLiteral("userid")}, {user});
    QStringList out;
    if (rows.ok()) {
        for (const AssetSnapshot& s : rows.value())
            out << s.dataId;
    }
    out.sort();
    return out;
}

} // namespace

class TestAssetTrend : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<AssetLineFixture> m_fx;

private Q_SLOTS:
    // Qt Test runs this before every test function and every data row, so no accounts, stamps or
    // clock changes carry over between them.
    void init()
    {
        m_fx = std::make_unique<AssetLineFixture>(kUser, QStringLiteral("assettrend"),
                                                  QDateTime(QDate(2025, 6, 15), QTime(10, 0)));
        QVERIFY(m_fx->ready);
    }
    void cleanup() { m_fx.reset(); }

    void monthsWithoutCountedBalancesGiveNoSheet()
    {
        // A loan finished in February 2024 without anything after it until a
        // cash account starts in May; an uncounted account fills the gap.
        Asset loan = makeAsset(1, Asset::kTypeDebtLoan, Asset::kSTypeLoan, at(2023, 11, 5), 500);
        // Finished on 10 February, the loan counts up to and including the February sheet, which
        // still shows 500.
        loan.status = Asset::kStatusFinished;
        loan.extra->ftime = at(2024, 2, 10);
        const Asset cash = makeAsset(2, Asset::kTypeCash, 12, at(2024, 5, 3), 1000);
        // Its life spans March and April. If it were counted, those two months would get sheets
        // and January would total 1200 instead of 500.
        const Asset uncounted = makeAsset(3, Asset::kTypeCash, 12, at(2024, 1, 2), 700, 0);
        saveAssets({loan, cash, uncounted});

        const QList<BalanceSheet> sheets = loadYear(2024);
        QCOMPARE(monthsOf(sheets),
                 (QStringList{QStringLiteral("2024-01"), QStringLiteral("2024-02"), QStringLiteral("2024-05"),
                              QStringLiteral("2024-06"), QStringLiteral("2024-07"), QStringLiteral("2024-08"),
                              QStringLiteral("2024-09"), QStringLiteral("2024-10"), QStringLiteral("2024-11"),
                              QStringLiteral("2024-12")}));
        // The finished loan still counts in its months.
        QCOMPARE(sheets.at(0).assetTotal(), 500.0);
        QCOMPARE(sheets.at(1).assetTotal(), 500.0);
        // January compares with December 2023, which is not returned.
        QVERIFY(sheets.at(0).previous);
        QCOMPARE(monthOf(*sheets.at(0).previous), QStringLiteral("2023-12"));
        QCOMPARE(sheets.at(0).previous->assetTotal(), 500.0);
        // May compares with February, the last sheet built.
        QVERIFY(sheets.at(2).previous);
        QCOMPARE(monthOf(*sheets.at(2).previous), QStringLiteral("2024-02"));
        // May holds 1000 in cash and February held 500 in the loan, so the difference is 1000 -
        // 500 = 500. March and April have no sheet to compare with.
        QCOMPARE(sheets.at(2).getDiffValue().first, 500.0);
        QCOMPARE(sheets.at(2).timeInSec, AssetSnapshot::getDataTimeInSec(DateFilter::create(2024, 5)));
        // The uncounted account is in no sheet.
        for (const BalanceSheet& s : sheets) {
            // A row may come without a snapshot, so the pointer is tested before the id is read.
            for (const BalanceSheetItemWrapper& row : s.items)
                QVERIFY(!row.snap || row.snap->assetId != 3);
        }
        // The loan is finished but has an ftime, so it does not raise the hint.
        QVERIFY(AssetTrendDataLoader::hasDebtWithoutEndDate(sheets) == false);
        QVERIFY(loadYear(2022).isEmpty()); // before any counted account
    }

    // With the clock in June 2025 the running month is left out, which gives January to May, five
    // sheets. A past year gives all twelve. On 20 January no month of the year is finished, so the
    // list is empty.
    void currentYearStopsBeforeThisMonth()
    {
        saveAssets({makeAsset(2, Asset::kTypeCash, 12, at(2020, 5, 3), 1000)});
        QCOMPARE(loadYear(2025).size(), 5);
        QCOMPARE(loadYear(2024).size(), 12);
        m_fx->clock->setNow(QDateTime(QDate(2025, 1, 20), QTime(10, 0)));
        QVERIFY(loadYear(2025).isEmpty());
    }

    // A counted account decides whether a month has a sheet, not its amount. With a balance of 0
    // from March on, March to December still give ten sheets.
    void zeroBalancesGiveASheetWithoutRows()
    {
        saveAssets({makeAsset(2, Asset::kTypeCash, 12, at(2024, 3, 3), 0)});
        const QList<BalanceSheet> sheets = loadYear(2024);
        QCOMPARE(sheets.size(), 10);
        QVERIFY(!sheets.first().isSet());
    }

    void finishedDebtWithoutEndDateRaisesTheHint()
    {
        Asset debt = makeAsset(1, Asset::kTypeDebtLoan, Asset::kSTypeDebt, at(2024, 1, 5), 300);
        debt.status = Asset::kStatusFinished;
        saveAssets({debt});
        AssetTrendState state(std::nullopt);
        KV::saveUserInt(AssetTrendState::kRefreshStampKey, QDateTime::currentMSecsSinceEpoch());
        // waitFor runs the event loop until the coroutine ends, so the checks below see the
        // finished state.
        QCoro::waitFor(state.refreshFromDB(false));
        QVERIFY(state.debtWithoutEndDate());
        QVERIFY(state.showsTips());
        state.acknowledgeTips();
        QVERIFY(!state.showsTips());
        // The acknowledgement is stored for the user and not just held in this state object.
        QVERIFY(KV::getUserBool(AssetTrendState::kTipsKey));
    }

    void liveSheetJoinsTheCurrentYearOnly()
    {
        saveAssets({makeAsset(2, Asset::kTypeCash, 12, at(2024, 5, 3), 1000)});
        BalanceSheet live(AssetSnapshot::getDataTimeInSec(DateFilter::create(2025, 6)));
        AssetTrendState state(live);
        QCoro::waitFor(state.refreshFromDB(false));
        // The live June sheet plus the five finished months. The live sheet came without a
        // previous one, so the state links it to May.
        QCOMPARE(state.sheets().size(), 6);
        QCOMPARE(monthOf(state.sheets().first()), QStringLiteral("2025-06"));
        QVERIFY(state.sheets().first().previous);
        QCOMPARE(monthOf(*state.sheets().first().previous), QStringLiteral("2025-05"));
        QCOMPARE(monthOf(state.sheets().last()), QStringLiteral("2025-01"));
        QVERIFY(!state.isLoading());

        // An accepted change of year starts loading at once and finishes in the event loop, which
        // is why the result is awaited below. Until then a second change returns false and the
        // year stays 2024.
        QVERIFY(state.setYear(2024));
        QVERIFY(state.isLoading());
        QVERIFY(!state.setYear(2023)); // refused while loading
        QTRY_VERIFY(!state.isLoading());
        QCOMPARE(state.year(), 2024);
        QCOMPARE(state.sheets().size(), 8); // May to December, no live sheet
        QCOMPARE(monthOf(state.sheets().first()), QStringLiteral("2024-12"));
        QVERIFY(!state.setYear(2026)); // after this year
    }

    // In January the loader has no finished month to offer, so the live sheet stands alone. The
    // last check compares pointers: a newly built previous sheet would fail even with equal
    // contents.
    void januaryShowsOnlyTheLiveSheet()
    {
        m_fx->clock->setNow(QDateTime(QDate(2025, 1, 20), QTime(10, 0)));
        saveAssets({makeAsset(2, Asset::kTypeCash, 12, at(2024, 5, 3), 1000)});
        BalanceSheet live(AssetSnapshot::getDataTimeInSec(DateFilter::create(2025, 1)));
        auto before = std::make_shared<const BalanceSheet>(0);
        live.previous = before;
        AssetTrendState state(live);
        QCoro::waitFor(state.refreshFromDB(false));
        QCOMPARE(state.sheets().size(), 1);
        QCOMPARE(state.sheets().first().previous, before); // what the caller set stays
    }

    // The limit is two hours, 7'200'000 ms. The rows lie one second on either side of it.
    void serverRefreshReplacesOnlyTheUsersMonths_data()
    {
        QTest::addColumn<qint64>("age");
        QTest::addColumn<bool>("asks");
        QTest::newRow("2 h + 1 s old") << qint64(7'201'000) << true;
        QTest::newRow("2 h - 1 s old") << qint64(7'199'000) << false;
    }
    void serverRefreshReplacesOnlyTheUsersMonths()
    {
        QFETCH(qint64, age);
        QFETCH(bool, asks);
        saveAssets({makeAsset(2, Asset::kTypeCash, 12, at(2024, 5, 3), 1000)});
        // Both users' months on this device; the server has other months of the user.
        const AssetSnapshot mineOld = storedMonth(kUser, 2, 2025, 2, 11);
        const AssetSnapshot theirs = storedMonth(kOther, 9, 2025, 2, 22);
        QVERIFY(AssetSnapshotDao().saveAll({mineOld, theirs}).ok());
        const AssetSnapshot mineNew = storedMonth(kUser, 2, 2025, 3, 4321);
        m_fx->lines->put(kUser, mineNew.toJson());

        // Taken from the fixture's clock, because the new stamp is later compared with this exact
        // value.
        const qint64 now = m_fx->clock->now().toMSecsSinceEpoch();
        KV::saveUserInt(AssetTrendState::kRefreshStampKey, now - age);
        AssetTrendState state(std::nullopt);
        QCoro::waitFor(state.refreshFromDB(true)); // as the page opens
        QVERIFY(!state.isLoading());
        if (asks) {
            // February is gone and March is there: the server's months replace the user's local
            // ones and are not merged with them.
            QCOMPARE(localIds(kUser), QStringList{mineNew.dataId});
            QCOMPARE(KV::getUserInt(AssetTrendState::kRefreshStampKey), now);
            // The list shows the downloaded month.
            const auto it =
                std::find_if(state.sheets().begin(), state.sheets().end(),
                             [](const BalanceSheet& s) { return monthOf(s) == QStringLiteral("2025-03"); });
            QVERIFY(it != state.sheets().end());
            // The account itself holds 1000, so 4321 shows that the downloaded snapshot decides
            // the month's value.
            QCOMPARE(it->assetTotal(), 4321.0);
        } else {
            QCOMPARE(localIds(kUser), QStringList{mineOld.dataId});
            QCOMPARE(KV::getUserInt(AssetTrendState::kRefreshStampKey), now - age);
        }
        // The other user's February stays whether or not the server was asked.
        QCOMPARE(localIds(kOther), QStringList{theirs.dataId});
    }

    void refusedDownloadKeepsMonthsAndStamp()
    {
        saveAssets({makeAsset(2, Asset::kTypeCash, 12, at(2024, 5, 3), 1000)});
        const AssetSnapshot mine = storedMonth(kUser, 2, 2024, 7, 11);
        QVERIFY(AssetSnapshotDao().saveAll({mine}).ok());
        m_fx->lines->failWith(1001);
        AssetTrendState state(std::nullopt);
        // Connected before the refresh starts, so the change to refreshing is counted as well as
        // the change back, hence at least two signals.
        QSignalSpy spinning(&state, &AssetTrendState::refreshingChanged);
        QCoro::waitFor(state.refreshFromDB(true));
        QCOMPARE(localIds(kUser), QStringList{mine.dataId});
        QVERIFY(!KV::containsKey(KV::userKey(AssetTrendState::kRefreshStampKey)));
        QVERIFY(!state.isRefreshing());
        QVERIFY(!state.isLoading());
        QVERIFY(spinning.count() >= 2);
    }

    // An empty answer that succeeds is a valid state of the server and removes the local months,
    // unlike a refused one, which leaves them alone.
    void emptyDownloadClearsTheUsersMonths()
    {
        const AssetSnapshot mine = storedMonth(kUser, 2, 2024, 7, 11);
        QVERIFY(AssetSnapshotDao().saveAll({mine}).ok());
        AssetTrendState state(std::nullopt);
        QCoro::waitFor(state.refreshFromAPI());
        QVERIFY(localIds(kUser).isEmpty());
    }
};

// The Q_OBJECT class is defined in this source file, so the moc output has to be included here.
// Without it the class's meta object would be undefined when linking.
ZV_TEST_MAIN(TestAssetTrend)
#include "tst_asset_trend.moc"
