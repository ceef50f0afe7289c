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
#include "model/billlist/range_bill_list_credit.h"
#include "model/billlist/range_bill_list_month.h"
#include "net/currency_rate_loader.h"
#include "ui/asset/detail/abs_asset_detail_state.h"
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

/// The detail base as the account pages set it up: groups collapse, and
/// only the newest is open at first.
class MonthDetailState final : public AbsAssetDetailState
{
public:
    explicit MonthDetailState(const Asset& asset)
        : AbsAssetDetailState(asset, std::make_unique<RangeBillListMonth>(asset))
    {
        billList().setCollapseParam();
    }
};

class CreditDetailState final : public AbsAssetDetailState
{
public:
    explicit CreditDetailState(const Asset& asset)
        : AbsAssetDetailState(asset, std::make_unique<RangeBillListCredit>(asset))
    {
        billList().setCollapseParam();
    }
};

/// What opening a details page reads: the refresh, then the totals of the
/// group headers among the rows of the first screen (a closed month reads
/// its totals when its header is drawn). The number of bills held.
qsizetype openDetails(AbsAssetDetailState& detail)
{
    constexpr int kFirstScreenRows = 20;
    detail.doRefresh();
    const QList<BillListRow>& rows = detail.billList().rows;
    for (qsizetype i = 0; i < std::min<qsizetype>(rows.size(), kFirstScreenRows); ++i) {
        if (rows.at(i).isGroup())
            rows.at(i).group->totals();
    }
    return detail.billList().bills.size();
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

// 2. The details page of the account whose bill count is nearest 20,000 (the
// size the target names): its months, the newest month's bills grouped with
// their totals, and the totals of the other headers of the first screen.
// The floor reads every bill of the account with the statement of the whole
// list (BillDao::listByAsset), which the page no longer runs.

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


void assetDetailRaw(benchmark::State& state, BenchBook* book)
{
    book->install();
    const std::optional<Asset> account = accountNearTarget(book);
    if (!account) {
        state.SkipWithError("no accounts");
        return;
    }
    RawSqlite raw(book->path());
    const QVariantList args = accountArgs(*account);
    loop(state, book, "asset_detail", true, [&] { return raw.readAll(kAccountSql, args); });
}

void assetDetailZv(benchmark::State& state, BenchBook* book)
{
    book->install();
    const std::optional<Asset> account = accountNearTarget(book);
    if (!account) {
        state.SkipWithError("no accounts");
        return;
    }
    MonthDetailState detail(*account);
    loop(state, book, "asset_detail", false, [&] { return openDetails(detail); });
}

// 2b. The details page of the account with the most bills (in the generated
// book, three quarters of all bills): its months through the indexes, the
// newest month's bills and the first screen's totals. No floor: the floor
// statement would read every bill of the account, which the page does not.
void assetDetailLargestZv(benchmark::State& state, BenchBook* book)
{
    book->install();
    qsizetype count = 0;
    const std::optional<Asset> account = busiestAccount(book, -1, &count);
    if (!account) {
        state.SkipWithError("no accounts");
        return;
    }
    MonthDetailState detail(*account);
    loop(state, book, "asset_detail_largest", false, [&] { return openDetails(detail); });
    state.counters["account_bills"] = static_cast<double>(count);
    state.counters["peak_rss_MiB"] = BenchBook::peakResidentMiB();
}

// 2c. The details page of the credit card with the most bills, grouped by
// statement period.
void assetDetailCardZv(benchmark::State& state, BenchBook* book)
{
    book->install();
    qsizetype count = 0;
    const std::optional<Asset> card = busiestAccount(book, Asset::kTypeCredit, &count);
    if (!card) {
        state.SkipWithError("no cards");
        return;
    }
    CreditDetailState detail(*card);
    loop(state, book, "asset_detail_card", false, [&] { return openDetails(detail); });
    state.counters["account_bills"] = static_cast<double>(count);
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
    add("asset_detail/raw", book, assetDetailRaw);
    add("asset_detail/zv", book, assetDetailZv);
    add("asset_detail_largest/zv", book, assetDetailLargestZv);
    add("asset_detail_card/zv", book, assetDetailCardZv);
    add("asset_delete/zv", book, assetDeleteZv);
    add("asset_delete_typical/zv", book, assetDeleteTypicalZv);
}

} // namespace zv::bench
