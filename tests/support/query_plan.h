#pragma once

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <QVariantList>

namespace zv::test {

/// SQLite's plan for `sql` with the bound `args`: the detail text of each
/// step, in order. A statement that fails gives its error as the one line,
/// so a check on the plan fails with the reason in its message.
inline QStringList queryPlan(const QSqlDatabase& db, const QString& sql, const QVariantList& args = {})
{
    QSqlQuery q(db);
    if (!q.prepare(QStringLiteral("EXPLAIN QUERY PLAN ") + sql))
        return {q.lastError().text()};
    for (const QVariant& v : args)
        q.addBindValue(v);
    if (!q.exec())
        return {q.lastError().text()};
    QStringList plan;
    while (q.next())
        plan << q.value(3).toString();
    return plan;
}

} // namespace zv::test
