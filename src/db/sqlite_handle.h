#pragma once

#include <QSqlDatabase>

struct sqlite3;

namespace zv {

/// The SQLite connection under a QtSql connection, for statements run
/// straight through the C API (SqliteStatement).
class SqliteHandle final
{
public:
    /// The connection's handle, or nullptr when it may not be used here: the
    /// connection is closed or not SQLite, or its driver was built with a
    /// SQLite of its own. A handle is only safe with the very library that
    /// made it; the distribution's driver loads the shared system library
    /// this program links, and the same source id on both sides is the check
    /// that it is that one.
    static sqlite3* of(const QSqlDatabase& db);
    /// The handle of an open SQLite connection without the check of its
    /// library: only to tell connections apart.
    static sqlite3* pointer(const QSqlDatabase& db);
};

} // namespace zv
