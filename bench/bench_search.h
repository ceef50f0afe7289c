#pragma once

namespace zv::bench {

class BenchBook;

/// Registers, for the book's size, the benchmark of the search screen: from
/// the keyword "coffee" reaching the page until its grouped results are
/// drawn.
void registerSearchBenchmarks(BenchBook* book);

} // namespace zv::bench
