#pragma once

namespace zv::bench {

class BenchBook;

/// The calendar view opened on a month of the book's current book.
void registerCalendarBenchmarks(BenchBook* book);

} // namespace zv::bench
