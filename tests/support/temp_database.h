#pragma once

#include "db/db_provider.h"
#include "support/test_environment.h"

#include <QDir>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <QVariant>

namespace zv::test {

/// A database provider over a fresh folder of the test's temporary home,
/// installed as DBProvider::db() for its lifetime. The file opens on the
/// first query, as in the application.
class TempDatabase final
{
public:
    explicit TempDatabase(const QString& name = QStringLiteral("db"))
        : m_folder(TestEnvironment::newFolder(name)), m_provider(dataFolder(), documentsFolder())
    {
        QDir().mkpath(dataFolder());
        QDir().mkpath(documentsFolder());
        DBProvider::setInstance(&m_provider);
    }
    ~TempDatabase() { DBProvider::setInstance(nullptr); }
    TempDatabase(const TempDatabase&) = delete;
    TempDatabase& operator=(const TempDatabase&) = delete;

    QString dataFolder() const { return m_folder + QStringLiteral("/data"); }
    QString documentsFolder() const { return m_folder + QStringLiteral("/documents"); }
    QString dataFile() const { return dataFolder() + QStringLiteral("/zelvikapp.db"); }
    QString documentsFile() const { return documentsFolder() + QStringLiteral("/zelvikapp.db"); }
    DBProvider& provider() { return m_provider; }

    /// The open connection (opens the file); an invalid one on failure.
    QSqlDatabase db()
    {
        const DbResult<QSqlDatabase> r = m_provider.database();
        return r.ok() ? r.value() : QSqlDatabase();
    }
    /// The bills matching `where` on the provider's connection (inside its
    /// open transaction, if any); -1 when the statement fails.
    qint64 countBills(const QString& where = QStringLiteral("1"), const QVariantList& args = {})
    {
        QSqlQuery q(db());
        q.prepare(QStringLiteral("SELECT count(*) FROM user_bill WHERE ") + where);
        for (const QVariant& v : args)
            q.addBindValue(v);
        if (!q.exec() || !q.next())
            return -1;
        return q.value(0).toLongLong();
    }

private:
    QString m_folder;
    DBProvider m_provider;
};

/// A raw connection to an SQLite file outside the provider, for building
/// fixtures and inspecting files. Closed on destruction.
class SqlFile final
{
public:
    explicit SqlFile(const QString& path)
    {
        static int counter = 0;
        m_name = QStringLiteral("zv_test_file_%1").arg(++counter);
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
        db.setDatabaseName(path);
        db.open();
    }
    ~SqlFile()
    {
        QSqlDatabase::database(m_name, false).close();
        QSqlDatabase::removeDatabase(m_name);
    }
    SqlFile(const SqlFile&) = delete;
    SqlFile& operator=(const SqlFile&) = delete;

    QSqlDatabase db() const { return QSqlDatabase::database(m_name, false); }

    /// Runs a statement with bound values; the error text, empty on success.
    QString exec(const QString& sql, const QVariantList& args = {}) const
    {
        QSqlQuery q(db());
        if (!q.prepare(sql))
            return q.lastError().text();
        for (const QVariant& v : args)
            q.addBindValue(v);
        return q.exec() ? QString() : q.lastError().text();
    }
    /// The first column of the first row, or an invalid QVariant.
    QVariant scalar(const QString& sql, const QVariantList& args = {}) const
    {
        QSqlQuery q(db());
        q.prepare(sql);
        for (const QVariant& v : args)
            q.addBindValue(v);
        if (!q.exec() || !q.next())
            return QVariant();
        return q.value(0);
    }
    int userVersion() const { return scalar(QStringLiteral("PRAGMA user_version")).toInt(); }
    /// The tables of the schema, without those derived from the bills
    /// (BillDerivedSchema), which every opening adds.
    QStringList tableNames() const
    {
        QStringList names;
        QSqlQuery q(db());
        q.exec(
            QStringLiteral("SELECT name FROM sqlite_master WHERE type='table' AND name NOT LIKE 'sqlite_%' "
                           "AND name NOT GLOB 'bill_stat_*' AND name NOT GLOB 'bill_derived_*' "
                           "AND name NOT GLOB 'bill_remark_fts*' ORDER BY name"));
        while (q.next())
            names << q.value(0).toString();
        return names;
    }

private:
    QString m_name;
};

} // namespace zv::test
