#pragma once

#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <initializer_list>
#include <optional>

namespace zv {

/// The columns of one query result, found once by name, and typed reads of
/// the current row for readers that build records straight from a query.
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
    /// Finds the wanted columns, in their order, in the query's result (the
    /// query is on a row).
    ColumnReader(const QSqlQuery& query, std::initializer_list<const char*> wanted);

    /// Every column name of the result, for the general reading.
    const QStringList& names() const { return m_names; }
    /// Whether every wanted column is in the result.
    bool complete() const { return m_complete; }

    /// The value of wanted column c in the current row.
    QVariant value(const QSqlQuery& query, int c) const { return query.value(m_index.at(c)); }

    bool integer(const QSqlQuery& query, int c, qint64& out) const;
    bool int32(const QSqlQuery& query, int c, int& out) const;
    /// NULL reads as `absent`.
    bool integerOr(const QSqlQuery& query, int c, qint64 absent, qint64& out) const;
    bool int32Or(const QSqlQuery& query, int c, int absent, int& out) const;
    bool integerOrNull(const QSqlQuery& query, int c, std::optional<qint64>& out) const;
    bool int32OrNull(const QSqlQuery& query, int c, std::optional<int>& out) const;
    /// An integer or a floating-point number, as a double.
    bool number(const QSqlQuery& query, int c, double& out) const;
    bool text(const QSqlQuery& query, int c, QString& out) const;
    bool textOrNull(const QSqlQuery& query, int c, std::optional<QString>& out) const;

    /// The value as an exact integer when the driver gave it as one.
    static bool integerOf(const QVariant& v, qint64& out);
    /// The value as a text when the driver gave it as one.
    static bool textOf(const QVariant& v, QString& out);

private:
    QStringList m_names;
    QList<int> m_index;
    bool m_complete = true;
};

} // namespace zv
