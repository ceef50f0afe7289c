#pragma once

#include "model/asset.h"

#include <optional>

namespace zv::bench {

class BenchBook;

/// The user's account with the most bills among those of `type` (-1: any),
/// counted with the detail statement; its count in `count`.
std::optional<Asset> busiestAccount(BenchBook* book, int type, qsizetype* count);

/// The user's account whose bill count is nearest 20,000; its count in `count`.
std::optional<Asset> accountNearTwentyThousand(BenchBook* book, qsizetype* count);

/// Registers the asset list shown from the local table (the user's
/// accounts, grouped with their totals and the month's balance sheet) and
/// the detail base of the account with the most bills (its bills read and
/// grouped by month with every group's totals).
void registerAssetBenchmarks(BenchBook* book);

} // namespace zv::bench
