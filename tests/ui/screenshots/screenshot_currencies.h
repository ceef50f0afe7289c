#pragma once

namespace zv::test {

/// Stores the currency catalogue the cases' currency screens and rates read
/// (CNY as the reference, USD, EUR, JPY, HKD, GBP, CHF, AUD) with a fresh
/// refresh stamp, so no case asks a server for a rate and every run starts
/// from the same choices.
void storeCurrencyCatalogue();

} // namespace zv::test
