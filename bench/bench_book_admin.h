#pragma once

namespace zv::bench {

class BenchBook;

/// The local deletes of a book's administration on the shop book: clearing
/// the year 2025 and the merge's delete of every synchronised bill.
void registerBookAdminBenchmarks(BenchBook* book);

} // namespace zv::bench
