#pragma once

#include <QByteArrayView>
#include <QString>

#include <sqlite3.h>

#include <limits>
#include <optional>

namespace zv {

/// One value of a row run straight through SQLite (`SqliteStatement::rawValue`),
/// read by the rules of ColumnReader: a value is taken only in the storage
/// class the table declares (an integer column also as NULL where it may be
/// absent). Readers of thousands of rows use it: each value through the
/// general row interface is a virtual call and a conversion of its kind.
class SqliteValue final
{
public:
    explicit SqliteValue(sqlite3_value* v) : m_v(v), m_type(v ? sqlite3_value_type(v) : SQLITE_NULL) {}

    bool isNull() const { return m_type == SQLITE_NULL; }
    bool isText() const { return m_type == SQLITE_TEXT; }

    bool integer(qint64& out) const
    {
        if (m_type != SQLITE_INTEGER)
            return false;
        out = sqlite3_value_int64(m_v);
        return true;
    }
    bool int32(int& out) const
    {
        qint64 v = 0;
        if (!integer(v) || v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max())
            return false;
        out = static_cast<int>(v);
        return true;
    }
    bool integerOr(qint64 absent, qint64& out) const
    {
        if (isNull()) {
            out = absent;
            return true;
        }
        return integer(out);
    }
    bool int32Or(int absent, int& out) const
    {
        if (isNull()) {
            out = absent;
            return true;
        }
        return int32(out);
    }
    bool integerOrNull(std::optional<qint64>& out) const
    {
        if (isNull()) {
            out.reset();
            return true;
        }
        qint64 v = 0;
        if (!integer(v))
            return false;
        out = v;
        return true;
    }
    bool number(double& out) const
    {
        if (m_type == SQLITE_INTEGER) {
            out = static_cast<double>(sqlite3_value_int64(m_v));
            return true;
        }
        if (m_type == SQLITE_FLOAT) {
            out = sqlite3_value_double(m_v);
            return true;
        }
        return false;
    }
    /// The UTF-8 bytes of a text value (as SqliteStatement::utf8View).
    QByteArrayView bytes() const
    {
        const auto* data = reinterpret_cast<const char*>(sqlite3_value_text(m_v));
        return QByteArrayView(data, sqlite3_value_bytes(m_v));
    }
    bool textOrNull(std::optional<QString>& out) const
    {
        if (isNull()) {
            out.reset();
            return true;
        }
        if (!isText())
            return false;
        const QByteArrayView text = bytes();
        out = QString::fromUtf8(text.data(), text.size());
        return true;
    }

private:
    sqlite3_value* m_v;
    int m_type;
};

} // namespace zv
