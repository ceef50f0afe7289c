/*
 * Converts between JSON values, their compact text and table cells. jsonToRow and rowToJson are
 * the two directions of the table trip. A nested object or list goes into its cell as JSON text
 * and comes back as a plain text, which string_to_map decodes when the record is read. The helpers
 * for optional fields write an explicit null when there is no value, so the key stays in the
 * object.
 */
#include "model/json_utils.h"

#include "model/json_read.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace zv {

ReadResult<QJsonObject> string_to_map(const QJsonValue& value)
{
    QJsonValue v = value;
    if (v.isNull() || v.isUndefined())
        return ReadResult<QJsonObject>::none();
    if (v.isString()) {
        auto decoded = json::decodeValue(v.toString());
        if (!decoded.ok())
            return ReadResult<QJsonObject>::failure(decoded);
        // The decoded value goes through the same tests as a direct one, so "[]" and "null" give
        // none. Decoding happens once: a text that holds another JSON text fails.
        v = *decoded;
    }
    if (v.isArray()) {
        if (v.toArray().isEmpty())
            return ReadResult<QJsonObject>::none();
        return ReadResult<QJsonObject>::failure(QStringLiteral("expected an object, found a non-empty list"));
    }
    if (v.isNull())
        return ReadResult<QJsonObject>::none();
    if (v.isObject())
        return v.toObject();
    return ReadResult<QJsonObject>::failure(
        QStringLiteral("expected an object, found %1").arg(json::kindName(v)));
}

namespace json {

QString toText(const QJsonObject& object)
{
    return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

QString toText(const QJsonValue& value)
{
    switch (value.type()) {
    case QJsonValue::Object:
        return toText(value.toObject());
    case QJsonValue::Array:
        return QString::fromUtf8(QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact));
    case QJsonValue::Undefined:
        return QStringLiteral("undefined");
    default: {
        // Scalars are written as the single entry of a list, then unwrapped.
        const QByteArray list = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
        // Cuts off the two brackets: [5] gives 5 and ["x"] gives "x" with its quotes.
        return QString::fromUtf8(list.mid(1, list.size() - 2));
    }
    }
}

QJsonValue fromText(const std::optional<QString>& text)
{
    return text ? QJsonValue(*text) : QJsonValue(QJsonValue::Null);
}

QJsonValue fromInteger(const std::optional<qint64>& value)
{
    return value ? QJsonValue(*value) : QJsonValue(QJsonValue::Null);
}

QJsonValue fromInteger(const std::optional<int>& value)
{
    return value ? QJsonValue(*value) : QJsonValue(QJsonValue::Null);
}

QJsonValue fromNumber(const std::optional<double>& value)
{
    return value ? QJsonValue(*value) : QJsonValue(QJsonValue::Null);
}

QVariant jsonToCell(const QJsonValue& v)
{
    switch (v.type()) {
    case QJsonValue::Bool:
        return v.toBool();
    case QJsonValue::Double:
        // Integers are tried first so that large ids reach the table with all their digits; as a
        // double, one above 2^53 could change. A whole number such as 5.0 is stored as the integer
        // 5.
        if (const auto i = exactInteger(v))
            return QVariant::fromValue<qint64>(*i);
        return v.toDouble();
    case QJsonValue::String:
        return v.toString();
    case QJsonValue::Array:
    case QJsonValue::Object:
        return toText(v);
    case QJsonValue::Null:
    case QJsonValue::Undefined:
        break;
    }
    return QVariant(); // an invalid QVariant binds as SQL NULL
}

QVariantMap jsonToRow(const QJsonObject& object)
{
    QVariantMap row;
    for (auto it = object.constBegin(); it != object.constEnd(); ++it)
        row.insert(it.key(), jsonToCell(it.value()));
    return row;
}

QJsonObject rowToJson(const QVariantMap& row)
{
    QJsonObject object;
    for (auto it = row.constBegin(); it != row.constEnd(); ++it) {
        const QVariant& cell = it.value();
        QJsonValue v;
        // Tested before the type, since the invalid QVariant that jsonToCell makes for null has no
        // type to switch on.
        if (cell.isNull()) {
            v = QJsonValue(QJsonValue::Null);
        } else {
            switch (cell.metaType().id()) {
            case QMetaType::Bool:
                v = cell.toBool();
                break;
            case QMetaType::Int:
            case QMetaType::UInt:
            case QMetaType::Long:
            case QMetaType::LongLong:
            case QMetaType::Short:
            case QMetaType::UShort:
            case QMetaType::Char:
            case QMetaType::SChar:
            case QMetaType::UChar:
                // Widening to 64 bits makes QJsonValue hold an integer, which exactInteger later
                // returns unchanged.
                v = QJsonValue(cell.toLongLong());
                break;
            case QMetaType::ULong:
            case QMetaType::ULongLong: {
                bool ok = false;
                const qint64 i = cell.toLongLong(&ok);
                v = ok ? QJsonValue(i) : QJsonValue(cell.toDouble());
                break;
            }
            case QMetaType::Float:
            case QMetaType::Double:
                v = cell.toDouble();
                break;
            case QMetaType::QByteArray:
                // The bytes are taken as UTF-8 text, so a text column delivered as a blob reads
                // like any other text.
                v = QString::fromUtf8(cell.toByteArray());
                break;
            default:
                v = QJsonValue::fromVariant(cell);
                break;
            }
        }
        object.insert(it.key(), v);
    }
    return object;
}

} // namespace json

} // namespace zv
