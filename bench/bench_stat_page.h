#pragma once

namespace zv::bench {

class BenchBook;

/// The statistics page opened on a month and on a year of the current book.
void registerStatPageBenchmarks(BenchBook* book);

} // namespace zv::bench
