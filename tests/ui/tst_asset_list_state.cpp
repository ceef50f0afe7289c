/*
 * Checks how the states behind the shown and the hidden asset list choose between stored rows and
 * the server, without any widgets. A test seeds the database with store(), sets the services'
 * replies, triggers a reload and then compares the state's AssetStat, the stored rows and the
 * number of requests received. Currency rates load separately from the assets through
 * CurrencyRateLoader and may arrive after a refresh has ended, so many tests call settle() before
 * they look. Ages of stamps are measured with a fake clock that moves only when a test advances
 * it.
 */
#include "core/event_bus.h"
#include "core/kv.h"
#include "core/shared_functions.h"
#include "core/user_api_configs.h"
#include "db/asset_dao.h"
#include "db/currency_dao.h"
#include "model/credit_info.h"
#include "net/currency_rate_loader.h"
#include "support/api_test_fixture.h"
#include "server/asset_list_service.h"
#include "server/currency_list_service.h"
#include "support/fake_clock.h"
#include "support/temp_database.h"
#include "support/test_main.h"
#include "ui/asset/list/asset_list_state.h"
#include "ui/asset/list/hide_asset_list_state.h"

#include <QCoroTask>
#include <QDateTime>
#include <QSignalSpy>
#include <memory>

using namespace zv;
using namespace zv::server;
using namespace zv::test;

namespace {

const QString kUser = QStringLiteral("42");
constexpr qint64 kHour = 3600LL * 1000;

// The status decides which list the account belongs to: normal accounts are stored and requested
// under 0, hidden ones under 2. Money defaults to 0 for tests that only look at ids.
Asset account(qint64 id, int type = Asset::kTypeCash, double money = 0, int status = Asset::kStatusNormal)
{
    Asset a(kUser);
    a.assetId = id;
    a.name = QStringLiteral("Account %1").arg(id);
    a.icon = QString();
    a.type = type;
    a.stype = type == Asset::kTypeCredit ? 21 : type == Asset::kTypeDebtLoan ? 51 : 12;
    a.status = status;
    a.money = money;
    a.createtime = id;
    return a;
}

// A card that shares another card's limit names that card's id in shareid and brings no limit of
// its own: card(3, -200, 0, 2) draws on the limit of card 2.
Asset card(qint64 id, double money, double limit, std::optional<qint64> shareid = std::nullopt,
           int status = Asset::kStatusNormal)
{
    Asset a = account(id, Asset::kTypeCredit, money, status);
    CreditInfo info;
    info.limit = limit;
    info.shareid = shareid;
    a.creditInfo = info;
    return a;
}

// Uses the model's own toJson(), so the fake server replies with the same fields that the model
// writes.
QList<QJsonObject> serverForm(const QList<Asset>& assets)
{
    QList<QJsonObject> out;
    for (const Asset& a : assets)
        out << a.toJson();
    return out;
}

// Order is kept, so comparisons of ids also check how the accounts are sorted.
QList<qint64> idsOf(const QList<Asset>& assets)
{
    QList<qint64> out;
    for (const Asset& a : assets)
        out << a.assetId;
    return out;
}

QList<qint64> storedIds(int status)
{
    const auto rows = AssetDao().listAllAssets(kUser, status, AssetListOptions{-1, std::nullopt, true});
    // A failed query returns the impossible id -999. An empty list would look like "nothing
    // stored" and let tests that expect exactly that pass by mistake.
    return rows.ok() ? idsOf(rows.value()) : QList<qint64>{-999};
}

// Adds to what is stored and removes nothing, so a second call leaves the earlier accounts in
// place. A failed QVERIFY leaves only this helper; the test is marked as failed but goes on
// running.
void store(const QList<Asset>& assets)
{
    for (const Asset& a : assets)
        QVERIFY(AssetDao().insertOrReplace(a).ok());
}

/// Waits until the state's refreshes and conversions are over.
template <class State> void settle(State& state)
{
    // The refresh is awaited first because it can start a rate conversion, which the second wait
    // then catches. The short wait at the end runs the event loop once more for work that was
    // queued when the flags went down.
    QTRY_VERIFY(!state.isRefreshing());
    QTRY_VERIFY(!CurrencyRateLoader::isRunning());
    QTest::qWait(10);
}

} // namespace

