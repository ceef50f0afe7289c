/*
 * Reads typed values out of JSON in two layers. The functions in the json namespace judge a single
 * value, and JsonReader applies them to the keys of one object. A strict accessor that meets a
 * wrong kind records it through fail() and answers a placeholder, so a reading function can fetch
 * its fields without testing after each one. It must then end with finish() or check ok(), because
 * the placeholders look like ordinary values. Which error is reported depends on the order of the
 * reads, since the first one stays.
 */
#include "model/json_read.h"

#include "model/json_utils.h"

#include <QCborValue>
#include <QDebug>
#include <QJsonDocument>
#include <QJsonParseError>
#include <cmath>
#include <limits>

namespace zv {

namespace {

// Doubles hold every integer up to 2^53 exactly; beyond that a double may
// already be a rounded neighbour of the number that was written.
constexpr double kMaxExactDouble = 9007199254740992.0;

// Both ends are included: 2147483647 fits and 2147483648 does not.
bool fitsInt32(qint64 v)
{
    return v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max();
}

} // namespace

namespace json {

QString kindName(const QJsonValue& value)
{
    switch (value.type()) {
    case QJsonValue::Null:
        return QStringLiteral("null");
    case QJsonValue::Bool:
        return QStringLiteral("a boolean");
    case QJsonValue::Double:
        // Follows exactInteger, so 5.0 is described as an integer and 5.5 as a floating-point
        // number.
        return exactInteger(value) ? QStringLiteral("an integer") : QStringLiteral("a floating-point number");
    case QJsonValue::String:
        return QStringLiteral("a text");
    case QJsonValue::Array:
        return QStringLiteral("a list");
    case QJsonValue::Object:
        return QStringLiteral("an object");
    case QJsonValue::Undefined:
        break;
    }
    return QStringLiteral("nothing");
}

// The CBOR form shows whether Qt holds the number as an integer. If so, it is returned as it is,
// with all digits even above 2^53. Only other numbers go through the double tests below.
std::optional<qint64> exactInteger(const QJsonValue& value)
{
    if (!value.isDouble())
        return std::nullopt;
    const QCborValue cbor = QCborValue::fromJsonValue(value);
    if (cbor.isInteger())
        return cbor.toInteger();
    const double d = value.toDouble();
    // 3.5 is refused for its fraction, and NaN and infinity by isfinite. The size limit also keeps
    // the cast below within the range of qint64.
    if (!std::isfinite(d) || std::trunc(d) != d || std::fabs(d) > kMaxExactDouble)
        return std::nullopt;
    return static_cast<qint64>(d);
}

// " 42 " gives 42. An empty text, "7.0", "0x10" and a number too large for 64 bits all give
// nothing.
std::optional<qint64> integerFromText(const QString& text)
{
    const QString t = text.trimmed();
    bool ok = false;
    const qint64 v = t.toLongLong(&ok, 10);
    if (!ok)
        return std::nullopt;
    return v;
}

ReadResult<QJsonValue> decodeValue(const QString& text)
{
    // QJsonDocument only parses objects and lists at the top level, so the
    // value is read as the single entry of a list.
    QJsonParseError err{};
    const QJsonDocument doc = QJsonDocument::fromJson(QStringLiteral("[%1]").arg(text).toUtf8(), &err);
    // The size test catches what the added brackets let through: an empty text becomes [] and
    // "1,2" becomes a list of two, and the parser reports no error for either.
    if (err.error != QJsonParseError::NoError || !doc.isArray() || doc.array().size() != 1)
        return ReadResult<QJsonValue>::failure(
            QStringLiteral("not a JSON value: %1").arg(err.error != QJsonParseError::NoError
                                                           ? err.errorString()
                                                           : QStringLiteral("empty or several values")));
    return ReadResult<QJsonValue>(doc.array().at(0));
}

// Has no way to report a failure to the caller: whatever cannot be read ends in the debug log and
// gives the default. A null returns early without a log line, while an undefined value, as from an
// absent key, is logged.
qint64 parseAsInt(const QJsonValue& value, qint64 defaultValue)
{
    switch (value.type()) {
    case QJsonValue::Null:
        return defaultValue;
    case QJsonValue::Double: {
        if (const auto i = exactInteger(value))
            return *i;
        // Truncation turns -2.7 into -2. The upper bound is exclusive because 2^63 is a valid
        // double but one more than the largest qint64, and casting a double outside the range is
        // undefined behaviour.
        const double d = std::trunc(value.toDouble());
        // The range test is written so that NaN fails it too.
        if (d >= -9223372036854775808.0 && d < 9223372036854775808.0)
            return static_cast<qint64>(d);
        break;
    }
    case QJsonValue::String:
        if (const auto i = integerFromText(value.toString()))
            return *i;
        break;
    default:
        break;
    }
    qDebug().noquote() << "parseAsInt: cannot read" << kindName(value) << json::toText(value) << "as an integer";
    return defaultValue;
}

// Differs from parseAsInt in two ways: an undefined value quietly gives the default, and an
// unreadable text is a failure the caller has to handle. An empty text counts as unreadable.
ReadResult<double> parseAsDouble(const QJsonValue& value, double defValue)
{
    switch (value.type()) {
    case QJsonValue::Null:
    case QJsonValue::Undefined:
        return defValue;
    case QJsonValue::Double:
        return value.toDouble();
    case QJsonValue::String: {
        bool ok = false;
        const double d = value.toString().trimmed().toDouble(&ok);
        if (ok)
            return d;
        return ReadResult<double>::failure(QStringLiteral("the text \"%1\" is not a number").arg(value.toString()));
    }
    default:
        break;
    }
    return ReadResult<double>::failure(QStringLiteral("expected a number, found %1").arg(kindName(value)));
}

ReadResult<QStringList> parseJsonImages(const QJsonObject& record)
{
    const auto it = record.constFind(QLatin1String("images"));
    if (it == record.constEnd())
        return ReadResult<QStringList>::none();
    QJsonValue v = *it;
    if (v.isString()) {
        auto decoded = decodeValue(v.toString());
        if (!decoded.ok())
            return ReadResult<QStringList>::failure(decoded);
        // The text "null" is let through here and ends as an empty list below, just like a plain
        // null.
        if (!decoded->isArray() && !decoded->isNull())
            return ReadResult<QStringList>::failure(
                QStringLiteral("the text must hold a JSON list, found %1").arg(kindName(*decoded)));
        v = *decoded;
    }
    QStringList out;
    // A plain number, boolean or object also ends here as an empty list. Only a text is held to
    // containing a list or null.
    if (!v.isArray())
        return out;
    const QJsonArray list = v.toArray();
    // The index in the error counts skipped nulls too: for [null, "a", 5] it names entry 2.
    for (qsizetype i = 0; i < list.size(); ++i) {
        const QJsonValue e = list.at(i);
        if (e.isNull())
            continue;
        if (!e.isString())
            return ReadResult<QStringList>::failure(
                QStringLiteral("image entry %1 must be a text, found %2").arg(i).arg(kindName(e)));
        out << e.toString();
    }
    return out;
}

} // namespace json

// Only the pointer to the record name is kept, so the name must outlive the reader; a string
// literal does.
JsonReader::JsonReader(const QJsonObject& object, const char* record) : m_object(object), m_record(record) {}

// An empty m_error is what ok() takes as success. The fixed parts of the message keep it non-empty
// whatever the reason says. A typical result is: InstallmentData: "billflag" is out of range.
void JsonReader::fail(const QString& key, const QString& why)
{
    if (m_error.isEmpty())
        m_error = QStringLiteral("%1: \"%2\" %3").arg(QLatin1String(m_record), key, why);
}

// Looks the value up again so that the message can tell a missing key ("no value") from a value of
// the wrong kind.
void JsonReader::wrongKind(const QString& key, const char* expected)
{
    const QJsonValue v = m_object.value(key);
    fail(key, QStringLiteral("must be %1, found %2")
                  .arg(QLatin1String(expected), v.isUndefined() ? QStringLiteral("no value") : json::kindName(v)));
}

qint64 JsonReader::integer(const QString& key)
{
    if (const auto i = json::exactInteger(m_object.value(key)))
        return *i;
    wrongKind(key, "an integer");
    // A placeholder only; the recorded error makes finish() withhold the record.
    return 0;
}

qint64 JsonReader::integerOr(const QString& key, qint64 def)
{
    const QJsonValue v = m_object.value(key);
    if (v.isUndefined() || v.isNull())
        return def;
    return integer(key);
}

// Keeps absent and null apart: an absent key gives the caller's fallback, while an explicit null
// gives nothing even when a fallback was passed.
std::optional<qint64> JsonReader::integerOrNull(const QString& key, std::optional<qint64> absent)
{
    const QJsonValue v = m_object.value(key);
    if (v.isUndefined())
        return absent;
    if (v.isNull())
        return std::nullopt;
    if (const auto i = json::exactInteger(v))
        return i;
    wrongKind(key, "an integer or null");
    return std::nullopt;
}

int JsonReader::int32(const QString& key)
{
    // After a wrong kind this is 0, which passes the range test, so the error already recorded is
    // the only one raised.
    const qint64 v = integer(key);
    if (fitsInt32(v))
        return static_cast<int>(v);
    fail(key, QStringLiteral("is out of range"));
    return 0;
}

int JsonReader::int32Or(const QString& key, int def)
{
    // The default takes the same path as a read value, but being an int it fits by definition. So
    // the range error can only come from a number in the JSON.
    const qint64 v = integerOr(key, def);
    if (fitsInt32(v))
        return static_cast<int>(v);
    fail(key, QStringLiteral("is out of range"));
    return def;
}

std::optional<int> JsonReader::int32OrNull(const QString& key, std::optional<int> absent)
{
    // Widened so that integerOrNull can return the fallback itself. An empty result may mean null,
    // absent or failed; only ok() tells the last from the others.
    const std::optional<qint64> abs64 = absent ? std::optional<qint64>(*absent) : std::nullopt;
    const auto v = integerOrNull(key, abs64);
    if (!v)
        return std::nullopt;
    if (fitsInt32(*v))
        return static_cast<int>(*v);
    fail(key, QStringLiteral("is out of range"));
    return std::nullopt;
}

// Texts are tried as decimal integers, and an empty text fails instead of giving the default.
// Kinds other than text go to integer(), which reports them.
qint64 JsonReader::integerOrTextOr(const QString& key, qint64 def)
{
    const QJsonValue v = m_object.value(key);
    if (v.isUndefined() || v.isNull())
        return def;
    if (v.isString()) {
        if (const auto i = json::integerFromText(v.toString()))
            return *i;
        fail(key, QStringLiteral("holds the text \"%1\", which is not an integer").arg(v.toString()));
        return def;
    }
    return integer(key);
}

// Leaves the reader's error untouched, so a bad value here does not fail the record.
qint64 JsonReader::lenientInt(const QString& key, qint64 def)
{
    return json::parseAsInt(m_object.value(key), def);
}

int JsonReader::lenientInt32(const QString& key, int def)
{
    const qint64 v = json::parseAsInt(m_object.value(key), def);
    // 3000000000 is read correctly as 64 bits but does not fit an int, so it gives the default
    // without an error.
    return fitsInt32(v) ? static_cast<int>(v) : def;
}

// Unlike the lenient integer readers, this one fails the record on a text that is not a number, or
// on a boolean, list or object.
double JsonReader::lenientDouble(const QString& key, double def)
{
    const auto r = json::parseAsDouble(m_object.value(key), def);
    if (!r.ok()) {
        fail(key, r.error());
        return def;
    }
    return *r;
}

double JsonReader::number(const QString& key)
{
    const QJsonValue v = m_object.value(key);
    // Qt reports integers as Double too, so both kinds pass. An integer beyond 2^53 may be rounded
    // here.
    if (v.isDouble())
        return v.toDouble();
    wrongKind(key, "a number");
    return 0;
}

double JsonReader::numberOr(const QString& key, double def)
{
    const QJsonValue v = m_object.value(key);
    if (v.isUndefined() || v.isNull())
        return def;
    return number(key);
}

std::optional<double> JsonReader::numberOrNull(const QString& key)
{
    const QJsonValue v = m_object.value(key);
    if (v.isUndefined() || v.isNull())
        return std::nullopt;
    // A wrong kind gives an optional holding 0, not an empty one; the failure shows only in the
    // recorded error.
    return number(key);
}

QString JsonReader::text(const QString& key)
{
    const QJsonValue v = m_object.value(key);
    if (v.isString())
        return v.toString();
    // Numbers are not turned into texts: 5 fails where "5" is read.
    wrongKind(key, "a text");
    return {};
}

std::optional<QString> JsonReader::textOrNull(const QString& key)
{
    const QJsonValue v = m_object.value(key);
    if (v.isUndefined() || v.isNull())
        return std::nullopt;
    if (v.isString())
        return v.toString();
    wrongKind(key, "a text or null");
    return std::nullopt;
}

std::optional<bool> JsonReader::boolOrNull(const QString& key)
{
    const QJsonValue v = m_object.value(key);
    if (v.isUndefined() || v.isNull())
        return std::nullopt;
    if (v.isBool())
        return v.toBool();
    wrongKind(key, "a boolean or null");
    return std::nullopt;
}

std::optional<QJsonObject> JsonReader::objectOrNull(const QString& key)
{
    const QJsonValue v = m_object.value(key);
    if (v.isUndefined() || v.isNull())
        return std::nullopt;
    if (v.isObject())
        return v.toObject();
    wrongKind(key, "an object or null");
    return std::nullopt;
}

std::optional<QJsonArray> JsonReader::listOrNull(const QString& key)
{
    const QJsonValue v = m_object.value(key);
    if (v.isUndefined() || v.isNull())
        return std::nullopt;
    if (v.isArray())
        return v.toArray();
    wrongKind(key, "a list or null");
    return std::nullopt;
}

// The caller gets the raw object and still has to run the nested record's own reading function,
// then pass its failure on with failWith().
std::optional<QJsonObject> JsonReader::nested(const QString& key)
{
    const QJsonValue v = m_object.value(key);
    if (v.isUndefined())
        return std::nullopt;
    auto r = string_to_map(v);
    if (!r.ok()) {
        fail(key, r.error());
        return std::nullopt;
    }
    return std::move(r).optional();
}

std::optional<QStringList> JsonReader::images()
{
    // Takes the whole object because parseJsonImages looks up "images" itself and needs to see
    // whether the key is there at all.
    auto r = json::parseJsonImages(m_object);
    if (!r.ok()) {
        fail(QStringLiteral("images"), r.error());
        return std::nullopt;
    }
    return std::move(r).optional();
}

} // namespace zv
