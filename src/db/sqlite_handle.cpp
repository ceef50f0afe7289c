/*
 * Takes the raw SQLite handle out of the QtSql driver's variant; of() gives it on only when SQL
 * run through the driver names the same library source as the linked C API.
 */
#include "db/sqlite_handle.h"

#include <QSqlDriver>
#include <QSqlQuery>
#include <QVariant>

#include <sqlite3.h>

namespace zv {

sqlite3* SqliteHandle::pointer(const QSqlDatabase& db)
{
    if (!db.isOpen() || !db.driver())
        return nullptr;
    const QVariant handle = db.driver()->handle();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
        return nullptr;
    // constData() points at the stored pointer, not at the connection, hence the extra
    // dereference.
    return *static_cast<sqlite3* const*>(handle.constData());
}

sqlite3* SqliteHandle::of(const QSqlDatabase& db)
{
    sqlite3* const access = pointer(db);
    if (!access)
        return nullptr;
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("SELECT sqlite_source_id()")) || !q.next())
        return nullptr;
    if (q.value(0).toString() != QLatin1String(sqlite3_sourceid()))
        return nullptr;
    return access;
}

} // namespace zv