class TestAssetListState : public QObject
{
    Q_OBJECT

private:
    // Declared first so that it is destroyed last and the fake time stays in force while the other
    // members go away.
    std::unique_ptr<FakeClock> m_clock;
    std::unique_ptr<ApiTestFixture> m_fixture;
    std::unique_ptr<AssetListService> m_assets;
    std::unique_ptr<CurrencyListService> m_currencies;
    std::unique_ptr<TempDatabase> m_db;

    // Counts requests for one list only: 0 is the shown list and 2 the hidden one. Tests use it to
    // show that one page does not ask for the other's assets.
    int assetCalls(int status) const
    {
        int n = 0;
        for (const auto& call : m_assets->calls())
            n += call.second == status ? 1 : 0;
        return n;
    }

private Q_SLOTS:
    void init()
    {
        // The clock is set before anything else is created, so whatever reads the time during
        // setup already sees the fixed moment.
        m_clock =
            std::make_unique<FakeClock>(QDateTime(QDate(2026, 5, 10), QTime(12, 0)).toMSecsSinceEpoch());
        m_fixture = std::make_unique<ApiTestFixture>();
        QVERIFY(m_fixture->started);
        m_assets = std::make_unique<AssetListService>(m_fixture->server);
        m_currencies = std::make_unique<CurrencyListService>(m_fixture->server);
        // The server's USD rate is 7.1, deliberately different from the 7 that
        // ratesAreFetchedWhenStaleOnly() stores, so a total reveals which of the two was used.
        m_currencies->setCurrencies(
            {CurrencyListService::currency("CNY", 1), CurrencyListService::currency("USD", 7.1, "$")});
        m_db = std::make_unique<TempDatabase>(QStringLiteral("assetlist"));
        m_fixture->signIn(kUser, QStringLiteral("tok"));
        UserApiConfigs::onLogout(); // base currency CNY
        EventBus::eventBus().clear();
    }
    void cleanup()
    {
        EventBus::eventBus().clear();
        m_db.reset();
        m_currencies.reset();
        m_assets.reset();
        m_fixture.reset();
        m_clock.reset();
    }

    void forcedRefreshStoresAndShowsTheServerList()
    {
        // Account 9 is missing from the server's reply and must be gone afterwards: a refresh
        // replaces the stored list and does not merge into it.
        store({account(9, Asset::kTypeCash, 5)}); // replaced by the server's list
        m_assets->setAssets(kUser, 0, serverForm({account(1, Asset::kTypeCash, 100), card(2, -30, 1000)}));
        AssetListState state;
        QSignalSpy changed(&state, &AssetListState::changed);
        QSignalSpy spinning(&state, &AssetListState::refreshingChanged);
        QCoro::waitFor(state.doRefresh(true));
        settle(state);

        QCOMPARE(m_assets->calls(), (QList<QPair<QString, int>>{{kUser, 0}}));
        QCOMPARE(storedIds(0), (QList<qint64>{1, 2}));
        QCOMPARE(idsOf(state.assetStat().assetList()), (QList<qint64>{2, 1})); // cards first
        QCOMPARE(state.assetStat().getTotalMoney(), 100.0);
        QCOMPARE(state.assetStat().getTotalCredit(), -30.0);
        QVERIFY(changed.count() >= 2); // the stored rows first, then the server's
        // The whole refresh reports itself as busy once and as idle once, although the list
        // changes at least twice in between.
        QCOMPARE(spinning.count(), 2);
        QCOMPARE(spinning.at(0).at(0).toBool(), true);
        QCOMPARE(spinning.at(1).at(0).toBool(), false);
    }

