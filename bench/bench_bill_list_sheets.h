#pragma once

namespace zv::bench {

class BenchBook;

/// Registers, for the book's size, the benchmark of the flagged-bill sheet
/// over one year of the current book, from its creation until its first
/// rows are drawn.
void registerBillListSheetBenchmarks(BenchBook* book);

} // namespace zv::bench
