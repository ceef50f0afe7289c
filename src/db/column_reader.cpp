#include "db/column_reader.h"

#include "db/table_access.h"

#include <limits>

namespace zv {

namespace {

bool fitsInt32(qint64 v)
{
    return v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max();
}

} // namespace

ColumnReader::ColumnReader(const QSqlQuery& query, std::initializer_list<const char*> wanted)
    : m_names(TableAccess::columnNames(query))
{
    m_index.reserve(static_cast<qsizetype>(wanted.size()));
    for (const char* name : wanted) {
        const int at = static_cast<int>(m_names.indexOf(QLatin1String(name)));
        m_complete = m_complete && at >= 0;
        m_index << at;
    }
}

bool ColumnReader::integerOf(const QVariant& v, qint64& out)
{
    if (v.isNull())
        return false;
    switch (v.typeId()) {
    case QMetaType::LongLong:
    case QMetaType::Int:
        out = v.toLongLong();
        return true;
    default:
        return false;
    }
}

bool ColumnReader::textOf(const QVariant& v, QString& out)
{
    if (v.isNull() || v.typeId() != QMetaType::QString)
        return false;
    out = v.toString();
    return true;
}

bool ColumnReader::integer(const QSqlQuery& query, int c, qint64& out) const
{
    return integerOf(value(query, c), out);
}

bool ColumnReader::int32(const QSqlQuery& query, int c, int& out) const
{
    qint64 v = 0;
    if (!integer(query, c, v) || !fitsInt32(v))
        return false;
    out = static_cast<int>(v);
    return true;
}

bool ColumnReader::integerOr(const QSqlQuery& query, int c, qint64 absent, qint64& out) const
{
    const QVariant v = value(query, c);
    if (v.isNull()) {
        out = absent;
        return true;
    }
    return integerOf(v, out);
}

bool ColumnReader::int32Or(const QSqlQuery& query, int c, int absent, int& out) const
{
    qint64 v = 0;
    if (!integerOr(query, c, absent, v) || !fitsInt32(v))
        return false;
    out = static_cast<int>(v);
    return true;
}

bool ColumnReader::integerOrNull(const QSqlQuery& query, int c, std::optional<qint64>& out) const
{
    const QVariant v = value(query, c);
    if (v.isNull()) {
        out.reset();
        return true;
    }
    qint64 i = 0;
    if (!integerOf(v, i))
        return false;
    out = i;
    return true;
}

bool ColumnReader::int32OrNull(const QSqlQuery& query, int c, std::optional<int>& out) const
{
    std::optional<qint64> v;
    if (!integerOrNull(query, c, v) || (v && !fitsInt32(*v)))
        return false;
    out = v ? std::optional<int>(static_cast<int>(*v)) : std::nullopt;
    return true;
}

bool ColumnReader::number(const QSqlQuery& query, int c, double& out) const
{
    const QVariant v = value(query, c);
    qint64 i = 0;
    if (integerOf(v, i)) {
        out = static_cast<double>(i);
        return true;
    }
    if (v.isNull() || v.typeId() != QMetaType::Double)
        return false;
    out = v.toDouble();
    return true;
}

bool ColumnReader::text(const QSqlQuery& query, int c, QString& out) const
{
    return textOf(value(query, c), out);
}

bool ColumnReader::textOrNull(const QSqlQuery& query, int c, std::optional<QString>& out) const
{
    const QVariant v = value(query, c);
    if (v.isNull()) {
        out.reset();
        return true;
    }
    QString s;
    if (!textOf(v, s))
        return false;
    out = std::move(s);
    return true;
}

} // namespace zv