    void firstOpenShowsTheStoredRowsWhileTheServerIsAsked()
    {
        store({account(5, Asset::kTypeCash, 10)});
        m_assets->setAssets(kUser, 0, serverForm({account(6, Asset::kTypeCash, 20)}));
        // The delay keeps the reply away long enough for the stored rows to be looked at on their
        // own.
        m_assets->delayNext({300});
        AssetListState state;
        auto task = state.doRefresh(true);
        // No event loop has run since the call, so the stored rows must already be shown by the
        // time doRefresh() first suspends. Moving that step behind the request would leave the
        // page empty until the server answers.
        QCOMPARE(idsOf(state.assetStat().assetList()), (QList<qint64>{5}));
        QCoro::waitFor(std::move(task));
        QCOMPARE(idsOf(state.assetStat().assetList()), (QList<qint64>{6}));
    }

    void hiddenCardSharingALimitCountsWithoutARow()
    {
        // The hidden card is only in the database; the server's reply for the shown list does not
        // mention it.
        store({card(3, -200, 0, 2, Asset::kStatusHidden)});
        m_assets->setAssets(kUser, 0, serverForm({card(2, -100, 1000)}));
        AssetListState state;
        QCoro::waitFor(state.doRefresh(true));
        settle(state);
        const AssetStat& stat = state.assetStat();
        QCOMPARE(idsOf(stat.assetList()), (QList<qint64>{2}));
        // Both cards draw on the limit of card 2: 1000 - 100 - 200 = 700. Leaving out the hidden
        // card would give 900 and promise credit that is already spent.
        QCOMPARE(stat.assetList().at(0).getAvailable(), 700.0);
        QCOMPARE(stat.getTotalCredit(), -100.0); // the hidden card adds no debt
        // Replacing the shown list touches only rows with status 0, so the hidden card survives
        // the refresh.
        QCOMPARE(storedIds(2), (QList<qint64>{3}));
    }

    void failedRefreshKeepsTheRowsSilently()
    {
        store({account(1, Asset::kTypeCash, 10)});
        // A failed reply must not be taken for an empty list, since that would wipe the stored
        // accounts. The rows stay both on screen and in the database, and the busy flag still has
        // to go down.
        m_assets->failWith(500);
        AssetListState state;
        QCoro::waitFor(state.doRefresh(true));
        settle(state);
        QCOMPARE(idsOf(state.assetStat().assetList()), (QList<qint64>{1}));
        QCOMPARE(storedIds(0), (QList<qint64>{1}));
        // A background refresh that fails says nothing.
        QCOMPARE(m_fixture->toasts.messages.size(), 0);
        QVERIFY(!state.isRefreshing());
    }

    void signedOutShowsNothingAndAsksNobody()
    {
        // The account is stored under the user who then signs out. It has to stay out of view even
        // though the row is still there.
        store({account(1, Asset::kTypeCash, 10)});
        m_fixture->signOut();
        AssetListState state;
        QCoro::waitFor(state.doRefresh(true));
        QVERIFY(state.assetStat().itemList().isEmpty());
        QCOMPARE(state.assetStat().getLeft(), 0.0);
        QVERIFY(m_assets->calls().isEmpty());
        QCOMPARE(m_currencies->calls(), 0);
    }

    // Events raised by local changes reload from the database only. A forced refresh, an
    // installment change or an account change goes to the server, and events outside this list are
    // ignored.
    void eventsPickLocalOrServer_data()
    {
        QTest::addColumn<QString>("event");
        QTest::addColumn<int>("serverCalls");
        QTest::newRow("asset.submit") << "asset.submit" << 0;
        QTest::newRow("asset.refresh_local") << "asset.refresh_local" << 0;
        QTest::newRow("asset.refresh_force") << "asset.refresh_force" << 1;
        QTest::newRow("install_refresh_loc") << "install_refresh_loc" << 1;
        QTest::newRow("account.change") << "account.change" << 1;
        QTest::newRow("unrelated") << "bill.add" << 0;
    }
    void eventsPickLocalOrServer()
    {
        QFETCH(QString, event);
        QFETCH(int, serverCalls);
        // The state exists before the account is stored, and nothing has been loaded yet. The
        // account can therefore appear only if the event itself caused a reload.
        AssetListState state;
        QSignalSpy changed(&state, &AssetListState::changed);
        store({account(4, Asset::kTypeCash, 1)});
        EventBus::eventBus().sendEvent(event);
        settle(state);
        QCOMPARE(assetCalls(0), serverCalls);
        // Every reload shows the stored account (the server's list is empty,
        // so a server reload stores and shows no account at all).
        if (event == QLatin1String("bill.add")) {
            QCOMPARE(changed.count(), 0);
        } else {
            QVERIFY(changed.count() >= 1);
            QCOMPARE(idsOf(state.assetStat().assetList()), serverCalls ? QList<qint64>{} : QList<qint64>{4});
        }
    }

