#pragma once

#include "db/row_source.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <initializer_list>
#include <optional>

namespace zv {

/// The columns of one result, found once by name, and typed reads of the
/// current row for readers that build records straight from a statement.
///
/// A read answers false for a value whose reading is not certain (a text in
/// an integer column, a floating-point id, a blob ...), so that the reader
/// leaves the row to the record's general reading (json::rowToJson and the
/// record's fromJson), which decides and words the error. What a read does
/// accept it converts as that general reading does: SQL NULL is the null or
/// default the record declares, integers stay exact 64-bit integers.
class ColumnReader final
{
public:
    /// Finds the wanted columns, in their order, in the result (the
    /// statement is on a row).
    ColumnReader(const RowSource& rows, std::initializer_list<const char*> wanted);

    /// Every column name of the result, for the general reading.
    const QStringList& names() const { return m_names; }
    /// Whether every wanted column is in the result.
    bool complete() const { return m_complete; }

    /// The kind of wanted column c in the current row, and its index there.
    RowSource::Kind kind(const RowSource& rows, int c) const { return rows.kind(m_index.at(c)); }
    int at(int c) const { return m_index.at(c); }

    bool integer(const RowSource& rows, int c, qint64& out) const;
    bool int32(const RowSource& rows, int c, int& out) const;
    /// NULL reads as `absent`.
    bool integerOr(const RowSource& rows, int c, qint64 absent, qint64& out) const;
    bool int32Or(const RowSource& rows, int c, int absent, int& out) const;
    bool integerOrNull(const RowSource& rows, int c, std::optional<qint64>& out) const;
    bool int32OrNull(const RowSource& rows, int c, std::optional<int>& out) const;
    /// An integer or a floating-point number, as a double.
    bool number(const RowSource& rows, int c, double& out) const;
    bool text(const RowSource& rows, int c, QString& out) const;
    bool textOrNull(const RowSource& rows, int c, std::optional<QString>& out) const;

private:
    QStringList m_names;
    QList<int> m_index;
    bool m_complete = true;
};

} // namespace zv
