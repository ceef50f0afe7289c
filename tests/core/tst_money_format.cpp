/*
 * Checks how amounts become text and how typed text becomes a number again. formatMoney adds the
 * sign, the currency and the user's grouping switch, while ZVMoneyFormatter holds the decimal and
 * group separators that formatting and parsing share. Separators and switch outlast a single test,
 * so init sets both back each time. One store, opened in initTestCase, serves the whole class.
 */
#include "core/format_money.h"
#include "core/kv.h"
#include "core/user_api_configs.h"
#include "core/zv_money_formatter.h"
#include "support/test_main.h"

#include <limits>

using namespace zv;

class TestMoneyFormat : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Runs once, ahead of the first init, so the store is already open when init saves the switch.
    void initTestCase() { KV::initAt(zv::test::TestEnvironment::newFolder("money_format")); }

    void init()
    {
        // Clearing comes first because initFromNative leaves separators alone that are already
        // set. Without it the comma and blank from startupSymbols would reach later tests.
        ZVMoneyFormatter::setSeparators(std::nullopt, std::nullopt);
        ZVMoneyFormatter::initFromNative();
        UserApiConfigs::_save(QStringLiteral("thousands"), 0);
    }

    void startupSymbols()
    {
        // The expected value is wrapped in an optional because QCOMPARE needs both sides to have
        // the same type.
        QCOMPARE(ZVMoneyFormatter::decimalSep(), std::optional<QString>(QStringLiteral(".")));
        QCOMPARE(ZVMoneyFormatter::groupSep(), std::optional<QString>(QStringLiteral(",")));
        // Already set: start-up leaves them alone.
        ZVMoneyFormatter::setSeparators(QStringLiteral(","), QStringLiteral(" "));
        ZVMoneyFormatter::initFromNative();
        QCOMPARE(ZVMoneyFormatter::decimalSep(), std::optional<QString>(QStringLiteral(",")));
        // The hint is built with the current decimal separator, so it changes along with it.
        QCOMPARE(ZVMoneyFormatter::getEmptyMoneyHint(), QStringLiteral("0,00"));
    }

    void formatMoneyTable_data()
    {
        QTest::addColumn<std::optional<double>>("value");
        QTest::addColumn<int>("billType");
        QTest::addColumn<QString>("sign");
        QTest::addColumn<int>("decimals");
        QTest::addColumn<bool>("keepInt");
        QTest::addColumn<std::optional<bool>>("thousands");
        QTest::addColumn<QString>("expected");

        using O = std::optional<double>;
        using T = std::optional<bool>;
        // The sign stands before the currency. Types 0 and 10 give a minus, 1 and 11 a plus, 2
        // gives none, and with -1 only the value's own sign shows. An empty thousands option
        // leaves grouping to the user's switch, which init has turned off.
        QTest::newRow("spending with currency") << O(12.5) << 0 << "¥" << 2 << false << T() << "-¥12.50";
        // The minus of the value wins over the plus of the type.
        QTest::newRow("negative income") << O(-3) << 1 << "" << 2 << false << T() << "-3.00";
        QTest::newRow("income sign") << O(3) << 11 << "$" << 2 << false << T() << "+$3.00";
        QTest::newRow("debt spending sign") << O(3) << 10 << "" << 2 << false << T() << "-3.00";
        QTest::newRow("transfer has no sign") << O(3) << 2 << "" << 2 << false << T() << "3.00";
        QTest::newRow("thousands on")
            << O(1234567.891) << -1 << "" << 2 << false << T(true) << "1,234,567.89";
        QTest::newRow("thousands off")
            << O(1234567.891) << -1 << "" << 2 << false << T(false) << "1234567.89";
        QTest::newRow("negative grouped") << O(-1234.5) << -1 << "" << 2 << false << T(true) << "-1,234.50";
        QTest::newRow("three digits not grouped") << O(999) << -1 << "" << 2 << false << T(true) << "999.00";
        // 0.125 is exact in binary and so a real tie; rounding to even would give 0.12. The number
        // 1.005 in the next row is stored slightly below the tie and goes down to 1.00.
        QTest::newRow("exact tie away from zero") << O(0.125) << -1 << "" << 2 << false << T() << "0.13";
        QTest::newRow("stored below tie") << O(1.005) << -1 << "" << 2 << false << T() << "1.00";
        // keepInt drops the decimals only when there is no fraction: 8 gives "8", but 8.5 keeps
        // both places as "8.50".
        QTest::newRow("keepInt whole") << O(8) << -1 << "" << 2 << true << T() << "8";
        QTest::newRow("keepInt fraction") << O(8.5) << -1 << "" << 2 << true << T() << "8.50";
        QTest::newRow("one decimal") << O(12.345) << -1 << "" << 1 << false << T() << "12.3";
        // Another exact tie: away from zero gives 3, where rounding to even would give 2.
        QTest::newRow("no decimals") << O(2.5) << -1 << "" << 0 << false << T() << "3";
        QTest::newRow("missing value") << O() << -1 << "" << 2 << false << T() << "0.00";
        // The sign is chosen after rounding. The value becomes 0.00 and loses its minus, so type 1
        // adds its plus.
        QTest::newRow("noise below a cent is not negative")
            << O(-1e-17) << 1 << "" << 2 << false << T() << "+0.00";
        // Infinity has no digits to round or group, so it comes out as a word without decimals.
        QTest::newRow("infinity") << O(-std::numeric_limits<double>::infinity()) << -1 << "" << 2 << false
                                  << T() << "-inf";
    }

    void formatMoneyTable()
    {
        QFETCH(std::optional<double>, value);
        QFETCH(int, billType);
        QFETCH(QString, sign);
        QFETCH(int, decimals);
        QFETCH(bool, keepInt);
        QFETCH(std::optional<bool>, thousands);
        QFETCH(QString, expected);
        // Designated initializers have to follow the order in which the members are declared.
        QCOMPARE(formatMoney(value, {.billType = billType,
                                     .currencySign = sign,
                                     .decimals = decimals,
                                     .keepInt = keepInt,
                                     .withThousands = thousands}),
                 expected);
    }

    void thousandsFollowUserSwitch()
    {
        QCOMPARE(formatMoney(1234.5), QStringLiteral("1234.50"));
        // Saved between two equal calls: the second one groups, so the switch is read at each call
        // and not kept from the first.
        UserApiConfigs::_save(QStringLiteral("thousands"), 1);
        QCOMPARE(formatMoney(1234.5), QStringLiteral("1,234.50"));
    }

    void otherSymbols()
    {
        ZVMoneyFormatter::setSeparators(QStringLiteral(","), QStringLiteral("."));
        // The last argument turns grouping on or off here, without regard to the user's switch.
        QCOMPARE(ZVMoneyFormatter::format(1234567.891, false, true), QStringLiteral("1.234.567,89"));
        QCOMPARE(ZVMoneyFormatter::format(1234567.891, false, false), QStringLiteral("1234567,89"));
        // Parsing uses the same separators: the point is dropped as a group mark and the comma
        // becomes the decimal point, which gives 1234.5.
        QCOMPARE(ZVMoneyFormatter::string2Double(QStringLiteral("1.234,5")), 1234.5);
    }

    void string2Double_data()
    {
        QTest::addColumn<std::optional<QString>>("text");
        QTest::addColumn<double>("defValue");
        QTest::addColumn<double>("expected");
        using S = std::optional<QString>;
        // Empty or missing text is zero whatever the default, while text that is no number gives
        // the default. The default of 7 equals no parsed value in the table, so a row shows which
        // way was taken.
        QTest::newRow("empty ignores default") << S("") << 7.0 << 0.0;
        QTest::newRow("missing ignores default") << S() << 7.0 << 0.0;
        QTest::newRow("not a number") << S("abc") << 7.0 << 7.0;
        QTest::newRow("grouped") << S("1,234.5") << 0.0 << 1234.5;
        QTest::newRow("spaces around") << S("  12  ") << 0.0 << 12.0;
        QTest::newRow("signed") << S("-3.5") << 0.0 << -3.5;
        QTest::newRow("leading point") << S(".5") << 0.0 << 0.5;
        QTest::newRow("trailing point") << S("5.") << 0.0 << 5.0;
        QTest::newRow("exponent") << S("1e3") << 0.0 << 1000.0;
        QTest::newRow("two points") << S("1.2.3") << 7.0 << 7.0;
        QTest::newRow("only a sign") << S("-") << 7.0 << 7.0;
        // Number parsers often accept these words, as well as hexadecimal. Here they count as no
        // number, so an amount never becomes infinite or NaN through such a word.
        QTest::newRow("infinity word") << S("Infinity") << 7.0 << 7.0;
        QTest::newRow("nan word") << S("NaN") << 7.0 << 7.0;
        // The largest double is about 1.8e308, so this does not fit and gives the default, not
        // infinity.
        QTest::newRow("overflow") << S("1e400") << 7.0 << 7.0;
        QTest::newRow("hexadecimal") << S("0x10") << 7.0 << 7.0;
    }

    void string2Double()
    {
        QFETCH(std::optional<QString>, text);
        QFETCH(double, defValue);
        QFETCH(double, expected);
        QCOMPARE(ZVMoneyFormatter::string2Double(text, defValue), expected);
    }

    void hintAndLimits()
    {
        QCOMPARE(ZVMoneyFormatter::getEmptyMoneyHint(), QStringLiteral("0.00"));
        // Without arguments the limits are 2 decimals and 12 characters. The second call replaces
        // both, with the decimals first.
        const MoneyInputLimits def = ZVMoneyFormatter::getInputFormatterForMoney();
        QCOMPARE(def.decimals, 2);
        QCOMPARE(def.maxLength, 12);
        const MoneyInputLimits rate = ZVMoneyFormatter::getInputFormatterForMoney(4, 8);
        QCOMPARE(rate.decimals, 4);
        QCOMPARE(rate.maxLength, 8);
    }

    void localCode_data()
    {
        QTest::addColumn<QLocale>("platform");
        QTest::addColumn<std::optional<QString>>("expected");
        using S = std::optional<QString>;
        QTest::newRow("language and country")
            << QLocale(QLocale::English, QLocale::UnitedStates) << S("en_US");
        QTest::newRow("chinese mainland") << QLocale(QLocale::Chinese, QLocale::China) << S("zh_CN");
        QTest::newRow("swiss german") << QLocale(QLocale::German, QLocale::Switzerland) << S("de_CH");
        // The C locale names no language or country, so there is no code at all, which differs
        // from an empty one.
        QTest::newRow("C locale") << QLocale::c() << S();
    }

    void localCode()
    {
        QFETCH(QLocale, platform);
        QFETCH(std::optional<QString>, expected);
        QCOMPARE(ZVMoneyFormatter::getLocalCode(platform), expected);
    }

    void debugLine()
    {
        // The separators come from init, and the locale is passed in, so the line does not depend
        // on the machine's settings.
        QCOMPARE(ZVMoneyFormatter::debugInfo(QLocale(QLocale::English, QLocale::UnitedStates)),
                 QStringLiteral("DECIMAL_SEP=. GROUP_SEP=, code=en_US lang=en country=US"));
    }
};

ZV_TEST_MAIN(TestMoneyFormat)
#include "tst_money_format.moc"
