#pragma once

#include "model/read_result.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QVariantMap>
#include <memory>
#include <optional>

namespace zv {

/// The two written forms of records and the conversions between them.
///
/// A record's JSON form is a QJsonObject; its row form (the table row the
/// data-access objects bind) is a QVariantMap with the same keys, produced by
/// `jsonToRow`. A row read back from a table is turned into a QJsonObject
/// with `rowToJson` and handed to the record's reading function, which
/// accepts both forms. Both conversions keep 64-bit integers exact and keep
/// SQL NULL and JSON null apart from empty texts and zeros.

/// Reads a nested record that may arrive as an object, as JSON text, as the
/// text "null", as an empty list (or its text "[]") or as null. The last four
/// give none. A text that is not valid JSON, a non-empty list and any other
/// kind fail.
ReadResult<QJsonObject> string_to_map(const QJsonValue& value);

/// Writes a nested record: with `asText` the compact JSON text of its
/// toJson() (the text "null" when there is none), otherwise the object itself
/// (null when there is none).
template <typename Record> QJsonValue convert_to_json(const Record* record, bool asText);
template <typename Record> QJsonValue convert_to_json(const std::optional<Record>& record, bool asText)
{
    return convert_to_json(record ? &*record : static_cast<const Record*>(nullptr), asText);
}
template <typename Record> QJsonValue convert_to_json(const std::shared_ptr<Record>& record, bool asText)
{
    return convert_to_json(static_cast<const Record*>(record.get()), asText);
}

namespace json {

/// Compact JSON text of an object.
QString toText(const QJsonObject& object);
/// Compact JSON text of any value ("null", "5", "\"x\"", "[1]" ...).
QString toText(const QJsonValue& value);

/// A text field that may be null.
QJsonValue fromText(const std::optional<QString>& text);
/// An integer field that may be null.
QJsonValue fromInteger(const std::optional<qint64>& value);
QJsonValue fromInteger(const std::optional<int>& value);
/// A double field that may be null.
QJsonValue fromNumber(const std::optional<double>& value);

/// The row form of a JSON object: null becomes a null QVariant, integers
/// qint64, other numbers double, texts QString, booleans bool; a nested
/// object or list (which row forms normally write as text already) becomes
/// its JSON text.
QVariantMap jsonToRow(const QJsonObject& object);
/// One value of `jsonToRow`'s row form.
QVariant jsonToCell(const QJsonValue& value);
/// A table row as a JSON object: null values (SQL NULL) become JSON null,
/// integers stay exact 64-bit integers.
QJsonObject rowToJson(const QVariantMap& row);

} // namespace json

template <typename Record> QJsonValue convert_to_json(const Record* record, bool asText)
{
    if (!record)
        return asText ? QJsonValue(QStringLiteral("null")) : QJsonValue(QJsonValue::Null);
    if (asText)
        return json::toText(record->toJson());
    return record->toJson();
}

} // namespace zv
