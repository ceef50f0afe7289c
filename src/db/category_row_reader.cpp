/*
 * Fills a category from a statement's current row through a column mapping made once at
 * construction. A missing column or an unexpected value makes the read answer false.
 */
#include "db/category_row_reader.h"

namespace zv {

namespace {

// The columns read, in this order.
enum Column
{
    // These values are positions in the name list passed to m_columns below, so both must change
    // together.
    kId,
    kName,
    kType,
    kSort,
    kIcon,
    kUserId,
    kParentId,
    kLevel,
    kEditable,
    kBookId,
};

} // namespace

CategoryRowReader::CategoryRowReader(const RowSource& rows)
    : m_columns(rows,
                {"id", "name", "type", "sort", "icon", "userid", "parentid", "level", "editable", "bookid"})
{
}

bool CategoryRowReader::read(const RowSource& rows, Category& cat) const
{
    if (!m_columns.complete())
        return false;
    const ColumnReader& c = m_columns;
    const RowSource& q = rows;
    qint64 bookId = -1;
    int editable = 1;
    // The chain stops at the first failing read. NULL becomes -1 for the book and 1 for editable,
    // but a NULL type rejects the row.
    const bool ok = c.integerOr(q, kBookId, -1, bookId) && c.integerOrNull(q, kId, cat.id) &&
                    c.textOrNull(q, kName, cat.name) && c.textOrNull(q, kIcon, cat.icon) &&
                    c.textOrNull(q, kUserId, cat.userid) && c.int32(q, kType, cat.type) &&
                    c.int32OrNull(q, kSort, cat.sort) && c.int32Or(q, kEditable, 1, editable) &&
                    c.integerOrNull(q, kParentId, cat.parentid) && c.int32OrNull(q, kLevel, cat.level);
    cat.bookId = bookId;
    cat.editable = editable;
    // Clears any sub-list left in the object passed in, as a single row never carries one.
    cat.subList.reset();
    return ok;
}

} // namespace zv
