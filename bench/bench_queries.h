#pragma once

namespace zv::bench {

class BenchBook;

/// Registers, for the book's size, the benchmarks of one year's statistics
/// of the current book, the keyword search and the budget use of a month,
/// each after its raw sqlite3 floor.
void registerQueryBenchmarks(BenchBook* book);

} // namespace zv::bench
