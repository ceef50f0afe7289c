/*
 * Writes a JSON object as compact text in a chosen key order: it settles the key list first, then
 * writes each member and joins them with commas. Objects that have an order of their own recurse.
 */
#include "net/api/ordered_json_text.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace zv {

namespace {

// One value's text: the compact form of a one-element array without its brackets.
QString valueText(const QJsonValue& value)
{
    // A lone value is wrapped because QJsonDocument takes an array or object: "a" becomes ["a"],
    // and cutting the first and last byte leaves "a" with its quotes.
    const QByteArray text = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
    return QString::fromUtf8(text.mid(1, text.size() - 2));
}

} // namespace

QString orderedJsonText(const QJsonObject& object, const QStringList& order,
                        const QHash<QString, QStringList>& nested)
{
    QStringList keys;
    for (const QString& key : order) {
        // A listed key that the object lacks is skipped, not written as null.
        if (object.contains(key))
            keys << key;
    }
    for (auto it = object.begin(); it != object.end(); ++it) {
        if (!order.contains(it.key()))
            keys << it.key();
    }
    QStringList members;
    members.reserve(keys.size());
    for (const QString& key : keys) {
        const QJsonValue value = object.value(key);
        // The recursive call passes no `nested`, so objects one level further down keep
        // QJsonObject's sorted order.
        const QString text = value.isObject() && nested.contains(key)
                                 ? orderedJsonText(value.toObject(), nested.value(key))
                                 : valueText(value);
        members << valueText(key) + QLatin1Char(':') + text;
    }
    return QLatin1Char('{') + members.join(QLatin1Char(',')) + QLatin1Char('}');
}

} // namespace zv
