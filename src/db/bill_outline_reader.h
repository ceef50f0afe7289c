#pragma once

#include "db/db_result.h"
#include "db/row_source.h"
#include "model/bill.h"

#include <QList>
#include <QString>

#include <memory>
#include <vector>

namespace zv {

/// Reads bills in outline: only the columns a grouped list needs for its
/// totals and the shape of its rows (type, amount, time, accounts, pack,
/// extension and images), each bill with the refund bills and
/// reimbursement records its extension names. An account's month can hold
/// thousands of bills of which one screen is drawn; the texts, the category
/// and the rest are read only for the rows shown.
///
/// A sub-bill that the reading holds is its outline copy, any other its
/// outline read by id: the totals take a sub-bill's amounts only.
class BillOutlineReader final
{
public:
    BillOutlineReader() = delete;

    /// The columns an outline statement selects, in the order read().
    static QString columns();
    /// The outlines of every row of the statement, sub-bills attached. An
    /// error when a row holds anything the general reading would word or
    /// skip (the caller then reads those bills whole).
    static DbResult<QList<std::shared_ptr<Bill>>> read(RowSource& rows);

private:
    static bool readRow(const RowSource& rows, Bill& out);
    /// `ids` are the bills' ids in their order, `owners` the places of the
    /// bills whose extensions name sub-bills.
    static DbResult<void> attachSubBills(QList<std::shared_ptr<Bill>>& bills, const std::vector<qint64>& ids,
                                         const std::vector<qsizetype>& owners);
    /// The outlines of the rows with these ids, in one statement; false when
    /// a row needs the general reading or the statement fails.
    static bool readByIds(const QList<qint64>& ids, QList<Bill>& out);
};

} // namespace zv
