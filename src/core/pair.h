/*
 * A plain two-value template with member-wise equality and a text form for any types QDebug can
 * print.
 */
#pragma once

#include <QDebug>
#include <QString>

namespace zv {

/// Two values set together.
template <typename A, typename B> struct Pair
{
    A first;
    B second;

    /// "first=<first>;second=<second>"
    QString toString() const
    {
        QString text;
        // noquote() keeps strings free of quotation marks: 1 and "a" give "first=1;second=a".
        QDebug(&text).noquote().nospace() << "first=" << first << ";second=" << second;
        return text;
    }

    friend bool operator==(const Pair&, const Pair&) = default;
};

} // namespace zv
