/*
 * Checks how currency codes become signs for assets, amounts and bills, depending on the user's
 * base currency and the multi-currency switch. Tests write both settings through setSwitches and
 * then ask CurrencyHelper. The common sign is cached in the helper, and a CoreHooks callback
 * clears it when the base currency is saved. Store, settings, cache and hooks are shared state, so
 * init puts them into a known condition before each test.
 */
#include "core/core_hooks.h"
#include "core/kv.h"
#include "core/user_api_configs.h"
#include "model/bill.h"
#include "net/currency_helper.h"
#include "support/test_environment.h"
#include "support/test_main.h"

#include <QJsonDocument>
#include <QJsonObject>

// Lets assetSign carry an optional column, which keeps a missing currency apart from an empty one.
Q_DECLARE_METATYPE(std::optional<QString>)

using namespace zv;

namespace {

// Stands for an asset: only the members the sign of an asset reads.
struct FakeAsset
{
    // No value and an empty string behave differently: with multi-currency off the first gives no
    // sign, the second gives the base sign.
    std::optional<QString> currency;
    double money = 0;
};

void setSwitches(const QString& base, int multiCurrency)
{
    UserApiConfigs::saveConfigs(QJsonObject{{"basecur", base}, {"mcurrency", multiCurrency}});
}

} // namespace

