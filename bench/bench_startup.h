#pragma once

namespace zv::bench {

class BenchBook;

/// The release application started as a new process on the book, to its
/// first painted month, beside an empty Qt window started the same way.
void registerStartupBenchmarks(BenchBook* book);

} // namespace zv::bench
