/*
 * Checks how CurrencyValues carries one amount in source, target and base currency through the
 * life of a bill. Values are created from accounts or an existing bill, adjusted when the amount
 * or the source account changes, tested for whether a conversion is still needed, and finally
 * turned into the CurrencyExtra kept with the bill. The functions take pointers, and null is a
 * regular input for a missing account or missing values. The tests expect CNY as base currency on
 * an empty store.
 */
#include "core/kv.h"
#include "model/asset.h"
#include "model/bill.h"
#include "model/currency_values.h"
#include "support/test_environment.h"
#include "support/test_main.h"

#include <QTest>

using namespace zv;

namespace {

const QString kCny = QStringLiteral("CNY");
const QString kUsd = QStringLiteral("USD");
const QString kEur = QStringLiteral("EUR");

// An account without a currency counts as one in the base currency; fromTransferAndBill() expects
// CNY for it.
Asset account(std::optional<QString> currency)
{
    Asset a(QStringLiteral("u1"));
    a.assetId = 1;
    a.currency = std::move(currency);
    return a;
}

// The fee or coupon is not a parameter and keeps its default. Tests that expect one set
// srcFeeOrCoupon afterwards.
CurrencyValues values(std::optional<QString> src, double sv, std::optional<QString> target, double tv,
                      std::optional<QString> base, double bv)
{
    CurrencyValues v;
    v.srcSymbol = std::move(src);
    v.srcValue = sv;
    v.targetSymbol = std::move(target);
    v.targetValue = tv;
    v.baseSymbol = std::move(base);
    v.baseValue = bv;
    return v;
}

} // namespace

class TestCurrencyValues : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Starts each test function and data row with an empty store, so that no setting left by an
    // earlier one changes the base currency.
    void init() { KV::initAt(test::TestEnvironment::newFolder("curr")); }

    void feeOrCoupon_data();
    void feeOrCoupon();
    void fromTransferAndBill();
    void srcValueChange_data();
    void srcValueChange();
    void srcAssetChange();
    void needConvert_data();
    void needConvert();
    void currencyExtra();
};

void TestCurrencyValues::feeOrCoupon_data()
{
    QTest::addColumn<double>("fee");
    QTest::addColumn<double>("coupon");
    QTest::addColumn<double>("expected");
    // One signed field holds both: a fee is positive, a coupon negative. If both are given the fee
    // is taken alone, so 3 and 2 give 3 and not 1.
    QTest::newRow("coupon only") << 0.0 << 2.0 << -2.0;
    QTest::newRow("fee wins") << 3.0 << 2.0 << 3.0;
    QTest::newRow("neither") << 0.0 << 0.0 << 0.0;
}

void TestCurrencyValues::feeOrCoupon()
{
    QFETCH(double, fee);
    QFETCH(double, coupon);
    const Asset usd = account(kUsd);
    const CurrencyValues v = CurrencyValues::fromNonTransfer(kEur, &usd, 100, fee, coupon);
    QTEST(v.srcFeeOrCoupon, "expected");
    // The target code comes from the account and the base code from the settings, but their
    // amounts stay 0 until a conversion fills them in.
    CurrencyValues expected = values(kEur, 100, kUsd, 0, kCny, 0);
    // The fee was compared on its own above; copying it leaves this comparison to the other
    // fields.
    expected.srcFeeOrCoupon = v.srcFeeOrCoupon;
    QCOMPARE(v, expected);

    // Without an account the target falls back to the base currency.
    const CurrencyValues noAccount = CurrencyValues::fromNonTransfer(kEur, nullptr, 100, fee, coupon);
    QCOMPARE(noAccount.targetSymbol, std::optional<QString>(kCny));
}

void TestCurrencyValues::fromTransferAndBill()
{
    const CurrencyValues t = CurrencyValues::fromTransfer(account(kUsd), account(std::nullopt), 20, 1, 0);
    QCOMPARE(t.srcSymbol, std::optional<QString>(kUsd));
    QCOMPARE(t.targetSymbol, std::optional<QString>(kCny));
    QCOMPARE(t.srcFeeOrCoupon, 1.0);

    // A bill without extra data has no currency values, which is reported as an empty optional and
    // not as zeros.
    Bill bill;
    QCOMPARE(CurrencyValues::fromBill(bill), std::nullopt);
    BillExtra extra;
    // The sign is carried over from the bill unchanged, so a coupon stays negative.
    extra.transfee = -2;
    extra.curr = CurrencyExtra{kUsd, 10, kCny, 70, kCny, 70};
    bill.extra = extra;
    const std::optional<CurrencyValues> read = CurrencyValues::fromBill(bill);
    QVERIFY(read);
    CurrencyValues expected = values(kUsd, 10, kCny, 70, kCny, 70);
    expected.srcFeeOrCoupon = -2;
    QCOMPARE(*read, expected);
    QCOMPARE(CurrencyValues::copy(&*read), read);
    QCOMPARE(CurrencyValues::copy(nullptr), std::nullopt);
    QCOMPARE(CurrencyValues::toCurrencyExtra(nullptr), std::nullopt);
    QCOMPARE(*CurrencyValues::toCurrencyExtra(&*read), *extra.curr);
}

