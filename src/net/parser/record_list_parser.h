#pragma once

#include "net/parser/abs_list_parser.h"

#include <QDebug>

namespace zv {

/// A list parser for records with a static `fromJson(const QJsonObject&)`
/// answering a `ReadResult`: each element of "list" is read as one record;
/// elements that are not objects, stand for no record or cannot be read are
/// left out (the last ones are logged, never the record's content).
template <class T> class RecordListParser : public AbsListParser<T>
{
public:
    std::optional<T> parseItem(const QJsonValue& element) const override
    {
        if (!element.isObject())
            return std::nullopt;
        auto read = T::fromJson(element.toObject());
        if (!read.ok()) {
            qDebug() << "zv.net.parser: list entry left out:" << read.error();
            return std::nullopt;
        }
        return std::move(read).optional();
    }
};

} // namespace zv
