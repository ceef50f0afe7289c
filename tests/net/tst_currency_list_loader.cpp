/*
 * Tests how currency records are fetched, stored, sorted and handed out. CurrencyListLoader brings
 * the server's list into the database and keeps a refresh stamp, while CurrencyRateLoader answers
 * from stored records and turns to the server when one is missing. A service on the fixture's
 * server supplies the list and counts the calls, so tests can tell local answers from fetched
 * ones. Clock, fixture, service and database are built in that order and released in reverse.
 */
#include "core/shared_functions.h"
#include "core/user_api_configs.h"
#include "db/currency_dao.h"
#include "net/currency_list_loader.h"
#include "net/currency_rate_loader.h"
#include "support/api_test_fixture.h"
#include "server/currency_list_service.h"
#include "support/currency_records.h"
#include "support/fake_clock.h"
#include "support/temp_database.h"
#include "support/test_main.h"

#include <QCoroTask>
#include <QDateTime>
#include <QElapsedTimer>
#include <memory>

using namespace zv;
using namespace zv::server;
using namespace zv::test;

namespace {

const QString kUser = QStringLiteral("42");


/// What a loadCurrency callback received.
struct Records
{
    // Tells a callback that received three empty records from one that never ran.
    bool called = false;
    std::optional<Currency> source;
    std::optional<Currency> target;
    std::optional<Currency> base;

    // The returned function writes through this, so the object must stay in place until the task
    // has finished.
    CurrencyRateLoader::RecordsCallback callback()
    {
        return [this](const std::optional<Currency>& s, const std::optional<Currency>& t,
                      const std::optional<Currency>& b) {
            called = true;
            source = s;
            target = t;
            base = b;
        };
    }
};

} // namespace

class TestCurrencyListLoader : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<FakeClock> m_clock;
    std::unique_ptr<ApiTestFixture> m_fixture;
    std::unique_ptr<CurrencyListService> m_currencies;
    std::unique_ptr<TempDatabase> m_db;

