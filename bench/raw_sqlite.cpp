/*
 * Runs SQL on one SQLite connection straight through the C API and reads the results into plain
 * values. A call goes from prepare to bind, then to drain for rows or a single step for a write;
 * readAll and exec do the whole path and finalize the statement themselves. A statement taken from
 * prepare belongs to its caller, who must finalize it before this object goes.
 */
#include "raw_sqlite.h"

#include <QByteArray>

#include <cstdio>
#include <string>

namespace zv::bench {

RawSqlite::RawSqlite(const QString& path)
{
    // Without SQLITE_OPEN_CREATE a missing file is an error, not a new empty database. SQLite
    // hands back a handle even then, so the message is read from it before it is closed.
    if (sqlite3_open_v2(path.toUtf8().constData(), &m_db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "cannot open %s: %s\n", qPrintable(path), sqlite3_errmsg(m_db));
        sqlite3_close(m_db);
        m_db = nullptr;
    }
}

RawSqlite::~RawSqlite()
{
    sqlite3_close(m_db);
}

bool RawSqlite::execPerKey(const char* sql, const QList<qint64>& keys) const
{
    sqlite3_stmt* stmt = prepare(sql);
    if (!stmt || !exec("BEGIN")) {
        sqlite3_finalize(stmt);
        return false;
    }
    bool ok = true;
    for (qint64 key : keys) {
        sqlite3_bind_int64(stmt, 1, key);
        // The step stands left of &&, so a failure does not stop the loop: if the second of three
        // keys fails, the third still runs, then all are rolled back.
        ok = sqlite3_step(stmt) == SQLITE_DONE && ok;
        // A stepped statement takes no new value until it is reset.
        sqlite3_reset(stmt);
    }
    sqlite3_finalize(stmt);
    return exec(ok ? "COMMIT" : "ROLLBACK") && ok;
}

sqlite3_stmt* RawSqlite::prepare(const char* sql) const
{
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(m_db, sql, -1, &stmt, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "cannot prepare %s: %s\n", sql, sqlite3_errmsg(m_db));
        return nullptr;
    }
    return stmt;
}

void RawSqlite::bind(sqlite3_stmt* stmt, const QVariantList& args)
{
    for (int i = 0; i < args.size(); ++i) {
        const QVariant& v = args.at(i);
        switch (v.typeId()) {
        case QMetaType::Int:
        case QMetaType::LongLong:
        case QMetaType::UInt:
        case QMetaType::ULongLong:
        case QMetaType::Bool:
            sqlite3_bind_int64(stmt, i + 1, v.toLongLong());
            break;
        case QMetaType::Double:
            sqlite3_bind_double(stmt, i + 1, v.toDouble());
            break;
        default: {
            const QByteArray text = v.toString().toUtf8();
            // SQLite counts parameters from 1. The bytes die with this block, so SQLITE_TRANSIENT
            // makes it copy them.
            sqlite3_bind_text(stmt, i + 1, text.constData(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
        }
        }
    }
}

int RawSqlite::drain(sqlite3_stmt* stmt)
{
    int rows = 0;
    std::string text;
    int rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        const int n = sqlite3_column_count(stmt);
        for (int c = 0; c < n; ++c) {
            switch (sqlite3_column_type(stmt, c)) {
            case SQLITE_INTEGER:
                (void)sqlite3_column_int64(stmt, c);
                break;
            case SQLITE_FLOAT:
                (void)sqlite3_column_double(stmt, c);
                break;
            case SQLITE_TEXT:
                text.assign(reinterpret_cast<const char*>(sqlite3_column_text(stmt, c)),
                            static_cast<size_t>(sqlite3_column_bytes(stmt, c)));
                break;
            case SQLITE_BLOB: {
                // Taken as a reader takes bytes: copied out of the statement.
                const auto* bytes = static_cast<const char*>(sqlite3_column_blob(stmt, c));
                // A zero-length blob comes back as a null pointer, which assign must not be given.
                text.assign(bytes ? bytes : "", static_cast<size_t>(sqlite3_column_bytes(stmt, c)));
                break;
            }
            default:
                break;
            }
        }
        ++rows;
    }
    return rc == SQLITE_DONE ? rows : -1;
}

int RawSqlite::readAll(const char* sql, const QVariantList& args) const
{
    sqlite3_stmt* stmt = prepare(sql);
    if (!stmt)
        return -1;
    bind(stmt, args);
    const int rows = drain(stmt);
    sqlite3_finalize(stmt);
    return rows;
}

bool RawSqlite::exec(const char* sql, const QVariantList& args) const
{
    sqlite3_stmt* stmt = prepare(sql);
    if (!stmt)
        return false;
    bind(stmt, args);
    const int rc = sqlite3_step(stmt);
    sqlite3_finalize(stmt);
    // Only one step is run, so a first row counts as success too.
    return rc == SQLITE_DONE || rc == SQLITE_ROW;
}

} // namespace zv::bench