    void eventsStopWithTheState()
    {
        auto state = std::make_unique<AssetListState>();
        // Destroying the state has to end its subscription; a listener left on the bus would be
        // called on a dead object. The wait afterwards gives a stray request time to reach the
        // server.
        state.reset();
        EventBus::eventBus().sendEvent(QStringLiteral("asset.refresh_force"));
        QTest::qWait(50);
        QVERIFY(m_assets->calls().isEmpty());
    }

    void olderReplyNeverReplacesANewerList()
    {
        m_assets->setAssets(kUser, 0, serverForm({account(1, Asset::kTypeCash, 1)}));
        // The delays are used up in order: the first request waits 400 ms and the second none, so
        // the replies arrive in the opposite order to the requests.
        m_assets->delayNext({400, 0});
        AssetListState state;
        auto slow = state.doRefresh(true);
        // Waits until the server has the first request, so that the long delay surely belongs to
        // it and not to the second one.
        QTRY_COMPARE(m_assets->calls().size(), 1);
        m_assets->setAssets(kUser, 0, serverForm({account(2, Asset::kTypeCash, 2)}));
        QCoro::waitFor(state.doRefresh(true));
        QCOMPARE(idsOf(state.assetStat().assetList()), (QList<qint64>{2}));
        // The state counts as refreshing until the last running request is over, so the quick
        // reply must not end the busy display on its own.
        QVERIFY(state.isRefreshing()); // the slow one still runs
        QCoro::waitFor(std::move(slow));
        settle(state);
        // When the slow reply with account 1 finally arrives it is older than what is shown, so it
        // is dropped. The next line checks that it was not stored either.
        QCOMPARE(idsOf(state.assetStat().assetList()), (QList<qint64>{2}));
        QCOMPARE(storedIds(0), (QList<qint64>{2}));
    }

    void disposedStateIgnoresTheReply()
    {
        m_assets->setAssets(kUser, 0, serverForm({account(1)}));
        m_assets->delayNext({200});
        auto state = std::make_unique<AssetListState>();
        // The test holds the task, so the coroutine goes on after its state is destroyed. When the
        // reply comes it has to notice this and end without touching the state or the database.
        auto task = state->doRefresh(true);
        QTRY_COMPARE(m_assets->calls().size(), 1);
        state.reset();
        QCoro::waitFor(std::move(task));
        QCOMPARE(storedIds(0), QList<qint64>{}); // nothing stored after disposal
    }

    void missingRateConvertsWithoutANewAssetCall()
    {
        Asset usd = account(2, Asset::kTypeCash, 10);
        usd.currency = QStringLiteral("USD");
        m_assets->setAssets(kUser, 0, serverForm({account(1, Asset::kTypeCash, 100), usd}));
        // The rates take 200 ms while the assets come at once. This opens a gap in which the list
        // is already complete but USD cannot be converted yet.
        m_currencies->delayBy(200);
        AssetListState state;
        auto task = state.doRefresh(true);
        QCoro::waitFor(std::move(task));
        // The list is shown, the rate is on its way.
        QVERIFY(state.assetStat().needConvertCurrency());
        // Until the rate is known, only the 100 CNY count.
        QCOMPARE(state.assetStat().getLeft(), 100.0);
        QTRY_VERIFY(!state.assetStat().needConvertCurrency());
        // With the rate in place the total is 100 + 10 × 7.1 = 171.
        QCOMPARE(state.assetStat().getTotalMoney(), 171.0);
        QCOMPARE(state.assetStat().getLeft(), 171.0);
        QCOMPARE(m_currencies->calls(), 1);
        // The arrival of the rate recalculates the list already held; it does not fetch the assets
        // again.
        QCOMPARE(assetCalls(0), 1);
        // A successful load also records the time and saves the rates, so the next page can
        // convert without asking.
        QVERIFY(!isExpired(CurrencyRateLoader::kRefreshKey, CurrencyRateLoader::kRefreshIntervalMs, false));
        const auto stored = CurrencyDao().findById(QStringLiteral("USD"));
        QVERIFY(stored.ok() && stored.value());
        QCOMPARE(stored.value()->baseprice, 7.1);
    }