private Q_SLOTS:
    void init()
    {
        // A fixed time makes the age of the refresh stamp depend on advanceMs alone.
        m_clock = std::make_unique<FakeClock>(QDateTime(QDate(2026, 5, 10), QTime(12, 0)).toMSecsSinceEpoch());
        m_fixture = std::make_unique<ApiTestFixture>();
        QVERIFY(m_fixture->started);
        // Uses the fixture's server, so it is created after the fixture and released before it.
        m_currencies = std::make_unique<CurrencyListService>(m_fixture->server);
        // These prices differ from the 7 used for foreign records stored by the tests, so a price
        // reveals its origin: 7.8 for EUR came from the server, 7 was local.
        m_currencies->setCurrencies({CurrencyListService::currency("CNY", 1),
                                     CurrencyListService::currency("USD", 7.1, "$"),
                                     CurrencyListService::currency("EUR", 7.8)});
        m_db = std::make_unique<TempDatabase>(QStringLiteral("currencyloader"));
        m_fixture->signIn(kUser, QStringLiteral("tok"));
        // Clears user settings left by other tests. The base currency is then CNY, which the cash
        // asset without a currency relies on further down.
        UserApiConfigs::onLogout();
    }
    void cleanup()
    {
        m_db.reset();
        m_currencies.reset();
        m_fixture.reset();
        m_clock.reset();
    }

    // Records marked 1 come first, while 0 and -1 are sorted together, so EUR with -1 still stands
    // between AUD and usd. Comparing code units puts capitals before small letters and É after
    // both.
    void sortsCommonFirstThenByCodeUnits()
    {
        QList<Currency> list{currencyRecord("usd", 1), currencyRecord("EUR", 1, -1), currencyRecord("USD", 1, 1),
                             currencyRecord("AUD", 1), currencyRecord("CNY", 1, 1), currencyRecord("Éa", 1)};
        CurrencyListLoader::sortList(list);
        QCOMPARE(currencySymbols(list), (QStringList{"CNY", "USD", "AUD", "EUR", "usd", "Éa"}));
    }

    void staleAfterHalfAnHour()
    {
        // With no stamp recorded yet, the data counts as stale.
        QVERIFY(CurrencyListLoader::needRefreshData());
        recordExpire(CurrencyRateLoader::kRefreshKey, false);
        m_clock->advanceMs(CurrencyRateLoader::kRefreshIntervalMs - 1);
        QVERIFY(!CurrencyListLoader::needRefreshData());
        // One millisecond before the limit plus two gives one past it; the exact limit is not
        // pinned down.
        m_clock->advanceMs(2);
        QVERIFY(CurrencyListLoader::needRefreshData());
    }

    // The server decides the price, the user decides iscommon. EUR starts with 7 and -1 and ends
    // with 7.8 and -1, and USD stays in front because of its 1.
    void serverListIsStoredSortedAndKeepsTheUsersChoice()
    {
        QVERIFY(CurrencyDao().insertOrReplace(currencyRecord("EUR", 7, -1)).ok());
        QVERIFY(CurrencyDao().insertOrReplace(currencyRecord("USD", 7, 1)).ok());
        auto list = QCoro::waitFor(CurrencyListLoader::loadFromAPI());
        QVERIFY(list);
        QCOMPARE(currencySymbols(*list), (QStringList{"USD", "CNY", "EUR"}));
        QCOMPARE(list->at(0).iscommon, 1);
        QCOMPARE(list->at(2).iscommon, -1);
        // A successful load also writes the stamp, so no second fetch is due.
        QVERIFY(!CurrencyListLoader::needRefreshData());
        const auto eur = CurrencyDao().findById(QStringLiteral("EUR"));
        // Two separate conditions: the query worked, and it found a record.
        QVERIFY(eur.ok() && eur.value());
        QCOMPARE(eur.value()->baseprice, 7.8);
        QCOMPARE(eur.value()->iscommon, -1);
    }

    // A failed load must not write the stamp, or the next attempt would be put off for a full
    // interval with no rates stored.
    void failedServerListChangesNothing()
    {
        m_currencies->failWith(500);
        QVERIFY(!QCoro::waitFor(CurrencyListLoader::loadFromAPI()));
        QVERIFY(CurrencyListLoader::needRefreshData());
        const auto all = CurrencyDao().listAll();
        QVERIFY(all.ok());
        QVERIFY(all.value().isEmpty());
    }

    void absentCodeAnswersAtOnceWithNothing_data()
    {
        // "-" stands for no code at all.
        QTest::addColumn<QString>("sourceCode");
        QTest::addColumn<QString>("targetCode");
        QTest::newRow("no target") << "USD" << "-";
        QTest::newRow("empty target") << "USD" << "";
        QTest::newRow("no source") << "-" << "CNY";
    }
    void absentCodeAnswersAtOnceWithNothing()
    {
        QFETCH(QString, sourceCode);
        QFETCH(QString, targetCode);
        const auto code = [](const QString& c) { return c == "-" ? std::optional<QString>() : std::optional(c); };
        const std::optional<QString> source = code(sourceCode);
        const std::optional<QString> target = code(targetCode);
        // The USD record exists, so an empty source below shows that one absent code is enough to
        // skip the lookup of the other.
        QVERIFY(CurrencyDao().insertOrReplace(currencyRecord("USD", 7)).ok());
        Records got;
        // Called before the task first waits: no 200 ms delay.
        auto task = CurrencyRateLoader::loadCurrency(source, target, QStringLiteral("CNY"), got.callback());
        // Checked before waitFor: the task starts running when it is called and goes on until its
        // first suspension.
        QVERIFY(got.called);
        QVERIFY(!got.source && !got.target && !got.base);
        // The task is still run to its end, since its callback points into the local got.
        QCoro::waitFor(std::move(task));
        QCOMPARE(m_currencies->calls(), 0);
    }

    void storedRecordsNeedNoServer()
    {
        QVERIFY(CurrencyDao().saveAll({currencyRecord("USD", 7), currencyRecord("CNY", 1)}).ok());
        Records got;
        // Measures the deliberate pause before the answer. For 200 ms the lower bound below works
        // out as 200 * 95 / 100 - 1 = 189 ms.
        QElapsedTimer timer;
        timer.start();
        QCoro::waitFor(CurrencyRateLoader::loadCurrency(QStringLiteral("USD"), QStringLiteral("CNY"),
                                                        QStringLiteral("CNY"), got.callback()));
        // The pause runs on a coarse timer, which may fire up to 5 % early.
        QVERIFY(timer.elapsed() >= CurrencyRateLoader::kLoadCurrencyDelayMs * 95 / 100 - 1);
        QVERIFY(got.called);
        QCOMPARE(got.source->baseprice, 7.0);
        QCOMPARE(got.target->symbol, QStringLiteral("CNY"));
        QCOMPARE(got.base->symbol, QStringLiteral("CNY"));
        QCOMPARE(m_currencies->calls(), 0);
    }

    void missingRecordComesFromOneServerList()
    {
        QVERIFY(CurrencyDao().saveAll({currencyRecord("CNY", 1), currencyRecord("EUR", 7)}).ok());
        Records got;
        QCoro::waitFor(CurrencyRateLoader::loadCurrency(QStringLiteral("USD"), QStringLiteral("EUR"),
                                                        QStringLiteral("CNY"), got.callback()));
        // One list serves all three codes, so a single missing record costs one call.
        QCOMPARE(m_currencies->calls(), 1);
        QVERIFY(got.source && got.target && got.base);
        QCOMPARE(got.source->symbol, QStringLiteral("USD"));
        QCOMPARE(got.source->baseprice, 7.1);
        // The list's records replace the local ones.
        QCOMPARE(got.target->baseprice, 7.8);
        QCOMPARE(got.base->symbol, QStringLiteral("CNY"));
    }

    void baseCurrencyWithoutRecordRefreshesAtOnce()
    {
        // A fresh stamp and a stored foreign rate, but no record of the base
        // currency: the rates must still be fetched, or foreign amounts stay
        // at 0 until the stamp runs out.
        QVERIFY(CurrencyDao().saveAll({currencyRecord("USD", 7)}).ok());
        recordExpire(CurrencyRateLoader::kRefreshKey, false);
        QVERIFY(!CurrencyListLoader::needRefreshData());
        // An asset without a currency is counted in the base currency, so it contributes the key
        // CNY.
        Asset cash;
        cash.assetId = 1;
        Asset dollars;
        dollars.assetId = 2;
        dollars.currency = QStringLiteral("USD");
        const CurrencyRateLoader::PriceMap map = CurrencyRateLoader::loadCurrencyMap({cash, dollars});
        QCOMPARE(map.keys(), (QStringList{"CNY", "USD"}));
        // The key is present but has no record. This empty entry makes needConvert ask for a fetch
        // although the stamp is fresh.
        QVERIFY(!map.value("CNY"));
        QVERIFY(CurrencyConvertor::needConvert(&map));

        // Returns a new map with the fetched records; the checks below read that one and not the
        // map passed in.
        const std::optional<CurrencyRateLoader::PriceMap> fresh =
            QCoro::waitFor(CurrencyRateLoader::startConvert(map));
        QCOMPARE(m_currencies->calls(), 1);
        QVERIFY(fresh);
        QVERIFY(fresh->value("CNY"));
        QCOMPARE(fresh->value("CNY")->baseprice, 1.0);
        QVERIFY(!CurrencyConvertor::needConvert(&*fresh));
        // The fetched 7.1 has replaced the stored 7.
        QCOMPARE(CurrencyConvertor::getCurrencyPrice(&*fresh, "USD"), 7.1);
    }

    // The callback must run even when the fetch fails, so the caller gets whatever is stored and
    // is not left waiting.
    void failingServerLeavesTheLocalRecords()
    {
        QVERIFY(CurrencyDao().saveAll({currencyRecord("CNY", 1)}).ok());
        m_currencies->failWith(500);
        Records got;
        QCoro::waitFor(CurrencyRateLoader::loadCurrency(QStringLiteral("USD"), QStringLiteral("CNY"),
                                                        QStringLiteral("CNY"), got.callback()));
        QCOMPARE(m_currencies->calls(), 1);
        QVERIFY(got.called);
        // USD was neither stored nor delivered, so only this record is empty.
        QVERIFY(!got.source);
        QCOMPARE(got.target->symbol, QStringLiteral("CNY"));
        QCOMPARE(got.base->symbol, QStringLiteral("CNY"));
    }
};

ZV_TEST_MAIN(TestCurrencyListLoader)
#include "tst_currency_list_loader.moc"
