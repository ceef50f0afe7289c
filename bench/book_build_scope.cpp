#include "book_build_scope.h"

#include "db/bill_derived_schema.h"
#include "db/db_schema.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <QVariant>

#include <utility>

namespace zv::bench {

namespace {

/// A statement of the build; its error text, empty on success.
QString run(QSqlDatabase& db, const QString& sql, const QVariantList& args = {})
{
    QSqlQuery q(db);
    if (!q.prepare(sql))
        return q.lastError().text() + QStringLiteral(" in: ") + sql;
    for (const QVariant& v : args)
        q.addBindValue(v);
    if (!q.exec())
        return q.lastError().text() + QStringLiteral(" in: ") + sql;
    return QString();
}

QString pragmaValue(QSqlDatabase& db, const char* name)
{
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("PRAGMA ") + QLatin1String(name)) || !q.next())
        return QString();
    return q.value(0).toString();
}

} // namespace

BookBuildScope::BookBuildScope(QSqlDatabase db) : m_db(std::move(db))
{
    // The four values are read before the first is changed, or the destructor would restore the
    // build's own settings.
    m_journal = pragmaValue(m_db, "journal_mode");
    m_synchronous = pragmaValue(m_db, "synchronous");
    m_cache = pragmaValue(m_db, "cache_size");
    m_threads = pragmaValue(m_db, "threads");
    setPragma("journal_mode", QStringLiteral("OFF"));
    setPragma("synchronous", QStringLiteral("OFF"));
    // A negative cache size counts KiB instead of pages: 262144 KiB is 256 MiB.
    setPragma("cache_size", QStringLiteral("-262144"));
    setPragma("threads", QStringLiteral("4"));
}

BookBuildScope::~BookBuildScope()
{
    setPragma("journal_mode", m_journal);
    setPragma("synchronous", m_synchronous);
    setPragma("cache_size", m_cache);
    setPragma("threads", m_threads);
}

void BookBuildScope::setPragma(const char* name, const QString& value)
{
    // Pragmas take no bound values; these are SQLite's own words and numbers.
    if (!value.isEmpty())
        QSqlQuery(m_db).exec(QStringLiteral("PRAGMA %1 = %2").arg(QLatin1String(name), value));
}

QString BookBuildScope::dropBillIndexes()
{
    QStringList drops;
    {
        // Indexes without SQL text are the ones SQLite makes itself for key and unique
        // constraints; they cannot be dropped, so the query leaves them out. The inner block ends
        // the query before the drops run, because an open read of the schema table would block
        // them.
        QSqlQuery q(m_db);
        if (!q.exec(QStringLiteral("SELECT type, name FROM sqlite_master WHERE tbl_name = 'user_bill' "
                                   "AND type IN ('index', 'trigger') AND sql IS NOT NULL")))
            return q.lastError().text();
        while (q.next())
            drops << QStringLiteral("DROP %1 \"%2\"").arg(q.value(0).toString().toUpper(), q.value(1).toString());
    }
    for (const QString& sql : std::as_const(drops)) {
        if (const QString failed = run(m_db, sql); !failed.isEmpty())
            return failed;
    }
    return QString();
}

QString BookBuildScope::restoreBillIndexes()
{
    // Runs after the bills are in the table, so the indexes are built over finished data and
    // triggers made here do not fire for those bills.
    for (const QString& sql : DbSchema::indexSqls() + BillDerivedSchema::createSqls()) {
        if (const QString failed = run(m_db, sql); !failed.isEmpty())
            return failed;
    }
    // Neither the word index nor the statistics hold the bills yet.
    for (const char* key : {BillDerivedSchema::kFtsFillKey, BillDerivedSchema::kStatFillKey}) {
        if (const QString failed =
                run(m_db, QStringLiteral("INSERT OR REPLACE INTO bill_derived_meta (key, value) VALUES (?, ?)"),
                    {QString::fromLatin1(key), QString()});
            !failed.isEmpty())
            return failed;
    }
    return QString();
}

} // namespace zv::bench
