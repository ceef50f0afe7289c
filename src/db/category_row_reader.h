#pragma once

#include "db/column_reader.h"
#include "model/category.h"

namespace zv {

/// Reads category-table rows straight from the columns of a statement, for the
/// categories of a bill list. A row it accepts (every column present and
/// holding what the table declares, see ColumnReader) gives exactly what
/// Category::fromJson makes of it; any other row is left to that reading.
class CategoryRowReader final
{
public:
    /// Maps the columns of the result; the statement is on a row.
    explicit CategoryRowReader(const RowSource& rows);

    const QStringList& columnNames() const { return m_columns.names(); }

    /// Fills the category from the current row; false when the row
    /// needs the general reading (the category is then partly filled).
    bool read(const RowSource& rows, Category& cat) const;

private:
    ColumnReader m_columns;
};

} // namespace zv
