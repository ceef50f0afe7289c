/*
 * Checks the rates and sums of CurrencyConvertor against maps from currency code to an optional
 * Currency. A code can be absent from the map, present without a record, or present with a price
 * of 0, and the tests show where these cases give different results. The base currency comes from
 * stored settings, so init() resets them first.
 */
#include "core/kv.h"
#include "core/user_api_configs.h"
#include "model/currency_convertor.h"
#include "support/test_main.h"

using namespace zv;

namespace {

// The code doubles as name and sign, since the tests depend on code and price alone.
Currency currency(const QString& code, double price)
{
    Currency c;
    c.symbol = code;
    c.name = code;
    c.sign = code;
    c.baseprice = price;
    return c;
}

} // namespace

class TestCurrencyConvertor : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls init() before each test function and each data row. The store has to be set up
    // before the logout, which puts the base currency back to CNY for the expected values below.
    void init()
    {
        KV::initAt(test::TestEnvironment::newFolder("convertor"));
        UserApiConfigs::onLogout(); // base currency CNY
    }

    void price_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<bool>("withMap");
        QTest::addColumn<double>("basePrice"); // 0: base currency not in the map
        QTest::addColumn<double>("expected");

        // The base currency has rate 1 even without a map; a foreign code without a map has rate
        // 0, meaning unknown.
        QTest::newRow("base itself without map") << "CNY" << false << 0.0 << 1.0;
        QTest::newRow("no map") << "USD" << false << 0.0 << 0.0;
        // The price is divided by that of the base: 7.2 / 0.5 = 14.4. If the base is not listed,
        // the 7.2 is returned as it is.
        QTest::newRow("ratio") << "USD" << true << 0.5 << 14.4;
        QTest::newRow("base not listed") << "USD" << true << 0.0 << 7.2;
        QTest::newRow("code not listed") << "GBP" << true << 0.5 << 0.0;
        QTest::newRow("code without price") << "JPY" << true << 0.5 << 0.0;
        // The -1 is a marker for price(), which then lists CNY with price 0. A base listed without
        // a price gives 0, unlike a base that is not listed.
        QTest::newRow("base listed without price") << "USD" << true << -1.0 << 0.0;
    }

    void price()
    {
        QFETCH(QString, code);
        QFETCH(bool, withMap);
        QFETCH(double, basePrice);
        QFETCH(double, expected);
        CurrencyConvertor::PriceMap map{{"USD", currency("USD", 7.2)}, {"JPY", currency("JPY", 0)}};
        if (basePrice != 0)
            map.insert("CNY", currency("CNY", basePrice < 0 ? 0 : basePrice));
        QCOMPARE(CurrencyConvertor::getCurrencyPrice(withMap ? &map : nullptr, code), expected);
    }

    void needConvert_data()
    {
        QTest::addColumn<bool>("withMap");
        QTest::addColumn<QStringList>("known"); // code:price, each with a record
        QTest::addColumn<QStringList>("unknown"); // codes without a record
        QTest::addColumn<bool>("expected");

        QTest::newRow("no map") << false << QStringList() << QStringList() << false;
        QTest::newRow("every rate known") << true << QStringList{"CNY:1", "USD:7.2"} << QStringList() << false;
        QTest::newRow("base alone with its record") << true << QStringList{"CNY:1"} << QStringList() << false;
        // The base needs a record but no price, so CNY:0 asks for nothing, whereas USD:0 in the
        // next row does.
        QTest::newRow("base record without price is skipped")
            << true << QStringList{"CNY:0", "USD:7.2"} << QStringList() << false;
        QTest::newRow("foreign price 0") << true << QStringList{"CNY:1", "USD:0"} << QStringList() << true;
        QTest::newRow("foreign without record") << true << QStringList{"CNY:1"} << QStringList{"USD"} << true;
        // Without the base record nothing could ever refresh the rates.
        QTest::newRow("base without record") << true << QStringList{"USD:7.2"} << QStringList{"CNY"} << true;
        QTest::newRow("base alone without record") << true << QStringList() << QStringList{"CNY"} << true;
    }

    void needConvert()
    {
        QFETCH(bool, withMap);
        QFETCH(QStringList, known);
        QFETCH(QStringList, unknown);
        CurrencyConvertor::PriceMap map;
        for (const QString& entry : known)
            map.insert(entry.section(':', 0, 0), currency(entry.section(':', 0, 0), entry.section(':', 1).toDouble()));
        // An empty optional under an existing key says that the code is wanted but has no record.
        // Leaving the key out would hide it from needConvert().
        for (const QString& code : unknown)
            map.insert(code, std::nullopt);
        QTEST(CurrencyConvertor::needConvert(withMap ? &map : nullptr), "expected");
    }

    void toBase()
    {
        const CurrencyConvertor::PriceMap map{
            {"CNY", currency("CNY", 1)}, {"USD", currency("USD", 7.1234)}, {"EUR", currency("EUR", 0)}};
        // The USD part is rounded to cents before it is added: 7.12 + 0.1 = 7.22, not 7.2234. EUR
        // has price 0 and GBP is not in the map, so both add nothing rather than failing the sum.
        const QMap<QString, double> amounts{{"CNY", 0.1}, {"USD", 1}, {"EUR", 100}, {"GBP", 5}};
        // 0.1 + round(7.1234) + 0 + 0
        QCOMPARE(CurrencyConvertor::convertMoneyToBase(&map, amounts), 7.22);
        // Without a map, or with an empty one, even the 0.1 CNY is not counted, although
        // getCurrencyPrice() gives the base a rate of 1 in that case.
        QCOMPARE(CurrencyConvertor::convertMoneyToBase(nullptr, amounts), 0.0);
        const CurrencyConvertor::PriceMap empty;
        QCOMPARE(CurrencyConvertor::convertMoneyToBase(&empty, amounts), 0.0);
        QCOMPARE(CurrencyConvertor::convertMoneyToBase(&map, {}), 0.0);
    }
};

ZV_TEST_MAIN(TestCurrencyConvertor)
#include "tst_currency_convertor.moc"
