#include "db/bill_extra_text_reader.h"

#include <QString>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <limits>
#include <string_view>
#include <system_error>
#include <vector>

namespace zv {

namespace {

/// A JSON value the reader takes: null, an integer that fits in 64 bits, a
/// floating-point number, a plain text or the start of an object.
struct Value
{
    enum Kind
    {
        Null,
        Integer,
        Real,
        Text,
        Object,
    };
    Kind kind = Null;
    qint64 integer = 0;
    double real = 0;
    std::string_view text;

    bool isNumber() const { return kind == Integer || kind == Real; }
    /// What QJsonValue::toDouble gives for the number.
    double number() const { return kind == Integer ? static_cast<double>(integer) : real; }
};

class Cursor
{
public:
    explicit Cursor(QByteArrayView text) : m_p(text.data()), m_end(text.data() + text.size()) {}

    void skipSpace()
    {
        while (m_p < m_end && (*m_p == ' ' || *m_p == '\t' || *m_p == '\n' || *m_p == '\r'))
            ++m_p;
    }
    bool take(char c)
    {
        skipSpace();
        if (m_p < m_end && *m_p == c) {
            ++m_p;
            return true;
        }
        return false;
    }
    bool atEnd()
    {
        skipSpace();
        return m_p == m_end;
    }

    /// A text of printable ASCII without escapes, after its opening quote.
    bool plainText(std::string_view& out)
    {
        const char* start = m_p;
        while (m_p < m_end && *m_p != '"') {
            const auto c = static_cast<unsigned char>(*m_p);
            if (c < 0x20 || c > 0x7e || c == '\\')
                return false;
            ++m_p;
        }
        if (m_p == m_end)
            return false;
        out = std::string_view(start, static_cast<size_t>(m_p - start));
        ++m_p;
        return true;
    }

    /// A key of the object: a quoted plain text, then the colon.
    bool key(std::string_view& out) { return take('"') && plainText(out) && take(':'); }

    /// The value; an object is only opened (its brace taken).
    bool value(Value& out)
    {
        skipSpace();
        if (m_p == m_end)
            return false;
        const char c = *m_p;
        if (c == '"') {
            ++m_p;
            out.kind = Value::Text;
            return plainText(out.text);
        }
        if (c == '{') {
            ++m_p;
            out.kind = Value::Object;
            return true;
        }
        if (c == 'n') {
            if (m_end - m_p < 4 || std::string_view(m_p, 4) != "null")
                return false;
            m_p += 4;
            out.kind = Value::Null;
            return true;
        }
        return number(out);
    }

private:
    static bool isDigit(char c) { return c >= '0' && c <= '9'; }

    /// A number in the JSON grammar. Like Qt's parser, one without fraction
    /// and exponent that fits in 64 bits is an integer; one that does not
    /// fit is declined rather than read as floating point.
    bool number(Value& out)
    {
        const char* start = m_p;
        const char* p = m_p;
        if (p < m_end && *p == '-')
            ++p;
        if (p == m_end || !isDigit(*p))
            return false;
        if (*p == '0')
            ++p;
        else
            while (p < m_end && isDigit(*p))
                ++p;
        bool integral = true;
        if (p < m_end && *p == '.') {
            integral = false;
            ++p;
            if (p == m_end || !isDigit(*p))
                return false;
            while (p < m_end && isDigit(*p))
                ++p;
        }
        if (p < m_end && (*p == 'e' || *p == 'E')) {
            integral = false;
            ++p;
            if (p < m_end && (*p == '+' || *p == '-'))
                ++p;
            if (p == m_end || !isDigit(*p))
                return false;
            while (p < m_end && isDigit(*p))
                ++p;
        }
        if (integral) {
            qint64 v = 0;
            const auto [end, ec] = std::from_chars(start, p, v);
            // The lowest value is left to the general reading, whose integer
            // reading treats it as "no integer".
            if (ec != std::errc() || end != p || v == std::numeric_limits<qint64>::min())
                return false;
            out.kind = Value::Integer;
            out.integer = v;
        } else {
            double v = 0;
            const auto [end, ec] = std::from_chars(start, p, v);
            if (ec != std::errc() || end != p || !std::isfinite(v))
                return false;
            out.kind = Value::Real;
            out.real = v;
        }
        m_p = p;
        return true;
    }

