#pragma once

namespace zv::bench {

class BenchBook;

/// The desktop home's month switch: a month picked in the chooser to the painted rows.
void registerHomeSwitchBenchmarks(BenchBook* book);

} // namespace zv::bench
