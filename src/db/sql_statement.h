#pragma once

#include "db/db_result.h"
#include "db/row_source.h"

#include <QVariantList>

namespace zv {

/// A prepared statement that runs again and again with new values.
class SqlStatement : public RowSource
{
public:
    /// Binds the values in order (one per mark) and runs the statement; its
    /// rows are then read with next(). A failure is worded with the SQL.
    virtual DbResult<void> run(const QVariantList& args) = 0;
    /// Ends the reading: the statement keeps its prepared form but holds no
    /// lock on the file and no values.
    virtual void finish() = 0;
};

} // namespace zv