class TestCurrencyHelper : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        // A new folder per test keeps stored values from reaching the next one.
        KV::initAt(test::TestEnvironment::newFolder("currency"));
        UserApiConfigs::onLogout();
        CurrencyHelper::forgetCommonCurrencySign();
        CoreHooks::reset();
        // Connects saved settings with the sign cache. Without this hook a changed base currency
        // would leave the old sign in use, as cachedSignStaysWithoutReset shows.
        CoreHooks::resetBaseCurrency = [] { CurrencyHelper::resetBaseCurrency(); };
    }
    void cleanup()
    {
        CoreHooks::reset();
        KV::close();
    }

    // Catches entries lost or added by accident when the table is edited.
    void table() { QCOMPARE(CurrencyHelper::tableSize(), 143); }

    void currencySign_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("base");
        QTest::addColumn<QString>("sign");
        QTest::newRow("USD") << "USD"
                             << "CNY"
                             << "$";
        // The yen has a sign of its own, so it cannot be mistaken for the plain ¥ of CNY.
        QTest::newRow("JPY keeps its own sign") << "JPY"
                                                << "CNY" << QString::fromUtf8("J¥");
        QTest::newRow("CNY") << "CNY"
                             << "CNY" << QString::fromUtf8("¥");
        QTest::newRow("shared sign") << "NIO"
                                     << "CNY"
                                     << "C$";
        QTest::newRow("several letters") << "KMF"
                                         << "CNY"
                                         << "Com.F.";
        QTest::newRow("right-to-left sign") << "AED"
                                            << "CNY" << QString::fromUtf8("د.إ");
        QTest::newRow("apostrophe") << "UZS"
                                    << "CNY"
                                    << "so'm";
        QTest::newRow("last entry") << "ZWL"
                                    << "CNY"
                                    << "Z$";
        // The lookup is case-sensitive, and a code that is not found gives the generic sign ¤.
        QTest::newRow("lower case is not looked up") << "usd"
                                                     << "CNY" << QString::fromUtf8("¤");
        QTest::newRow("unknown code") << "XYZ"
                                      << "CNY" << QString::fromUtf8("¤");
        // An empty code is replaced by the base currency before the lookup. If the base is unknown
        // too, the result is again ¤.
        QTest::newRow("empty code: base currency") << ""
                                                   << "EUR" << QString::fromUtf8("€");
        QTest::newRow("empty code, unknown base") << ""
                                                  << "ABC" << QString::fromUtf8("¤");
    }
    void currencySign()
    {
        QFETCH(QString, code);
        QFETCH(QString, base);
        QFETCH(QString, sign);
        // Multi-currency stays off in all rows, so the sign for an empty code does not depend on
        // that switch.
        setSwitches(base, 0);
        QCOMPARE(CurrencyHelper::getCurrencySign(code), sign);
    }

    // With the switch off, an asset shows a sign only if its code is present and differs from the
    // base. With it on, the sign is shown even for the base currency, and a missing code counts as
    // the base.
    void assetSign_data()
    {
        QTest::addColumn<int>("multiCurrency");
        QTest::addColumn<QString>("base");
        QTest::addColumn<std::optional<QString>>("currency");
        QTest::addColumn<QString>("sign");
        QTest::newRow("off, asset in base") << 0 << "CNY" << std::optional<QString>("CNY") << "";
        QTest::newRow("off, asset without currency") << 0 << "CNY" << std::optional<QString>() << "";
        QTest::newRow("off, asset in another currency") << 0 << "CNY" << std::optional<QString>("USD") << "$";
        // An empty code is present and not equal to CNY, so it passes as a foreign currency and
        // then resolves to the base sign.
        QTest::newRow("off, empty code: base sign")
            << 0 << "CNY" << std::optional<QString>("") << QString::fromUtf8("¥");
        QTest::newRow("on, asset without currency") << 1 << "HKD" << std::optional<QString>() << "HK$";
        QTest::newRow("on, asset in base")
            << 1 << "CNY" << std::optional<QString>("CNY") << QString::fromUtf8("¥");
    }
    void assetSign()
    {
        QFETCH(int, multiCurrency);
        QFETCH(QString, base);
        QFETCH(std::optional<QString>, currency);
        QFETCH(QString, sign);
        setSwitches(base, multiCurrency);
        const FakeAsset asset{currency, 1234.5};
        QCOMPARE(CurrencyHelper::getAssetSign(&asset), sign);
        // A null asset gives an empty sign. The type is spelled out because it cannot be deduced
        // from nullptr.
        QCOMPARE(CurrencyHelper::getAssetSign<FakeAsset>(nullptr), QString());
        QVERIFY(CurrencyHelper::getAssetMoneyFormat(asset).startsWith(sign));
        // Only the tail of 1234.50 is compared, so the test does not depend on a thousands
        // separator.
        QVERIFY(CurrencyHelper::getAssetMoneyFormat(asset).endsWith(QStringLiteral("34.50")));
    }

    void baseAndCommonSign()
    {
        setSwitches("CNY", 0);
        QCOMPARE(CurrencyHelper::getBaseCurrencySign(), QString());
        // The argument is what comes back while multi-currency is off; without one the result is
        // empty.
        QCOMPARE(CurrencyHelper::getBaseCurrencySign(QString::fromUtf8("¥")), QString::fromUtf8("¥"));
        QCOMPARE(CurrencyHelper::getCommonCurrencySign(), QString());

        setSwitches("HKD", 1);
        QCOMPARE(CurrencyHelper::getBaseCurrencySign(), "HK$");
        QCOMPARE(CurrencyHelper::getCommonCurrencySign(), "HK$");

        // Saving the base currency resets the cached sign.
        UserApiConfigs::updateBaseCurrency("EUR");
        // Without the reset this would still be HK$, cached by the call above.
        QCOMPARE(CurrencyHelper::getCommonCurrencySign(), QString::fromUtf8("€"));
    }

    void cachedSignStaysWithoutReset()
    {
        setSwitches("CNY", 1);
        QCOMPARE(CurrencyHelper::getCommonCurrencySign(), QString::fromUtf8("¥"));
        // With the hook disabled, saving EUR does not reach the cache. The old ¥ stays until
        // resetBaseCurrency is called directly.
        CoreHooks::resetBaseCurrency = [] {};
        setSwitches("EUR", 1);
        QCOMPARE(CurrencyHelper::getCommonCurrencySign(), QString::fromUtf8("¥"));
        CurrencyHelper::resetBaseCurrency();
        QCOMPARE(CurrencyHelper::getCommonCurrencySign(), QString::fromUtf8("€"));
    }

    // The result is a currency code, not a sign: ss from the bill's curr object if it has a value,
    // otherwise the base currency.
    void billCurrencySymbol_data()
    {
        QTest::addColumn<QString>("extraJson");
        QTest::addColumn<QString>("code");
        QTest::newRow("no extra") << ""
                                  << "GBP";
        QTest::newRow("extra without currency amounts") << R"({"flag":1})"
                                                        << "GBP";
        QTest::newRow("source code") << R"({"curr":{"ss":"USD","sv":2}})"
                                     << "USD";
        QTest::newRow("null source code") << R"({"curr":{"ss":null,"sv":2}})"
                                          << "GBP";
    }
    void billCurrencySymbol()
    {
        QFETCH(QString, extraJson);
        QFETCH(QString, code);
        // The base GBP differs from the source code USD, so each row shows which of the two was
        // used.
        setSwitches("GBP", 1);
        Bill bill;
        if (!extraJson.isEmpty()) {
            const ReadResult<BillExtra> extra =
                BillExtra::fromJson(QJsonDocument::fromJson(extraJson.toUtf8()).object());
            // The parse result must be checked before it is dereferenced below.
            QVERIFY2(extra.hasValue(), qPrintable(extra.error()));
            bill.extra = *extra;
        }
        QCOMPARE(CurrencyHelper::getBillCurrencySymbol(bill), code);
    }
};

ZV_TEST_MAIN(TestCurrencyHelper)
#include "tst_currency_helper.moc"
