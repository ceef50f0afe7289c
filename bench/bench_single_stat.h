#pragma once

namespace zv::bench {

class BenchBook;

/// The single-item statistics page of the current book's largest spending
/// category over 2026, and that category's bill sheet for November 2026.
void registerSingleStatBenchmarks(BenchBook* book);

} // namespace zv::bench
