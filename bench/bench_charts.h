#pragma once

namespace zv::bench {

/// Painting the time charts at a desktop size; they need no generated book.
void registerChartBenchmarks();

} // namespace zv::bench
