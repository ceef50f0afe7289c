#pragma once

namespace zv::bench {

class BenchBook;

/// Registers the openings of an account's details page, each from a new page
/// to its first painted frame, beside a floor that reads the rows the page
/// reads: the account nearest 20,000 bills, the account with the most bills
/// (also with a new connection and the file out of the system's cache) and
/// the credit card with the most bills.
void registerAssetOpenBenchmarks(BenchBook* book);

} // namespace zv::bench
