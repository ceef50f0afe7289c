/*
 * Pins the rounding of amounts held as doubles: add, sub, multiple and addM give 2 decimal places,
 * div gives 8, and FixedPoint prints text with a chosen number of places. Ties round away from
 * zero, and a tie is judged on the exact binary value of the double, not on its short decimal
 * form. Table rows hold worked cases with known answers; a seeded random run then sets Decimal
 * against a separate long-arithmetic reference. Numeric results are mostly compared as 17-digit
 * text, so a wrong last bit or a stray minus zero is a failure.
 */
#include "core/decimal.h"
#include "core/fixed_point.h"
#include "support/test_main.h"

#include <QRandomGenerator>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <string>
#include <vector>

using namespace zv;

namespace {

/// Shows every bit that matters: 17 significant digits tell any two doubles
/// apart, and "-0" differs from "0" (QCOMPARE on doubles would be fuzzy).
QString exact(double v)
{
    return QString::number(v, 'g', 17);
}

/// Reference rounding, built independently of FixedPoint: the double's exact
/// decimal expansion m * 5^k / 10^k in base-10^9 long arithmetic, cut after
/// `places` digits and rounded up in magnitude when the first dropped digit is
/// 5 or more (the expansion is exact, so that is "half or more"), then parsed
/// back with strtod.
double referenceRound(double x, int places)
{
    // From 1e21 up, neighbouring doubles are at least 131072 apart, so there are no decimals to
    // round. NaN and the infinities have no decimal expansion at all.
    if (!std::isfinite(x) || std::fabs(x) >= 1e21)
        return x;
    int exp = 0;
    // frexp gives a fraction in [0.5, 1), and 2^53 times that is a whole number without loss, so
    // |x| = m * 2^e. For 0.125 the fraction is 0.5 and exp is -2, which makes m = 2^52 and e =
    // -55.
    const double frac = std::frexp(std::fabs(x), &exp);
    std::uint64_t m = static_cast<std::uint64_t>(std::ldexp(frac, 53));
    int e = exp - 53;
    // Minus zero also ends here and comes back as plus zero.
    if (m == 0)
        return 0.0;
    // Dropping trailing zero bits gives the smallest k and so the shortest expansion: 0.125 ends
    // as m = 1 and e = -3.
    while ((m & 1) == 0 && e < 0) {
        m >>= 1;
        ++e;
    }
    // No fractional bits are left, so x is already whole.
    if (e >= 0)
        return x;
    // m / 2^k equals m * 5^k / 10^k, so the digits of m * 5^k, with the point k places from the
    // right, are the exact value. For 0.125 that is 5^3 = 125 with k = 3, hence 0.125.
    const int k = -e;

    std::vector<std::uint32_t> limbs; // base 10^9, least significant first
    for (std::uint64_t v = m; v != 0; v /= 1000000000)
        limbs.push_back(static_cast<std::uint32_t>(v % 1000000000));
    for (int i = 0; i < k; ++i) {
        std::uint64_t carry = 0;
        for (auto& limb : limbs) {
            // The product can reach 999999999 * 5 + 4, which is more than 32 bits hold, so it is
            // taken in 64. The carry stays at 4 or less, so one new limb per round is enough.
            const std::uint64_t v = std::uint64_t(limb) * 5 + carry;
            limb = static_cast<std::uint32_t>(v % 1000000000);
            carry = v / 1000000000;
        }
        if (carry)
            limbs.push_back(static_cast<std::uint32_t>(carry));
    }
    // The top limb is printed bare and the lower ones are padded to nine digits. Without the
    // padding, limbs 1 and 5 would read as 15 instead of 1000000005.
    std::string digits = std::to_string(limbs.back());
    for (int i = int(limbs.size()) - 2; i >= 0; --i) {
        const std::string part = std::to_string(limbs[std::size_t(i)]);
        digits += std::string(9 - part.size(), '0') + part;
    }
    // Keeps at least one digit in front of the point: 0.0625 gives 625 with k = 4, is padded to
    // 00625 and splits into 0 and 0625.
    if (int(digits.size()) <= k)
        digits.insert(0, std::size_t(k + 1 - int(digits.size())), '0');
    std::string intPart = digits.substr(0, digits.size() - std::size_t(k));
    std::string fracPart = digits.substr(digits.size() - std::size_t(k));
    // Decided before the resize below, which drops the digit looked at here. A fraction no longer
    // than `places` is already exact and is only padded with zeros.
    const bool roundUp = int(fracPart.size()) > places && fracPart[std::size_t(places)] >= '5';
    fracPart.resize(std::size_t(places), '0');
    std::string kept = intPart + fracPart;
    if (roundUp) {
        // Adds one to the last kept digit and carries through nines. For 9.999 at 2 places the
        // kept digits 999 turn into 000, the index runs off the front, and the inserted 1 makes
        // 1000, read as 10.00.
        int i = int(kept.size()) - 1;
        while (i >= 0 && kept[std::size_t(i)] == '9')
            kept[std::size_t(i--)] = '0';
        if (i < 0)
            kept.insert(0, 1, '1');
        else
            ++kept[std::size_t(i)];
    }
    const std::string text = (x < 0 ? "-" : "") + kept.substr(0, kept.size() - std::size_t(places)) + "." +
                             kept.substr(kept.size() - std::size_t(places));
    const double r = std::strtod(text.c_str(), nullptr);
    // -0.001 becomes the text -0.00, which strtod reads as minus zero. The comparison is true for
    // both zeros, so plus zero is returned for either.
    return r == 0 ? 0.0 : r;
}

} // namespace

