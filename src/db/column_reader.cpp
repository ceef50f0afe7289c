/*
 * Looks up wanted columns by name once, then serves typed reads by their position in the wanted
 * list. Each read checks the stored kind before converting and reports a mismatch by returning
 * false. The 32-bit reads go through the 64-bit ones and add a range check, so NULL handling is
 * written once per variant.
 */
#include "db/column_reader.h"

#include <limits>

namespace zv {

namespace {

using Kind = RowSource::Kind;

bool fitsInt32(qint64 v)
{
    return v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max();
}

} // namespace

ColumnReader::ColumnReader(const RowSource& rows, std::initializer_list<const char*> wanted)
    : m_names(rows.columnNames())
{
    m_index.reserve(static_cast<qsizetype>(wanted.size()));
    for (const char* name : wanted) {
        const int at = static_cast<int>(m_names.indexOf(QLatin1String(name)));
        // A missing column is stored as index -1 to keep the later positions aligned, so
        // complete() has to be checked before reading.
        m_complete = m_complete && at >= 0;
        m_index << at;
    }
}

bool ColumnReader::integer(const RowSource& rows, int c, qint64& out) const
{
    const int i = m_index.at(c);
    if (rows.kind(i) != Kind::Integer)
        return false;
    out = rows.integer(i);
    return true;
}

bool ColumnReader::int32(const RowSource& rows, int c, int& out) const
{
    qint64 v = 0;
    // A value outside the int range is refused, not cut off: 2147483648 returns false and leaves
    // out unchanged.
    if (!integer(rows, c, v) || !fitsInt32(v))
        return false;
    out = static_cast<int>(v);
    return true;
}

bool ColumnReader::integerOr(const RowSource& rows, int c, qint64 absent, qint64& out) const
{
    // Only NULL takes the default; a text or a floating-point value still fails in integer().
    if (kind(rows, c) == Kind::Null) {
        out = absent;
        return true;
    }
    return integer(rows, c, out);
}

bool ColumnReader::int32Or(const RowSource& rows, int c, int absent, int& out) const
{
    qint64 v = 0;
    if (!integerOr(rows, c, absent, v) || !fitsInt32(v))
        return false;
    out = static_cast<int>(v);
    return true;
}

bool ColumnReader::integerOrNull(const RowSource& rows, int c, std::optional<qint64>& out) const
{
    if (kind(rows, c) == Kind::Null) {
        out.reset();
        return true;
    }
    // Read into a local first, so a refused value leaves the caller's optional as it was.
    qint64 i = 0;
    if (!integer(rows, c, i))
        return false;
    out = i;
    return true;
}

bool ColumnReader::int32OrNull(const RowSource& rows, int c, std::optional<int>& out) const
{
    std::optional<qint64> v;
    // NULL passes without a range check, and only a present value has to fit.
    if (!integerOrNull(rows, c, v) || (v && !fitsInt32(*v)))
        return false;
    out = v ? std::optional<int>(static_cast<int>(*v)) : std::nullopt;
    return true;
}

bool ColumnReader::number(const RowSource& rows, int c, double& out) const
{
    const int i = m_index.at(c);
    switch (rows.kind(i)) {
    case Kind::Integer:
        // Integers beyond 2^53 can be rounded here: 9007199254740993 becomes 9007199254740992.
        out = static_cast<double>(rows.integer(i));
        return true;
    case Kind::Real:
        out = rows.real(i);
        return true;
    default:
        return false;
    }
}

bool ColumnReader::text(const RowSource& rows, int c, QString& out) const
{
    const int i = m_index.at(c);
    if (rows.kind(i) != Kind::Text)
        return false;
    out = rows.text(i);
    return true;
}

bool ColumnReader::textOrNull(const RowSource& rows, int c, std::optional<QString>& out) const
{
    const int i = m_index.at(c);
    switch (rows.kind(i)) {
    case Kind::Null:
        out.reset();
        return true;
    case Kind::Text:
        out = rows.text(i);
        return true;
    // Numbers and blobs are refused, not converted to text.
    default:
        return false;
    }
}

} // namespace zv