    void conversionAfterTheListMovedOnUsesTheStoredRates()
    {
        Asset usd = account(2, Asset::kTypeCash, 10);
        usd.currency = QStringLiteral("USD");
        store({usd});
        m_currencies->delayBy(300);
        AssetListState state;
        state.refreshLocal();
        QVERIFY(state.assetStat().needConvertCurrency());
        // The loader has to be running before the list changes; only then does the second reload
        // meet a conversion in progress.
        QTRY_VERIFY(CurrencyRateLoader::isRunning());
        store({account(1, Asset::kTypeCash, 100)});
        state.refreshLocal(); // a second conversion is refused while one runs
        settle(state);
        QVERIFY(!state.assetStat().needConvertCurrency());
        // The running conversion started when only the USD account was listed, but its rates are
        // applied to the list as it is now: 100 + 10 × 7.1 = 171. Applying them to the old list
        // would lose account 1, and a second fetch is not needed.
        QCOMPARE(state.assetStat().getTotalMoney(), 171.0);
        QCOMPARE(m_currencies->calls(), 1);
    }

    void unknownCurrencyIsLeftOutAndNamed()
    {
        Asset odd = account(2, Asset::kTypeCash, 10);
        // The server knows only CNY and USD, so even a successful fetch brings no rate for this
        // code.
        odd.currency = QStringLiteral("XTS");
        store({account(1, Asset::kTypeCash, 5), odd});
        AssetListState state;
        state.refreshLocal();
        settle(state);
        QCOMPARE(m_currencies->calls(), 1);
        // The conversion still counts as finished: there is a price map, just without XTS. The
        // user is told once, by name, which currency is missing.
        QVERIFY(state.assetStat().priceMap().has_value());
        QVERIFY(!state.assetStat().priceMap()->contains(QStringLiteral("XTS")));
        QCOMPARE(m_fixture->toasts.messages.size(), 1);
        QCOMPARE(m_fixture->toasts.messages.at(0).text,
                 QStringLiteral("Not support this currency, symbol=XTS"));
    }

    // The two ages lie on either side of half an hour: 29 minutes is 1,740,000 ms and still fresh,
    // while 1,800,001 ms is expired.
    void ratesAreFetchedWhenStaleOnly_data()
    {
        QTest::addColumn<qint64>("stampAge");
        QTest::addColumn<int>("calls");
        QTest::newRow("fresh rates, several currencies") << qint64(29 * 60 * 1000) << 0;
        QTest::newRow("stamp expired") << qint64(30 * 60 * 1000 + 1) << 1;
    }
    void ratesAreFetchedWhenStaleOnly()
    {
        QFETCH(qint64, stampAge);
        QFETCH(int, calls);
        Currency cny;
        cny.symbol = QStringLiteral("CNY");
        cny.name = cny.symbol;
        cny.sign = QStringLiteral("Y");
        cny.baseprice = 1;
        cny.pricetime = 1700000000;
        // Copied from CNY to fill the remaining fields; only the code and the price matter for the
        // sum.
        Currency usdRate = cny;
        usdRate.symbol = QStringLiteral("USD");
        usdRate.baseprice = 7;
        const DbResult<void> saved = CurrencyDao().saveAll({cny, usdRate});
        QVERIFY2(saved.ok(), qPrintable(saved.error()));
        // The stamp is written at the present fake time and the clock is moved afterwards, which
        // makes the stamp exactly stampAge old.
        recordExpire(CurrencyRateLoader::kRefreshKey, false);
        m_clock->advanceMs(stampAge);
        Asset usd = account(2, Asset::kTypeCash, 10);
        usd.currency = QStringLiteral("USD");
        store({usd, account(1, Asset::kTypeCash, 1)});
        AssetListState state;
        state.refreshLocal();
        settle(state);
        QCOMPARE(m_currencies->calls(), calls);
        // With the stored rate the total is 1 + 10 × 7 = 71; with the server's it is 1 + 10 × 7.1
        // = 72. The sum thus confirms what the call count says.
        QCOMPARE(state.assetStat().getTotalMoney(), calls ? 72.0 : 71.0);
    }

