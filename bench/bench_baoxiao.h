#pragma once

namespace zv::bench {

class BenchBook;

/// Registers, for the book's size, the reimbursement page's list of the
/// current book (all reimbursable bills, no keyword) after its raw sqlite3
/// floor.
void registerBaoxiaoBenchmarks(BenchBook* book);

} // namespace zv::bench
