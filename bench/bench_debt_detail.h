#pragma once

namespace zv::bench {

class BenchBook;

/// Registers the detail page of a debt with 2,000 bills: a fixture debt is
/// added to the run's copy of the book, its page is made, reads and groups
/// its bills and is drawn; the fixture is removed afterwards.
void registerDebtDetailBenchmarks(BenchBook* book);

} // namespace zv::bench
