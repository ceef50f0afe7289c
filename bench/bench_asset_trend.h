#pragma once

namespace zv::bench {

class BenchBook;

/// Registers the asset trend of the current year: every counted account's
/// month-end balances computed from all its bills and a stored month per
/// account and month over the ten years, a year of balance sheets built and
/// the page drawn, beside the floor of reading those bills and months.
void registerAssetTrendBenchmarks(BenchBook* book);

} // namespace zv::bench