    void failedRateFetchKeepsConverting()
    {
        Asset usd = account(2, Asset::kTypeCash, 10);
        usd.currency = QStringLiteral("USD");
        store({usd});
        m_currencies->failWith(500);
        AssetListState state;
        state.refreshLocal();
        settle(state);
        QCOMPARE(m_currencies->calls(), 1);
        // Without a rate the stat stays in the converting state instead of showing a total that
        // lacks the USD account.
        QVERIFY(state.assetStat().needConvertCurrency());
        // No time is recorded for a failed load, so the stamp still counts as expired and does not
        // hold back the next attempt.
        QVERIFY(isExpired(CurrencyRateLoader::kRefreshKey, CurrencyRateLoader::kRefreshIntervalMs, false));
    }

    void collapsingCashIsStoredForTheUser()
    {
        store({account(1, Asset::kTypeCash, 1), account(2, Asset::kTypeCash, 2)});
        AssetListState state;
        state.refreshLocal();
        QCOMPARE(state.assetStat().itemList().at(0).type, Asset::kTypeCash);
        state.toggleGroup(0);
        // The key starts with the user's id, so the choice of one user does not collapse the group
        // for another.
        QVERIFY(KV::containsKey(kUser + QStringLiteral("_asset_visible_type_1")));
        QCOMPARE(KV::getSysBool(kUser + QStringLiteral("_asset_visible_type_1"), true), false);
        // Index 0 is the group's header and index 1 its first account; collapsing has to reach the
        // accounts as well.
        QVERIFY(!state.assetStat().itemList().at(1).visible);
        // A new list page takes the stored choice.
        AssetListState again;
        again.refreshLocal();
        QVERIFY(!again.assetStat().itemList().at(0).visible);
    }

    // The limit is exclusive: exactly 3,600,000 ms away asks nothing, one millisecond more asks
    // once. The time away is passed in directly, so the clock does not have to move.
    void resumeAfterAnHourAsksTheServer_data()
    {
        QTest::addColumn<qint64>("away");
        QTest::addColumn<int>("calls");
        QTest::newRow("an hour") << kHour << 0;
        QTest::newRow("an hour and a moment") << kHour + 1 << 1;
    }
    void resumeAfterAnHourAsksTheServer()
    {
        QFETCH(qint64, away);
        QFETCH(int, calls);
        AssetListState state;
        state.onResume(away);
        settle(state);
        QCOMPARE(assetCalls(0), calls);
    }

    // The hidden assets page.

    void hiddenPageAsksOnceWithinTwelveHours()
    {
        m_assets->setAssets(kUser, 2, serverForm({account(7, Asset::kTypeCash, 3, Asset::kStatusHidden)}));
        {
            // Each visit gets its own state in its own scope. What prevents the second request
            // must therefore come from the stored stamp and rows and not from the memory of an
            // object.
            HideAssetListState first;
            QCoro::waitFor(first.autoRefresh());
            QCOMPARE(idsOf(first.assetStat().assetList()), (QList<qint64>{7}));
        }
        QCOMPARE(assetCalls(2), 1);
        QCOMPARE(storedIds(2), (QList<qint64>{7}));
        // Exactly twelve hours still counts as fresh, and the second visit shows the stored row.
        // One more second further down makes the third visit ask again.
        m_clock->advanceMs(12 * kHour);
        {
            HideAssetListState second;
            QCoro::waitFor(second.autoRefresh());
            QCOMPARE(idsOf(second.assetStat().assetList()), (QList<qint64>{7}));
        }
        QCOMPARE(assetCalls(2), 1);
        m_clock->advanceMs(1000);
        {
            HideAssetListState third;
            QCoro::waitFor(third.autoRefresh());
        }
        QCOMPARE(assetCalls(2), 2);
        QVERIFY(m_assets->calls().size() == assetCalls(2)); // never the shown list
    }

