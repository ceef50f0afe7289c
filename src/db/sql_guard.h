#pragma once

#include "db/table_def.h"

#include <QString>

namespace zv {

/// Checks the SQL fragments that data-access objects splice into statements.
/// Values are always bound; only column names and fixed condition texts are
/// ever spliced, and only when every name in them is a column of the table.
class SqlGuard final
{
public:
    /// A column name of the table, optionally followed by one comparison
    /// suffix ("!", "<" or ">") to which "=?" is appended.
    static bool isColumnWithOperator(const QString& entry, const TableDef& table);
    /// A complete condition ("time>=?", "(userid=? OR userid='')") made only
    /// of the table's columns, SQL keywords, "?" marks, numbers, operators,
    /// parentheses and the literals '' and '/'; the one other table a bill
    /// condition reads is the word index of remarks ("bill_remark_fts" with
    /// its rowid, through SELECT ... FROM ... WHERE ... MATCH). Anything else
    /// (other names, other text literals, comments, statement separators) is
    /// refused.
    static bool isSafeCondition(const QString& condition, const TableDef& table);
};

} // namespace zv
