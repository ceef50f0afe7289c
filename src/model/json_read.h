#pragma once

#include "model/read_result.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QStringList>
#include <optional>

namespace zv {

/// The lenient readers shared by every record: the one place that decides
/// which JSON kinds count as an integer, a number or a text.
///
/// Integers are 64-bit and never pass through a double: a JSON number counts
/// as an integer when Qt keeps it as an integer (JSON text "1710000000000123456"
/// does), or when it is a floating-point value with no fraction whose
/// magnitude is at most 2^53, so that it is exactly the number written.
namespace json {

/// A short description of the kind of a value ("a text", "null", ...), for errors.
QString kindName(const QJsonValue& value);

/// The value as an exact 64-bit integer, or nothing when it is not an integral number.
std::optional<qint64> exactInteger(const QJsonValue& value);

/// A decimal integer text (surrounding white space allowed, optional sign), or nothing.
std::optional<qint64> integerFromText(const QString& text);

/// Decodes JSON text holding any JSON value (also "null", "5" or "\"x\"");
/// a failure carries the parser's message.
ReadResult<QJsonValue> decodeValue(const QString& text);

/// Lenient integer: an integer unchanged; a floating-point number truncated
/// toward zero; a text parsed as a decimal integer; null, an unreadable text
/// and every other kind give `defaultValue` (the failure goes to the debug log).
qint64 parseAsInt(const QJsonValue& value, qint64 defaultValue = 0);

/// Lenient double: a number as a double; a text parsed as a number; null gives
/// `defValue`. A text that is not a number, a boolean, a list or an object fails.
ReadResult<double> parseAsDouble(const QJsonValue& value, double defValue = 0);

/// The "images" key of a record: none when the key is absent; otherwise the
/// non-null entries of the list (given as a list, or as JSON text of a list),
/// each of which must be a text. Null or any other kind counts as an empty
/// list. Fails on a text that is not the JSON of a list or null, and on a
/// non-text entry.
ReadResult<QStringList> parseJsonImages(const QJsonObject& record);

} // namespace json

/// Reads the keys of one JSON object (or table row converted with
/// `rowToJson`) for a record's reading function. Every accessor returns a
/// plain value; the first value of a wrong kind is remembered as the error
/// and later accessors keep answering defaults. The reading function ends
/// with `finish(record)`, which hands out the record only when nothing failed.
///
/// Naming of the accessors: `xxx(key)` requires the key with a non-null value;
/// `xxxOr(key, def)` gives `def` for an absent or null value; `xxxOrNull(key)`
/// gives nothing for null (and, unless told otherwise, for an absent key).
class JsonReader final
{
public:
    /// `record` names the record in error texts ("Bill", "Category" ...).
    JsonReader(const QJsonObject& object, const char* record);

    const QJsonObject& object() const { return m_object; }
    bool has(const QString& key) const { return m_object.contains(key); }
    QJsonValue value(const QString& key) const { return m_object.value(key); }

    bool ok() const { return m_error.isEmpty(); }
    const QString& error() const { return m_error; }
    /// Records a failure under a key; only the first failure is kept.
    void fail(const QString& key, const QString& why);
    /// Takes over another read's failure (a nested record) under a key.
    template <typename U>
    void failWith(const QString& key, const ReadResult<U>& nested)
    {
        if (!nested.ok())
            fail(key, nested.error());
    }

    // Integers: exact 64-bit integers (see json::exactInteger).
    qint64 integer(const QString& key);
    qint64 integerOr(const QString& key, qint64 def);
    std::optional<qint64> integerOrNull(const QString& key, std::optional<qint64> absent = std::nullopt);
    int int32(const QString& key);
    int int32Or(const QString& key, int def);
    std::optional<int> int32OrNull(const QString& key, std::optional<int> absent = std::nullopt);
    /// An integer or a decimal integer text (a text that is not one fails);
    /// absent or null give `def`. Used for ids that some writers send as text.
    qint64 integerOrTextOr(const QString& key, qint64 def);

    // Lenient readers (json::parseAsInt and json::parseAsDouble under a key).
    qint64 lenientInt(const QString& key, qint64 def = 0);
    /// lenientInt, with values outside the range of int also giving `def`.
    int lenientInt32(const QString& key, int def = 0);
    double lenientDouble(const QString& key, double def = 0);

    // Numbers: integers or floating-point values, as doubles.
    double number(const QString& key);
    double numberOr(const QString& key, double def);
    std::optional<double> numberOrNull(const QString& key);

    // Texts.
    QString text(const QString& key);
    std::optional<QString> textOrNull(const QString& key);

    // Booleans.
    std::optional<bool> boolOrNull(const QString& key);

    /// An object or null (absent counts as null).
    std::optional<QJsonObject> objectOrNull(const QString& key);
    /// A list or null (absent counts as null).
    std::optional<QJsonArray> listOrNull(const QString& key);
    /// A nested record read with string_to_map: an object, its JSON text, the
    /// text "null", an empty list or null; nothing for the last three and for
    /// an absent key.
    std::optional<QJsonObject> nested(const QString& key);
    /// json::parseJsonImages of the whole object.
    std::optional<QStringList> images();

    /// The record when every read succeeded, else the first failure.
    template <typename T>
    ReadResult<T> finish(T record) const
    {
        if (!ok())
            return ReadResult<T>::failure(m_error);
        return ReadResult<T>(std::move(record));
    }

private:
    void wrongKind(const QString& key, const char* expected);

    QJsonObject m_object;
    const char* m_record;
    QString m_error;
};

} // namespace zv
