#pragma once

namespace zv::bench {

class BenchBook;

/// Registers, for the book's size, the CSV export of every bill of the shop
/// ledger after its raw sqlite3 floor.
void registerExportBenchmarks(BenchBook* book);

} // namespace zv::bench