    // A fresh stamp saves the request only if there is something to show. With nothing stored the
    // server is asked anyway, and a refresh by the user goes through even with fresh rows.
    void hiddenPageAsksWhenEmptyOrForced_data()
    {
        QTest::addColumn<bool>("storedRow");
        QTest::addColumn<bool>("force");
        QTest::addColumn<int>("calls");
        QTest::newRow("stamp fresh, rows stored") << true << false << 0;
        QTest::newRow("stamp fresh, nothing stored") << false << false << 1;
        QTest::newRow("user's refresh") << true << true << 1;
    }
    void hiddenPageAsksWhenEmptyOrForced()
    {
        QFETCH(bool, storedRow);
        QFETCH(bool, force);
        QFETCH(int, calls);
        if (storedRow)
            store({account(7, Asset::kTypeCash, 3, Asset::kStatusHidden)});
        // Written just now, so the stamp is fresh in all three rows and only the stored account
        // and the force flag vary.
        recordExpire(HideAssetListState::refreshTimeKey());
        HideAssetListState state;
        QCoro::waitFor(state.refresh(force));
        QCOMPARE(assetCalls(2), calls);
    }

    void hiddenPageFailureKeepsRowsAndStamp()
    {
        store({account(7, Asset::kTypeCash, 3, Asset::kStatusHidden)});
        m_assets->failWith(500);
        HideAssetListState state;
        QCoro::waitFor(state.autoRefresh());
        QCOMPARE(assetCalls(2), 1);
        QCOMPARE(idsOf(state.assetStat().assetList()), (QList<qint64>{7}));
        // The stamp is written only after a successful reply. Recording it on failure would keep
        // the page on old rows for twelve hours.
        QVERIFY(!KV::containsKey(KV::userKey(HideAssetListState::refreshTimeKey())));
        QVERIFY(!state.isRefreshing());
        QCOMPARE(m_fixture->toasts.messages.size(), 0);
    }

    // The shown list remembers collapsed groups for the user, but here the choice lives only as
    // long as the state. Both pages have a cash group, so storing it would also collapse that
    // group on the normal page.
    void hiddenPageCollapsingStoresNothing()
    {
        store({account(7, Asset::kTypeCash, 3, Asset::kStatusHidden)});
        // A fresh stamp together with a stored row keeps the server out of this test; its empty
        // reply would otherwise remove the account.
        recordExpire(HideAssetListState::refreshTimeKey());
        HideAssetListState state;
        QCoro::waitFor(state.autoRefresh());
        QCOMPARE(state.assetStat().itemList().at(0).type, Asset::kTypeCash);
        state.toggleGroup(0);
        QVERIFY(!state.assetStat().itemList().at(0).visible);
        QVERIFY(!KV::containsKey(KV::userKey(AssetStat::visibleTypeKey(Asset::kTypeCash))));
    }

    void hiddenPageEventsReloadLocally()
    {
        recordExpire(HideAssetListState::refreshTimeKey());
        HideAssetListState state;
        // Stored after the state was created, so the row can only show up through the reload that
        // the event causes. That reload reads the database and leaves the server alone.
        store({account(7, Asset::kTypeCash, 3, Asset::kStatusHidden)});
        EventBus::eventBus().sendEvent(QStringLiteral("asset.submit"));
        settle(state);
        QCOMPARE(idsOf(state.assetStat().assetList()), (QList<qint64>{7}));
        QCOMPARE(assetCalls(2), 0);
    }
};

ZV_TEST_MAIN(TestAssetListState)
#include "tst_asset_list_state.moc"