    const char* m_p;
    const char* m_end;
};

/// Walks the members of an object whose brace is taken, calling
/// member(key, value) for each; false when the object is malformed or
/// member declines.
template <typename Member> bool members(Cursor& in, Member&& member)
{
    if (in.take('}'))
        return true;
    do {
        std::string_view key;
        Value value;
        if (!in.key(key) || !in.value(value) || !member(key, value))
            return false;
    } while (in.take(','));
    return in.take('}');
}

/// The integer of lenientInt: null gives the default.
bool integerOf(const Value& v, qint64 def, qint64& out)
{
    if (v.kind == Value::Null) {
        out = def;
        return true;
    }
    if (v.kind != Value::Integer)
        return false;
    out = v.integer;
    return true;
}

/// lenientInt32: a value outside the range of int gives the default too.
bool int32Of(const Value& v, int def, int& out)
{
    qint64 wide = 0;
    if (!integerOf(v, def, wide))
        return false;
    const bool fits = wide >= std::numeric_limits<int>::min() && wide <= std::numeric_limits<int>::max();
    out = fits ? static_cast<int>(wide) : def;
    return true;
}

/// lenientDouble: null gives the default.
bool doubleOf(const Value& v, double def, double& out)
{
    if (v.kind == Value::Null) {
        out = def;
        return true;
    }
    if (!v.isNumber())
        return false;
    out = v.number();
    return true;
}

/// A currency code as a text, shared with the last codes read: a month of
/// foreign-currency bills names the same two or three codes thousands of
/// times, and a shared text costs no allocation.
QString internedCode(std::string_view code)
{
    constexpr size_t kLongest = 8;
    constexpr size_t kKept = 8;
    if (code.size() > kLongest)
        return QString::fromLatin1(code.data(), static_cast<qsizetype>(code.size()));
    struct Kept
    {
        std::string_view bytes() const { return {chars, size}; }
        char chars[kLongest] = {};
        size_t size = 0;
        QString text;
    };
    // Per thread, as the parsed extensions are.
    thread_local std::array<Kept, kKept> kept;
    thread_local size_t next = 0;
    for (const Kept& k : kept) {
        if (!k.text.isNull() && k.bytes() == code)
            return k.text;
    }
    Kept& slot = kept[next];
    next = (next + 1) % kKept;
    std::copy(code.begin(), code.end(), slot.chars);
    slot.size = code.size();
    slot.text = QString::fromLatin1(code.data(), static_cast<qsizetype>(code.size()));
    return slot.text;
}

/// textOrNull of a currency code.
bool codeOf(const Value& v, std::optional<QString>& out)
{
    if (v.kind == Value::Null) {
        out.reset();
        return true;
    }
    if (v.kind != Value::Text)
        return false;
    out = internedCode(v.text);
    return true;
}

/// "rfds" or "bxs": null or an empty object is no map; the entries come in
/// the order of their key texts, as the parsed document gives them.
bool idAmountsOf(Cursor& in, const Value& v, std::optional<BillIdAmounts>& out)
{
    if (v.kind == Value::Null) {
        out.reset();
        return true;
    }
    if (v.kind != Value::Object)
        return false;
    std::vector<std::pair<std::string_view, double>> entries;
    const bool read = members(in, [&](std::string_view key, const Value& amount) {
        // Ids without leading zeros: distinct texts are distinct ids.
        if (key.empty() || key.size() > 19 || key.front() == '0' || !amount.isNumber())
            return false;
        if (!std::all_of(key.begin(), key.end(), [](char c) { return c >= '0' && c <= '9'; }))
            return false;
        entries.emplace_back(key, amount.number());
        return true;
    });
    if (!read)
        return false;
    if (entries.empty()) {
        out.reset();
        return true;
    }
    std::sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    BillIdAmounts map;
    map.reserve(static_cast<qsizetype>(entries.size()));
    for (qsizetype i = 0; i < static_cast<qsizetype>(entries.size()); ++i) {
        const auto& [key, amount] = entries[static_cast<size_t>(i)];
        if (i > 0 && entries[static_cast<size_t>(i - 1)].first == key)
            return false; // a key given twice
        qint64 id = 0;
        const auto [end, ec] = std::from_chars(key.data(), key.data() + key.size(), id);
        if (ec != std::errc() || end != key.data() + key.size())
            return false;
        map.append({id, amount});
    }
    out = std::move(map);
    return true;
}

bool currencyOf(Cursor& in, const Value& v, std::optional<CurrencyExtra>& out)
{
    if (v.kind == Value::Null) {
        out.reset();
        return true;
    }
    if (v.kind != Value::Object)
        return false;
    CurrencyExtra c;
    unsigned seen = 0;
    const auto once = [&seen](unsigned bit) {
        if (seen & bit)
            return false;
        seen |= bit;
        return true;
    };
    const bool read = members(in, [&](std::string_view key, const Value& value) {
        if (key == "ss")
            return once(1u) && codeOf(value, c.srcSymbol);
        if (key == "sv")
            return once(2u) && doubleOf(value, 0, c.srcValue);
        if (key == "ts")
            return once(4u) && codeOf(value, c.targetSymbol);
        if (key == "tv")
            return once(8u) && doubleOf(value, 0, c.targetValue);
        if (key == "bs")
            return once(16u) && codeOf(value, c.baseSymbol);
        if (key == "bv")
            return once(32u) && doubleOf(value, 0, c.baseValue);
        return false;
    });
    if (!read)
        return false;
    out = std::move(c);
    return true;
}

} // namespace

bool BillExtraTextReader::read(QByteArrayView text, BillExtra& out)
{
    Cursor in(text);
    if (!in.take('{'))
        return false;
    BillExtra e;
    // Keys missing from the text read as BillExtra::fromJson reads them.
    e.bxsid = 0;
    bool hasRefundId = false;
    std::optional<double> refundv;
    unsigned seen = 0;
    const auto once = [&seen](unsigned bit) {
        if (seen & bit)
            return false;
        seen |= bit;
        return true;
    };
    const bool read = members(in, [&](std::string_view key, const Value& v) {
        if (key == "baoxiaoed")
            return once(1u << 0) && int32Of(v, 0, e.baoxiaoed);
        if (key == "baoxiaotime")
            return once(1u << 1) && integerOf(v, 0, e.baoxiaotime);
        if (key == "baoxiaov")
            return once(1u << 2) && doubleOf(v, -1, e.baoxiaov);
        if (key == "transfee")
            return once(1u << 3) && doubleOf(v, 0, e.transfee);
        if (key == "refundid") {
            hasRefundId = true;
            return once(1u << 4) && integerOf(v, 0, e.refundid);
        }
        if (key == "refundv") {
            if (!once(1u << 5))
                return false;
            if (v.kind == Value::Null)
                refundv.reset();
            else if (v.isNumber())
                refundv = v.number();
            else
                return false;
            return true;
        }
        if (key == "rfds")
            return once(1u << 6) && idAmountsOf(in, v, e.rfds);
        if (key == "curr")
            return once(1u << 7) && currencyOf(in, v, e.curr);
        if (key == "refundsid")
            return once(1u << 8) && integerOf(v, 0, e.refundsid);
        if (key == "flag")
            return once(1u << 9) && int32Of(v, 0, e.flag);
        if (key == "bxs")
            return once(1u << 10) && idAmountsOf(in, v, e.bxs);
        if (key == "bxsid")
            return once(1u << 11) && integerOf(v, 0, e.bxsid);
        return false;
    });
    if (!read || !in.atEnd())
        return false;
    // The older refund amount counts only beside its refund id.
    if (hasRefundId)
        e.refundv = refundv;
    out = std::move(e);
    return true;
}

} // namespace zv
