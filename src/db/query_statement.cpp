/*
 * Runs SQL through QSqlQuery and offers its rows through the row source interface. run binds and
 * executes, next steps forward, and the column getters read the current row. A failed run is
 * returned to the caller, while a failed step is held for error(); both are also reported to
 * DBProvider.
 */
#include "db/query_statement.h"

#include "db/db_provider.h"

#include <QSqlError>
#include <QSqlRecord>

namespace zv {

DbResult<std::unique_ptr<QueryStatement>> QueryStatement::prepare(const QSqlDatabase& db, const QString& sql)
{
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (!query.prepare(sql))
        return DbError{query.lastError().text() + QStringLiteral(" in: ") + sql};
    return std::make_unique<QueryStatement>(std::move(query), sql);
}

QueryStatement::QueryStatement(QSqlQuery query, QString sql) : m_query(std::move(query)), m_sql(std::move(sql))
{
}

DbResult<void> QueryStatement::run(const QVariantList& args)
{
    // Both values belong to the run before: an old error would make a complete reading look cut
    // off, and -1 makes columnCount count again.
    m_error.clear();
    m_columns = -1;
    // Values are bound by position, so args must follow the order of the placeholders.
    for (const QVariant& v : args)
        m_query.addBindValue(v);
    if (!m_query.exec()) {
        DBProvider::noteError(m_query.lastError());
        return DbError{m_query.lastError().text() + QStringLiteral(" in: ") + m_sql};
    }
    return {};
}

bool QueryStatement::next()
{
    if (m_query.next())
        return true;
    // The driver ends the rows on a failed step as on the last row; only
    // its error tells a cut-off reading from a complete one.
    const QSqlError err = m_query.lastError();
    if (err.isValid()) {
        DBProvider::noteError(err);
        m_error = err.text() + QStringLiteral(" in: ") + m_sql;
    }
    return false;
}

QStringList QueryStatement::columnNames() const
{
    // The record costs a field object per column: built once per call.
    QStringList names;
    const QSqlRecord rec = m_query.record();
    names.reserve(rec.count());
    for (int i = 0; i < rec.count(); ++i)
        names << rec.fieldName(i);
    return names;
}

int QueryStatement::columnCount() const
{
    if (m_columns < 0)
        m_columns = m_query.record().count();
    return m_columns;
}

RowSource::Kind QueryStatement::kind(int c) const
{
    const QVariant v = m_query.value(c);
    // Tested before the type, because a null QVariant can still carry a type such as QString and
    // would pass for a text.
    if (v.isNull())
        return Kind::Null;
    switch (v.typeId()) {
    case QMetaType::LongLong:
    case QMetaType::Int:
        return Kind::Integer;
    case QMetaType::Double:
        return Kind::Real;
    case QMetaType::QString:
        return Kind::Text;
    default:
        return Kind::Blob;
    }
}

} // namespace zv
