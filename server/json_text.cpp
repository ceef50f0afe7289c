#include "server/json_text.h"

#include <QCborValue>
#include <QJsonDocument>
#include <QLocale>

#include <algorithm>
#include <charconv>
#include <cstring>
#include <cmath>

namespace zv::server {

namespace {

char hexDigit(uint v)
{
    return char(v < 10 ? '0' + v : 'a' + v - 10);
}

/// Writes into the byte array's room directly, growing it as needed, and
/// cuts it to what was written at the end.
class Writer final
{
public:
    explicit Writer(QByteArray& out) : m_out(out), m_used(out.size()) {}
    ~Writer() { m_out.resize(m_used); }
    Q_DISABLE_COPY_MOVE(Writer)

    /// Room for `n` more bytes at `cursor()`.
    char* room(qsizetype n)
    {
        if (m_used + n > m_out.size())
            m_out.resize(std::max<qsizetype>(m_used + n, 2 * m_out.size() + 64));
        return m_out.data() + m_used;
    }
    void wrote(const char* end) { m_used = end - m_out.constData(); }
    void put(char c) { *room(1) = c; ++m_used; }
    void put(const char* text, qsizetype n)
    {
        std::memcpy(room(n), text, size_t(n));
        m_used += n;
    }

    void object(const QJsonObject& object);
    void array(const QJsonArray& array);
    void value(const QJsonValue& value);
    void string(const QString& s);

private:
    void integer(qint64 n);
    void number(double d);

    QByteArray& m_out;
    qsizetype m_used;
};

void Writer::string(const QString& s)
{
    // At most six bytes a unit (an escaped control character), and the quotes.
    char* const start = room(6 * s.size() + 2);
    char* cursor = start;
    *cursor++ = '"';
    const char16_t* src = reinterpret_cast<const char16_t*>(s.constData());
    const char16_t* const end = src + s.size();
    while (src != end) {
        const char16_t u = *src++;
        if (u < 0x80) {
            if (u >= 0x20 && u != '"' && u != '\\') {
                *cursor++ = char(u);
                continue;
            }
            *cursor++ = '\\';
            switch (u) {
            case '"': *cursor++ = '"'; break;
            case '\\': *cursor++ = '\\'; break;
            case 0x8: *cursor++ = 'b'; break;
            case 0xc: *cursor++ = 'f'; break;
            case 0xa: *cursor++ = 'n'; break;
            case 0xd: *cursor++ = 'r'; break;
            case 0x9: *cursor++ = 't'; break;
            default:
                *cursor++ = 'u';
                *cursor++ = '0';
                *cursor++ = '0';
                *cursor++ = hexDigit(u >> 4);
                *cursor++ = hexDigit(u & 0xf);
            }
        } else if (u < 0x800) {
            *cursor++ = char(0xc0 | (u >> 6));
            *cursor++ = char(0x80 | (u & 0x3f));
        } else if (u < 0xd800 || u > 0xdfff) {
            *cursor++ = char(0xe0 | (u >> 12));
            *cursor++ = char(0x80 | ((u >> 6) & 0x3f));
            *cursor++ = char(0x80 | (u & 0x3f));
        } else if (u < 0xdc00 && src != end && *src >= 0xdc00 && *src <= 0xdfff) {
            const char32_t c = 0x10000 + ((char32_t(u) - 0xd800) << 10) + (char32_t(*src++) - 0xdc00);
            *cursor++ = char(0xf0 | (c >> 18));
            *cursor++ = char(0x80 | ((c >> 12) & 0x3f));
            *cursor++ = char(0x80 | ((c >> 6) & 0x3f));
            *cursor++ = char(0x80 | (c & 0x3f));
        } else {
            // A surrogate without its pair: Qt writes it as an escape of its
            // own making; its text of the string is taken as it is.
            const QByteArray whole = QJsonDocument(QJsonArray{s}).toJson(QJsonDocument::Compact);
            put(whole.constData() + 1, whole.size() - 2);
            return;
        }
    }
    *cursor++ = '"';
    wrote(cursor);
}

void Writer::integer(qint64 n)
{
    char* const at = room(24);
    wrote(std::to_chars(at, at + 24, n).ptr);
}

void Writer::number(double d)
{
    if (!std::isfinite(d)) {
        put("null", 4);
        return;
    }
    // The shortest text that reads back as the same number is the same in
    // both below 1e16; beyond it Qt pads with zeros where the other spells
    // the digits out.
    if (std::fabs(d) < 1e15) {
        char* const at = room(32);
        wrote(std::to_chars(at, at + 32, d).ptr);
        return;
    }
    const QByteArray text = QByteArray::number(d, 'g', QLocale::FloatingPointShortest);
    put(text.constData(), text.size());
}

void Writer::object(const QJsonObject& object)
{
    put('{');
    bool first = true;
    for (auto it = object.constBegin(); it != object.constEnd(); ++it) {
        if (!first)
            put(',');
        first = false;
        string(it.key());
        put(':');
        value(it.value());
    }
    put('}');
}

void Writer::array(const QJsonArray& array)
{
    put('[');
    bool first = true;
    for (const QJsonValue& v : array) {
        if (!first)
            put(',');
        first = false;
        value(v);
    }
    put(']');
}

void Writer::value(const QJsonValue& value)
{
    switch (value.type()) {
    case QJsonValue::Bool:
        if (value.toBool())
            put("true", 4);
        else
            put("false", 5);
        break;
    case QJsonValue::Double: {
        // Qt keeps a whole number within 2^53 as an integer and writes it as one.
        const QCborValue n = QCborValue::fromJsonValue(value);
        if (n.isInteger())
            integer(n.toInteger());
        else
            number(n.toDouble());
        break;
    }
    case QJsonValue::String:
        string(value.toString());
        break;
    case QJsonValue::Array:
        array(value.toArray());
        break;
    case QJsonValue::Object:
        object(value.toObject());
        break;
    case QJsonValue::Null:
    case QJsonValue::Undefined:
        put("null", 4);
        break;
    }
}

} // namespace

QByteArray JsonText::compact(const QJsonObject& object)
{
    QByteArray out;
    append(out, object);
    return out;
}

QByteArray JsonText::compact(const QJsonArray& array)
{
    QByteArray out;
    append(out, array);
    return out;
}

void JsonText::append(QByteArray& out, const QJsonObject& object)
{
    Writer(out).object(object);
}

void JsonText::append(QByteArray& out, const QJsonArray& array)
{
    Writer(out).array(array);
}

void JsonText::append(QByteArray& out, const QJsonValue& value)
{
    Writer(out).value(value);
}

} // namespace zv::server
