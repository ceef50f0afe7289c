// Benchmarks of the asset screens' loads on the generated book: the asset
// list from the local table and the detail base of one account.

#include "bench_assets.h"

#include "bench_book.h"
#include "bench_timing.h"
#include "book_generator.h"
#include "raw_sqlite.h"

#include "core/shared_functions.h"
#include "db/asset_dao.h"
#include "db/asset_data_helper.h"
#include "db/bill_dao.h"
#include "db/currency_dao.h"
#include "db/db_transaction.h"
#include "net/currency_rate_loader.h"
#include "ui/asset/list/asset_list_state.h"

#include <cstdlib>
#include <optional>

namespace zv::bench {

namespace {

QString userId()
{
    return QString::fromLatin1(BookGenerator::kUserId);
}

/// Rates for every currency of the book, fresh, so that the list converts
/// without asking a server.
void storeRates()
{
    QList<Currency> rates;
    for (const auto& [code, price] : {std::pair{"CNY", 1.0}, {"USD", 7.1}, {"EUR", 7.7}, {"JPY", 0.048}}) {
        Currency c;
        c.symbol = QString::fromLatin1(code);
        c.name = c.symbol;
        c.sign = c.symbol;
        c.baseprice = price;
        c.pricetime = 1700000000;
        rates << c;
    }
    (void)CurrencyDao().saveAll(rates);
    recordExpire(CurrencyRateLoader::kRefreshKey, false);
}

// 1. The asset list from the local table: the user's assets of every status
// with debts and loans, the price map, the grouping with its totals and the
// month's balance sheet (AssetListState::refreshLocal).
void assetListZv(benchmark::State& state, BenchBook* book)
{
    book->install();
    storeRates();
    AssetListState list;
    loop(
        state, book, "asset_list", false,
        [&]() -> qsizetype {
            list.refreshLocal();
            return list.assetStat().assetList().size();
        },
        "assets");
}

// 2. The accounts the details benchmarks (bench_asset_open.cpp) and the
// deletions below work on, counted with the statement of the account's list.

constexpr const char* kAccountSql =
    "SELECT * FROM user_bill WHERE +userid=? AND (assetid=? OR fromid=? OR targetid=?) AND status!=? "
    "ORDER BY time DESC, packid DESC, id DESC";
constexpr const char* kAccountIdsSql =
    "SELECT id FROM user_bill WHERE +userid=? AND (assetid=? OR fromid=? OR targetid=?) AND status!=?";

/// The bound values of the account statements below.
QVariantList accountArgs(const Asset& account)
{
    return {userId(), account.assetId, account.assetId, account.assetId, Bill::kStatusDeleted};
}

/// The account whose bill count is nearest 20,000, counted with the floor's
/// statement so that finding it costs no reading of bills.
std::optional<Asset> accountNearTarget(BenchBook* book)
{
    const DbResult<QList<Asset>> assets = AssetDao().listAllAssets(userId(), -1);
    if (!assets)
        return std::nullopt;
    constexpr qsizetype kTarget = 20000;
    RawSqlite raw(book->path());
    std::optional<Asset> nearestAsset;
    qsizetype nearest = -1;
    for (const Asset& a : assets.value()) {
        const qsizetype count =
            raw.readAll(kAccountSql, accountArgs(a));
        if (count >= 0 && (nearest < 0 || std::abs(count - kTarget) < std::abs(nearest - kTarget))) {
            nearest = count;
            nearestAsset = a;
        }
    }
    return nearestAsset;
}

// 3. Deleting, on the device, the account with the most bills
// (AssetDataHelper::deleteAsset): its row goes, its transfers and
// repayments are removed and its other bills unlinked, in one transaction.
// Each run is rolled back afterwards, outside the timing, so every run
// deletes the same account from the same book.
void deleteLoop(benchmark::State& state, BenchBook* book, const char* family, const Asset& account,
                qsizetype bills);

void assetDeleteZv(benchmark::State& state, BenchBook* book)
{
    book->install();
    qsizetype count = 0;
    const std::optional<Asset> busiest = busiestAccount(book, -1, &count);
    if (!busiest) {
        state.SkipWithError("no accounts");
        return;
    }
    deleteLoop(state, book, "asset_delete", *busiest, count);
}

// 3b. The same for the personal account nearest 20,000 bills.
void assetDeleteTypicalZv(benchmark::State& state, BenchBook* book)
{
    book->install();
    const std::optional<Asset> account = accountNearTarget(book);
    if (!account) {
        state.SkipWithError("no accounts");
        return;
    }
    RawSqlite raw(book->path());
    const qsizetype count = raw.readAll(kAccountIdsSql, accountArgs(*account));
    deleteLoop(state, book, "asset_delete_typical", *account, count);
}

void deleteLoop(benchmark::State& state, BenchBook* book, const char* family, const Asset& account, qsizetype bills)
{
    const DbResult<QSqlDatabase> db = TableAccess::connection();
    if (!db) {
        state.SkipWithError("no database");
        return;
    }
    double total = 0;
    for (auto _ : state) {
        DbTransaction undo(db.value());
        bool ok = false;
        const double t = timed([&] { ok = AssetDataHelper().deleteAsset(userId(), account.assetId).ok(); });
        undo.rollback();
        if (!ok) {
            state.SkipWithError("the deletion failed");
            return;
        }
        state.SetIterationTime(t);
        total += t;
    }
    state.counters["bills"] = static_cast<double>(bills);
    finish(state, family, book->bills(), total, false);
}

} // namespace

std::optional<Asset> accountNearTwentyThousand(BenchBook* book, qsizetype* count)
{
    std::optional<Asset> account = accountNearTarget(book);
    *count = account ? RawSqlite(book->path()).readAll(kAccountIdsSql, accountArgs(*account)) : -1;
    return account;
}

std::optional<Asset> busiestAccount(BenchBook* book, int type, qsizetype* count)
{
    const DbResult<QList<Asset>> assets = AssetDao().listAllAssets(userId(), -1);
    if (!assets)
        return std::nullopt;
    RawSqlite raw(book->path());
    std::optional<Asset> busiest;
    *count = -1;
    for (const Asset& a : assets.value()) {
        if (type >= 0 && a.type != type)
            continue;
        const qsizetype n = raw.readAll(kAccountIdsSql, accountArgs(a));
        if (n > *count) {
            *count = n;
            busiest = a;
        }
    }
    return busiest;
}

void registerAssetBenchmarks(BenchBook* book)
{
    add("asset_list/zv", book, assetListZv);
    add("asset_delete/zv", book, assetDeleteZv);
    add("asset_delete_typical/zv", book, assetDeleteTypicalZv);
}

} // namespace zv::bench
