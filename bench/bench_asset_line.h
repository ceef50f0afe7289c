#pragma once

namespace zv::bench {

class BenchBook;

/// Registers the balance history page of the account with the most bills:
/// five years of month-end balances computed from all its bills and drawn,
/// beside the floor of reading those bills.
void registerAssetLineBenchmarks(BenchBook* book);

} // namespace zv::bench