void TestCurrencyValues::srcValueChange_data()
{
    QTest::addColumn<CurrencyValues>("before");
    QTest::addColumn<double>("amount");
    QTest::addColumn<bool>("changed");
    QTest::addColumn<CurrencyValues>("after");
    // The factor is new over old source amount, 50 / 100, applied to both others: 700 becomes 350
    // and 90 becomes 45.
    QTest::newRow("rescales target and base")
        << values(kUsd, 100, kCny, 700, kEur, 90) << 50.0 << true << values(kUsd, 50, kCny, 350, kEur, 45);
    // The amount is stored although the result is false: the result tells whether conversions were
    // rescaled, not whether the values were touched.
    QTest::newRow("no codes stores the amount")
        << values(kUsd, 100, std::nullopt, 0, std::nullopt, 0) << 50.0 << false
        << values(kUsd, 50, std::nullopt, 0, std::nullopt, 0);
    QTest::newRow("zero amount") << values(kUsd, 100, kCny, 700, kEur, 90) << 0.0 << false
                                 << values(kUsd, 100, kCny, 700, kEur, 90);
    QTest::newRow("negative amount") << values(kUsd, 100, kCny, 700, kEur, 90) << -5.0 << false
                                     << values(kUsd, 100, kCny, 700, kEur, 90);
    // An old amount of 0 gives no factor to scale by. With codes set, the new amount is not stored
    // either, so the source stays 0.
    QTest::newRow("old source of 0 with codes")
        << values(kUsd, 0, kCny, 700, kEur, 90) << 50.0 << false << values(kUsd, 0, kCny, 700, kEur, 90);
}

void TestCurrencyValues::srcValueChange()
{
    QFETCH(CurrencyValues, before);
    QFETCH(double, amount);
    // Works on the fetched copy in place, so this call has to come before the comparison with
    // "after".
    QTEST(CurrencyValues::onSrcValueChange(&before, amount), "changed");
    QTEST(before, "after");
    QCOMPARE(CurrencyValues::onSrcValueChange(nullptr, 5), false);
}

void TestCurrencyValues::srcAssetChange()
{
    // The steps below share this object and build on each other: the base account is applied to
    // the untouched values, the null account to what that step left.
    CurrencyValues v = values(kUsd, 10, kCny, 70, kCny, 70);
    const Asset usd = account(kUsd);
    QCOMPARE(CurrencyValues::onSrcAssetChange(&usd, &v), false);
    QCOMPARE(v, values(kUsd, 10, kCny, 70, kCny, 70));

    const Asset base = account(std::nullopt);
    QCOMPARE(CurrencyValues::onSrcAssetChange(&base, &v), true);
    // The source keeps its amount of 10 and takes the new code. The target is cleared fully, but
    // of the base just the code is cleared: the old 70 stays, so a base amount means nothing
    // without its code.
    QCOMPARE(v, values(kCny, 10, std::nullopt, 0, std::nullopt, 70));

    QCOMPARE(CurrencyValues::onSrcAssetChange(nullptr, &v), true);
    QCOMPARE(v.srcSymbol, std::nullopt);
    QCOMPARE(CurrencyValues::onSrcAssetChange(&usd, nullptr), false);
}

