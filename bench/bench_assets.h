#pragma once

namespace zv::bench {

class BenchBook;

/// Registers the asset list shown from the local table (the user's
/// accounts, grouped with their totals and the month's balance sheet) and
/// the detail base of the account with the most bills (its bills read and
/// grouped by month with every group's totals).
void registerAssetBenchmarks(BenchBook* book);

} // namespace zv::bench
