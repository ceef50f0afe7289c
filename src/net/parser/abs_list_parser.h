#pragma once

#include "net/parser/abs_parser.h"

namespace zv {

/// A parser whose result is a list (`QList<T>`) read from the payload's
/// "list" array in the server's order, less the elements `parseItem` turns
/// into none. A payload without "list" (or no payload at all) gives an empty
/// list, never none.
template <class T> class AbsListParser : public AbsParser
{
public:
    /// One array element as an item, or none to leave it out.
    virtual std::optional<T> parseItem(const QJsonValue& element) const = 0;

    QList<T> parseItems(const QJsonValue& payload) const
    {
        QList<T> out;
        const QJsonValue list = payload.toObject().value(QStringLiteral("list"));
        if (!list.isArray())
            return out;
        for (const QJsonValue& element : list.toArray()) {
            if (std::optional<T> item = parseItem(element))
                out.append(std::move(*item));
        }
        return out;
    }

    QVariant parseFromJson(const QJsonValue& payload) const override
    {
        return QVariant::fromValue(parseItems(payload));
    }
};

} // namespace zv
