#pragma once

namespace zv::bench {

class BenchBook;

/// Registers the bill editor's benchmarks on the book: the spending category
/// grid of the current book shown ("category_grid", within 100 ms) and a
/// spending saved with its account's balance ("spending_save", under 50 ms).
/// They need a widget application.
void registerEditorBenchmarks(BenchBook* book);

} // namespace zv::bench
