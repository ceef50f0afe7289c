#include "core/fixed_point.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace zv {

namespace {

using u128 = unsigned __int128;

/// A finite, non-negative double split as exactly mantissa * 2^exponent.
struct Binary
{
    std::uint64_t mantissa;
    int exponent;
};

Binary split(double ax)
{
    int exp = 0;
    const double frac = std::frexp(ax, &exp); // ax = frac * 2^exp, 0.5 <= frac < 1
    // Scaling by 2^53 keeps every significant bit, also for subnormals.
    return {static_cast<std::uint64_t>(std::ldexp(frac, 53)), exp - 53};
}

u128 pow10(int n)
{
    u128 r = 1;
    for (int i = 0; i < n; ++i)
        r *= 10;
    return r;
}

std::string toDigits(u128 v)
{
    if (v == 0)
        return "0";
    std::string s;
    while (v != 0) {
        s.push_back(static_cast<char>('0' + static_cast<int>(v % 10)));
        v /= 10;
    }
    std::reverse(s.begin(), s.end());
    return s;
}

/// Decimal digits of mantissa * 2^exponent for exponent >= 0 (an integer that
/// may be far beyond 128 bits), by repeated doubling in base 10^9.
std::string bigIntegerDigits(std::uint64_t mantissa, int exponent)
{
    constexpr std::uint32_t kBase = 1000000000;
    std::vector<std::uint32_t> limbs; // least significant first
    while (mantissa != 0) {
        limbs.push_back(static_cast<std::uint32_t>(mantissa % kBase));
        mantissa /= kBase;
    }
    for (int i = 0; i < exponent; ++i) {
        std::uint32_t carry = 0;
        for (auto& limb : limbs) {
            const std::uint64_t v = std::uint64_t(limb) * 2 + carry;
            limb = static_cast<std::uint32_t>(v % kBase);
            carry = static_cast<std::uint32_t>(v / kBase);
        }
        if (carry != 0)
            limbs.push_back(carry);
    }
    if (limbs.empty())
        return "0";
    std::string s = std::to_string(limbs.back());
    for (auto it = limbs.rbegin() + 1; it != limbs.rend(); ++it) {
        const std::string part = std::to_string(*it);
        s.append(9 - part.size(), '0');
        s.append(part);
    }
    return s;
}

/// |x| * 10^places rounded to an integer, ties away from zero, for a finite
/// |x| with a negative binary exponent (so |x| < 2^53).
u128 scaledRounded(const Binary& b, int places)
{
    const int shift = -b.exponent;
    // mantissa < 2^53 and 10^places < 2^67, so the product fits in 120 bits.
    const u128 scaled = u128(b.mantissa) * pow10(places);
    if (shift >= 128)
        return 0; // scaled / 2^shift < 2^-8: rounds to zero
    u128 q = scaled >> shift;
    const u128 rest = scaled & ((u128(1) << shift) - 1);
    if (rest >= (u128(1) << (shift - 1)))
        ++q;
    return q;
}

std::string withPoint(std::string digits, int places)
{
    if (places == 0)
        return digits;
    if (int(digits.size()) <= places)
        digits.insert(0, std::size_t(places + 1 - int(digits.size())), '0');
    digits.insert(digits.size() - std::size_t(places), 1, '.');
    return digits;
}

} // namespace

QString FixedPoint::toFixed(double x, int places)
{
    places = std::clamp(places, 0, kMaxPlaces);
    if (std::isnan(x))
        return QStringLiteral("nan");
    if (std::isinf(x))
        return x < 0 ? QStringLiteral("-inf") : QStringLiteral("inf");

    const double ax = std::fabs(x);
    std::string text;
    bool zero = false;
    if (ax == 0) {
        text = withPoint("0", places);
        zero = true;
    } else {
        const Binary b = split(ax);
        if (b.exponent >= 0) {
            // A whole number: nothing to round.
            text = bigIntegerDigits(b.mantissa, b.exponent);
            if (places > 0)
                text += '.' + std::string(std::size_t(places), '0');
        } else {
            const u128 q = scaledRounded(b, places);
            zero = q == 0;
            text = withPoint(toDigits(q), places);
        }
    }
    if (x < 0 && !zero)
        text.insert(0, 1, '-');
    return QString::fromLatin1(text.data(), qsizetype(text.size()));
}

double FixedPoint::roundTo(double x, int places)
{
    places = std::clamp(places, 0, kMaxPlaces);
    if (!std::isfinite(x))
        return x;
    const double ax = std::fabs(x);
    if (ax >= 1e21)
        return x;
    if (ax == 0)
        return 0.0;
    const Binary b = split(ax);
    if (b.exponent >= 0)
        return x; // already whole

    const u128 q = scaledRounded(b, places);
    if (q == 0)
        return 0.0;
    double r = 0;
    if (q <= (u128(1) << 53) && places <= 19) {
        // Both operands are exact doubles, so the one IEEE division is the
        // correctly rounded value of the decimal q / 10^places.
        r = double(std::uint64_t(q)) / double(std::uint64_t(pow10(places)));
    } else {
        const std::string text = toDigits(q) + 'e' + std::to_string(-places);
        std::from_chars(text.data(), text.data() + text.size(), r);
    }
    return x < 0 ? -r : r;
}

} // namespace zv
