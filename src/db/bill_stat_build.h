#pragma once

#include "db/db_result.h"

#include <functional>

namespace zv {

/// Counts the kept statistics (BillDerivedSchema) of every bill from
/// scratch, in one transaction on the calling thread's connection: the kept
/// rows, sub-bill links and changed marks go, every month of every book that
/// holds a bill is counted once, in the bill order (BillStatDao::recount,
/// so the rows equal those a month-by-month upkeep keeps), and the base
/// currency and time zone of the count are written with it. A process
/// stopped meanwhile leaves the tables as they were.
///
/// Months are found by a walk over the book's time index, never by marking
/// every bill's day first.
class BillStatBuild final
{
public:
    /// Hears how far the count is, 0 to 100, after each month.
    using Progress = std::function<void(int percent)>;

    /// The number of bills counted.
    static DbResult<qint64> run(const Progress& progress = {});
};

} // namespace zv
