#pragma once

#include "db/sql_statement.h"

#include <QSqlDatabase>
#include <QSqlQuery>

#include <memory>

namespace zv {

/// A statement run through the QtSql driver: the general way, taken when the
/// driver's SQLite cannot be reached directly (see SqliteHandle).
class QueryStatement final : public SqlStatement
{
public:
    /// A forward-only statement prepared on the connection.
    static DbResult<std::unique_ptr<QueryStatement>> prepare(const QSqlDatabase& db, const QString& sql);
    /// Reads a query that has already run (positioned before its first row).
    explicit QueryStatement(QSqlQuery query, QString sql = QString());

    DbResult<void> run(const QVariantList& args) override;
    void finish() override { m_query.finish(); }

    bool next() override;
    QString error() const override { return m_error; }
    QStringList columnNames() const override;
    int columnCount() const override;
    Kind kind(int c) const override;
    qint64 integer(int c) const override { return m_query.value(c).toLongLong(); }
    double real(int c) const override { return m_query.value(c).toDouble(); }
    QString text(int c) const override { return m_query.value(c).toString(); }
    QByteArray utf8(int c) const override { return text(c).toUtf8(); }
    QVariant value(int c) const override { return m_query.value(c); }

private:
    QSqlQuery m_query;
    QString m_sql;
    QString m_error;
    /// The column count of the current run (the record costs a field per column).
    mutable int m_columns = -1;
};

} // namespace zv
