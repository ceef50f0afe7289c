#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <QVariant>

#include <functional>
#include <optional>

namespace zv {

/// Base of every reply parser: turns the payload of a successful reply (the
/// envelope's "data" object, or a member of it named by `key`) into the
/// call's result. A parser holds no state besides `key`; a new one is made
/// for every request.
///
/// The payload is a JSON object, or undefined/null when the reply carried no
/// "data"; every parser copes with the latter instead of failing.
class AbsParser
{
public:
    virtual ~AbsParser() = default;

    /// The result, or an invalid QVariant for "none".
    virtual QVariant parseFromJson(const QJsonValue& payload) const = 0;

    /// When not empty, the envelope hands over data[key] instead of the whole
    /// payload, provided the payload is an object holding that key.
    QString key;

    /// Converts a JSON array nested deeper in a payload: none (not an array)
    /// gives none; otherwise the converted elements that are not none, in order.
    /// Elements that are not objects are left out.
    template <class T>
    static std::optional<QList<T>>
    parseList(const QJsonValue& array, const std::function<std::optional<T>(const QJsonObject&)>& convert)
    {
        if (!array.isArray())
            return std::nullopt;
        QList<T> out;
        for (const QJsonValue& element : array.toArray()) {
            if (!element.isObject())
                continue;
            if (std::optional<T> item = convert(element.toObject()))
                out.append(std::move(*item));
        }
        return out;
    }
};

} // namespace zv