void TestCurrencyValues::needConvert_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<std::optional<QString>>("from"); // "-" for no account
    QTest::addColumn<std::optional<QString>>("to");
    QTest::addColumn<std::optional<CurrencyValues>>("vals");
    QTest::addColumn<bool>("need");
    const std::optional<QString> none;
    // An empty optional already means an account in the base currency, so a missing account needs
    // a marker of its own, which needConvert() turns into a null pointer.
    const std::optional<QString> missing = QStringLiteral("-");
    const std::optional<CurrencyValues> noValues;
    QTest::newRow("spending all in base")
        << 0 << none << missing << std::optional(values(kCny, 10, kCny, 0, kCny, 0)) << false;
    QTest::newRow("spending on foreign account without values")
        << 0 << std::optional(kUsd) << missing << noValues << true;
    QTest::newRow("spending on base account without values") << 0 << none << missing << noValues << false;
    // The spent EUR differ from the account's USD, but the target holds 12 in the account's
    // currency, so the conversion is done. With 0 there, the next row asks for it.
    QTest::newRow("foreign source converted")
        << 0 << std::optional(kUsd) << missing << std::optional(values(kEur, 10, kUsd, 12, kCny, 0)) << false;
    QTest::newRow("foreign source not converted")
        << 0 << std::optional(kUsd) << missing << std::optional(values(kEur, 10, kUsd, 0, kCny, 0)) << true;
    // A target amount is not enough: neither EUR nor CNY is the account's currency, so the 12
    // belongs to some other account.
    QTest::newRow("source matches no account code")
        << 0 << std::optional(kUsd) << missing << std::optional(values(kEur, 10, kCny, 12, kCny, 0)) << true;
    QTest::newRow("no account, no values") << 1 << missing << missing << noValues << false;
    // Without an account the target is measured against the base currency: EUR is not CNY, so the
    // 5 does not help, while 70 in CNY does in the next row.
    QTest::newRow("no account, foreign target")
        << 1 << missing << missing << std::optional(values(kUsd, 10, kEur, 5, kCny, 0)) << true;
    QTest::newRow("no account, converted to base")
        << 1 << missing << missing << std::optional(values(kUsd, 10, kCny, 70, kCny, 0)) << false;
    // A transfer needs both accounts. One missing is enough to ask for a conversion, although
    // spending without any account or values does not.
    QTest::newRow("transfer missing account") << 2 << none << missing << noValues << true;
    QTest::newRow("transfer base to base without values") << 2 << none << none << noValues << false;
    QTest::newRow("transfer into foreign without values")
        << 3 << none << std::optional(kUsd) << noValues << true;
    // For a transfer the codes decide: USD to CNY matches both accounts, so nothing is needed even
    // with a target amount of 0. In the next row the source code EUR no longer fits the USD
    // account.
    QTest::newRow("transfer with matching codes")
        << 2 << std::optional(kUsd) << none << std::optional(values(kUsd, 10, kCny, 0, kCny, 0)) << false;
    QTest::newRow("transfer with stale codes")
        << 2 << std::optional(kUsd) << none << std::optional(values(kEur, 10, kCny, 0, kCny, 0)) << true;
}

void TestCurrencyValues::needConvert()
{
    QFETCH(int, type);
    QFETCH(std::optional<QString>, from);
    QFETCH(std::optional<QString>, to);
    QFETCH(std::optional<CurrencyValues>, vals);
    const Asset fromAccount = account(from);
    const Asset toAccount = account(to);
    // Comparing an optional with a text is false when the optional is empty, so a base currency
    // account keeps its pointer.
    const Asset* a = from == QStringLiteral("-") ? nullptr : &fromAccount;
    const Asset* b = to == QStringLiteral("-") ? nullptr : &toAccount;
    QTEST(CurrencyValues::needConvert(type, a, b, vals ? &*vals : nullptr), "need");
}

void TestCurrencyValues::currencyExtra()
{
    const Asset base = account(std::nullopt);
    const Asset usd = account(kUsd);
    // With source, target and base all in CNY there is nothing to store for spending, so each of
    // the three calls below returns an empty optional.
    const CurrencyValues inBase = values(kCny, 10, kCny, 0, kCny, 0);
    QCOMPARE(CurrencyValues::getCurrencyExtra(0, &base, &inBase, kCny), std::nullopt);
    QCOMPARE(CurrencyValues::getCurrencyExtra(0, nullptr, &inBase, kCny), std::nullopt);
    QCOMPARE(CurrencyValues::getCurrencyExtra(0, &base, nullptr, kCny), std::nullopt);

    const CurrencyValues foreign = values(kUsd, 10, kUsd, 10, kCny, 70);
    QCOMPARE(CurrencyValues::getCurrencyExtra(0, &usd, &foreign, kCny),
             std::optional(CurrencyExtra{kUsd, 10, kUsd, 10, kCny, 70}));

    // A transfer always stores its amounts; unfilled conversions are left out.
    const CurrencyValues transfer = values(kCny, 10, kUsd, 0, kCny, 0);
    // The source is stored even in the base currency. Target and base still have the amount 0, so
    // their codes are dropped as well and cannot pass for finished conversions.
    QCOMPARE(CurrencyValues::getCurrencyExtra(2, &base, &transfer, kCny),
             std::optional(CurrencyExtra{kCny, 10, std::nullopt, 0, std::nullopt, 0}));
}

ZV_TEST_MAIN(TestCurrencyValues)
#include "tst_currency_values.moc"
