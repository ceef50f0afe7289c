#pragma once

namespace zv::bench {

class BenchBook;

/// Registers, for the book's size, the benchmark of the flagged-bill sheet
/// over one year of the current book, from its creation until its first
/// rows are drawn, and the reading of a full reimbursement pack with its floor.
void registerBillListSheetBenchmarks(BenchBook* book);

} // namespace zv::bench
