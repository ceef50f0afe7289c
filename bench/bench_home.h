#pragma once

namespace zv::bench {

class BenchBook;

/// The desktop home frame showing the home month of the book's current book.
void registerHomeBenchmarks(BenchBook* book);

} // namespace zv::bench
