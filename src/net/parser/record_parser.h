#pragma once

#include "net/parser/abs_parser.h"

#include <QDebug>

namespace zv {

/// A parser for one record with a static `fromJson(const QJsonObject&)`
/// answering a `ReadResult`: the payload object itself, or its member named
/// by `member` when one is given. No object, a record's "none" or an
/// unreadable object give none (the last is logged, never the content).
template <class T> class RecordParser : public AbsParser
{
public:
    explicit RecordParser(QString member = QString()) : m_member(std::move(member)) {}

    QVariant parseFromJson(const QJsonValue& payload) const override
    {
        const QJsonValue v = m_member.isEmpty() ? payload : payload.toObject().value(m_member);
        std::optional<T> record = read(v);
        return record ? QVariant::fromValue(std::move(*record)) : QVariant();
    }

    /// One record from a JSON value, with the same rules.
    static std::optional<T> read(const QJsonValue& v)
    {
        if (!v.isObject())
            return std::nullopt;
        auto result = T::fromJson(v.toObject());
        if (!result.ok()) {
            qDebug() << "zv.net.parser: record left out:" << result.error();
            return std::nullopt;
        }
        return std::move(result).optional();
    }

private:
    QString m_member;
};

} // namespace zv
