#pragma once

namespace zv::bench {

class BenchBook;

/// The statistics page over the kept totals: all time over all three books,
/// the switch between month, year and all time, and the building of the
/// kept totals and the word index for a file of an earlier build.
void registerStatTotalsBenchmarks(BenchBook* book);

} // namespace zv::bench
