#pragma once

#include "db/bill_list_assembler.h"
#include "db/db_result.h"
#include "model/bill.h"

#include <QString>

#include <functional>

namespace zv {

/// The bills of one book's period (BillDao::timeConditions) read in the
/// order the table stores them instead of through the book's time index.
///
/// A list by time reaches each row through the index, a search from the top
/// of the table for every row; a book whose rows are not stored in time order
/// pays that for every bill (most of a long export's reading). Here the
/// period's ids come from the time index alone (no row read), and the rows
/// are then read in id order, a step to the next row for rows stored near
/// each other and a fresh search only past a run of other rows, so a table
/// whose ids do not follow the time costs about what the index reading costs.
///
/// Each bill is what BillDao::listByTime with `loadParentCategory` reads for
/// the row, except that its refund bills and reimbursement records are not
/// read: its category and that category's parent are given as a list reading
/// gives them. The order is left to the caller (`Key`).
class BillPeriodScan final
{
public:
    /// Where a bill goes in a list by time (time, pack id, id, as
    /// BillDao::billOrderCols): a pack id of NULL before any other, as SQLite
    /// orders it.
    struct Key
    {
        qint64 time = 0;
        bool packIdKnown = true;
        qint64 packId = -1;
        qint64 id = 0;
        /// Ascending order.
        bool operator<(const Key& other) const;
    };

    /// Sees one bill of the period; the bill is reused for the next one and
    /// may be changed.
    using Each = std::function<void(Bill& bill, const Key& key)>;

    enum class Outcome
    {
        Read,
        /// A row needs the general reading (a value of an unexpected kind):
        /// the period must be read as a list instead; `each` may have seen
        /// some of its bills already.
        NeedsList,
    };

    /// Rows met between two wanted ones before the reading searches for the
    /// next wanted row instead of stepping on: a search costs about as much
    /// as reading a few rows.
    static constexpr int kStrayRows = 8;

    /// Reads the bills of the book in [startSec, endSec] (both included) on
    /// the connection of the calling thread, in one read transaction.
    /// `categories`: categories kept across the periods of one run (read
    /// once); none for this period only.
    static DbResult<Outcome> read(const QString& userId, qint64 bookId, qint64 startSec, qint64 endSec,
                                  BillListAssembler::Categories* categories, const Each& each);
};

} // namespace zv