class TestDecimal : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void operations_data()
    {
        QTest::addColumn<QString>("op");
        QTest::addColumn<double>("a");
        QTest::addColumn<double>("b");
        QTest::addColumn<double>("expected");

        // The sum is the double 1.00499999999999989..., so its third decimal is a 4 and is cut.
        QTest::newRow("0.005 is below a half in binary") << "add" << 1.0 << 0.005 << 1.0;
        // 0.125 is a power of two and therefore stored exactly, which makes this a true tie.
        // Rounding half to even would give 0.12 here.
        QTest::newRow("exact tie rounds away from zero") << "add" << 0.125 << 0.0 << 0.13;
        QTest::newRow("negative exact tie") << "add" << -0.125 << 0.0 << -0.13;
        QTest::newRow("0.1 + 0.2 is 0.3") << "add" << 0.1 << 0.2 << 0.3;
        QTest::newRow("2.675 is stored below the tie") << "add" << 2.675 << 0.0 << 2.67;
        QTest::newRow("1.375 is an exact tie") << "add" << 1.0 << 0.375 << 1.38;
        QTest::newRow("integers give a double zero") << "sub" << 1.0 << 1.0 << 0.0;
        // -0.001 rounds to nothing, and the sign has to go with it: exact() would show a minus
        // zero as "-0".
        QTest::newRow("tiny negative gives plus zero") << "sub" << 0.0 << 0.001 << 0.0;
        QTest::newRow("sub noise removed") << "sub" << 0.3 << 0.1 << 0.2;
        QTest::newRow("multiple 19.99 x 3") << "multiple" << 19.99 << 3.0 << 59.97;
        QTest::newRow("multiple rate") << "multiple" << 100.0 << 0.0655 << 6.55;
        // Division keeps 8 places where the other operations keep 2.
        QTest::newRow("div 1/3") << "div" << 1.0 << 3.0 << 0.33333333;
        QTest::newRow("div 2/3") << "div" << 2.0 << 3.0 << 0.66666667;
        QTest::newRow("div -2/3") << "div" << -2.0 << 3.0 << -0.66666667;
        QTest::newRow("div by zero") << "div" << 1.0 << 0.0 << std::numeric_limits<double>::infinity();
        QTest::newRow("div negative by zero")
            << "div" << -1.0 << 0.0 << -std::numeric_limits<double>::infinity();
        // 0.3 is far below the spacing of doubles at this size, so the expected sum is 1e21
        // itself.
        QTest::newRow("1e21 and more unrounded") << "add" << 1e21 << 0.3 << 1e21 + 0.3;
        // The largest double below 1e21, exactly 131072 less than it. It has no decimals and must
        // come out unchanged.
        QTest::newRow("just below 1e21 is whole")
            << "add" << 999999999999999868928.0 << 0.0 << 999999999999999868928.0;
        QTest::newRow("large amount keeps cents") << "add" << 12345678901.23 << 0.0 << 12345678901.23;
        QTest::newRow("infinity passes") << "add" << std::numeric_limits<double>::infinity() << 1.0
                                         << std::numeric_limits<double>::infinity();
        QTest::newRow("subnormal rounds to zero")
            << "add" << std::numeric_limits<double>::denorm_min() << 0.0 << 0.0;
    }

    void operations()
    {
        QFETCH(QString, op);
        QFETCH(double, a);
        QFETCH(double, b);
        QFETCH(double, expected);
        double got = 0;
        if (op == "add")
            got = Decimal::add(a, b);
        else if (op == "sub")
            got = Decimal::sub(a, b);
        else if (op == "multiple")
            got = Decimal::multiple(a, b);
        else
            got = Decimal::div(a, b);
        QCOMPARE(exact(got), exact(expected));
    }

    void notANumberPasses()
    {
        // NaN is unequal even to itself, so isnan is the check that fits.
        QVERIFY(std::isnan(Decimal::div(0.0, 0.0)));
        QVERIFY(std::isnan(Decimal::add(std::nan(""), 1.0)));
    }

    void addM_data()
    {
        QTest::addColumn<QList<double>>("values");
        QTest::addColumn<double>("expected");
        QTest::newRow("empty") << QList<double>{} << 0.0;
        // Plain addition gives 0.6000000000000001; the rounding removes the noise.
        QTest::newRow("rounded once") << QList<double>{0.1, 0.2, 0.3} << 0.6;
        // Rounding the items first would give 0.00 + 0.00. The raw sum 0.008 rounds to 0.01, so
        // the list has to be added up before rounding.
        QTest::newRow("halves only at the end") << QList<double>{0.004, 0.004} << 0.01;
        QTest::newRow("mixed signs") << QList<double>{100.0, -33.33, -33.33, -33.34} << 0.0;
    }

    void addM()
    {
        QFETCH(QList<double>, values);
        QFETCH(double, expected);
        QCOMPARE(exact(Decimal::addM(values)), exact(expected));
    }

    void fixedText_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<int>("places");
        QTest::addColumn<QString>("expected");
        QTest::newRow("tie up") << 0.125 << 2 << "0.13";
        QTest::newRow("negative tie") << -0.125 << 2 << "-0.13";
        QTest::newRow("below tie") << 1.005 << 2 << "1.00";
        // With zero places the text has no decimal point either, and the tie 2.5 still goes away
        // from zero.
        QTest::newRow("no decimals") << 2.5 << 0 << "3";
        QTest::newRow("small value padded") << 0.0625 << 4 << "0.0625";
        // The sign is dropped once the printed digits are all zero.
        QTest::newRow("negative rounding to zero") << -0.001 << 2 << "0.00";
        QTest::newRow("negative zero") << -0.0 << 2 << "0.00";
        // These are the exact digits of the double nearest to 1e30. Text output spells out whole
        // numbers in full, even above 1e21.
        QTest::newRow("huge whole number") << 1e30 << 2 << "1000000000000000019884624838656.00";
        QTest::newRow("carry into integer") << 9.999 << 2 << "10.00";
        QTest::newRow("not a number") << std::nan("") << 2 << "nan";
        QTest::newRow("minus infinity") << -std::numeric_limits<double>::infinity() << 2 << "-inf";
    }

    void fixedText()
    {
        QFETCH(double, value);
        QFETCH(int, places);
        QFETCH(QString, expected);
        QCOMPARE(FixedPoint::toFixed(value, places), expected);
    }

    /// 100,000 random amounts of the kinds the application meets (cents,
    /// exact ties, sums, products, quotients, arbitrary doubles) against the
    /// long-arithmetic reference: not one result may differ.
    void differentialAgainstExactReference()
    {
        // A fixed seed repeats the same inputs on each run, so a reported failure can be
        // reproduced.
        QRandomGenerator rng(20261214);
        // The upper bound is exclusive: amounts run from -1000000000.00 to 999999999.99.
        auto cents = [&] { return double(rng.bounded(-100000000000LL, 100000000000LL)) / 100.0; };
        int differences = 0;
        QStringList firstFailures;
        // Counts every mismatch but keeps the text of the first ten only, so a broad failure stays
        // readable. The expected value rounds the same double sum, product or quotient, so only
        // the rounding step is under test.
        auto check = [&](const char* what, double a, double b, double got, double expected) {
            if (exact(got) == exact(expected))
                return;
            ++differences;
            if (firstFailures.size() < 10)
                firstFailures << QStringLiteral("%1(%2, %3) = %4, expected %5")
                                     .arg(QLatin1String(what), exact(a), exact(b), exact(got),
                                          exact(expected));
        };
        for (int i = 0; i < 100000; ++i) {
            switch (i % 6) {
            case 0: { // sums of cents
                const double a = cents(), b = cents();
                check("add", a, b, Decimal::add(a, b), referenceRound(a + b, 2));
                break;
            }
            case 1: { // differences of cents
                const double a = cents(), b = cents();
                check("sub", a, b, Decimal::sub(a, b), referenceRound(a - b, 2));
                break;
            }
            case 2: { // thousandths: many exact or near ties
                // A last digit of 5 lands on or beside a tie. Values ending in .125, .375, .625 or
                // .875 are exact ties; other endings in 5 are stored slightly above or below.
                const double a = double(rng.bounded(-10000000000LL, 10000000000LL)) / 1000.0;
                check("add", a, 0.0, Decimal::add(a, 0.0), referenceRound(a, 2));
                break;
            }
            case 3: { // amount times a rate or a count
                const double a = cents();
                const double b = double(rng.bounded(0, 100000)) / 10000.0;
                check("multiple", a, b, Decimal::multiple(a, b), referenceRound(a * b, 2));
                break;
            }
            case 4: { // quotients, 8 places
                const double a = cents();
                // Starts at 0.01, so the divisor is never zero.
                const double b = double(rng.bounded(1, 100000)) / 100.0;
                check("div", a, b, Decimal::div(a, b), referenceRound(a / b, 8));
                break;
            }
            default: { // arbitrary doubles from 1e-12 to 1e20
                const double mant = rng.generateDouble() * (rng.bounded(2) ? 1 : -1);
                // The exponent is at most 66, which keeps the magnitude under about 7.4e19 and
                // below the 1e21 limit where the reference stops rounding.
                const double a = std::ldexp(mant, int(rng.bounded(-40, 67)));
                check("add", a, 0.0, Decimal::add(a, 0.0), referenceRound(a, 2));
                check("div", a, 1.0, Decimal::div(a, 1.0), referenceRound(a, 8));
                break;
            }
            }
        }
        // Printed before the QCOMPARE, which leaves the function when it fails.
        if (differences != 0)
            qWarning().noquote() << firstFailures.join(QLatin1Char('\n'));
        QCOMPARE(differences, 0);
    }
};

ZV_TEST_MAIN(TestDecimal)
#include "tst_decimal.moc"
