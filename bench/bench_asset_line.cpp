// 12. The balance history of the account with the most bills: the page is
// made at a desktop size, computes the five years up to now from every bill
// of the account (the month flows run over the whole history) and is drawn.
// The floor reads the same bills with the statement listByAsset runs.

#include "bench_asset_line.h"

#include "bench_assets.h"
#include "bench_book.h"
#include "bench_timing.h"
#include "book_generator.h"
#include "raw_sqlite.h"

#include "model/bill.h"
#include "ui/assetrecord/assetline/list/asset_line_page.h"
#include "ui/assetrecord/assetline/list/asset_line_state.h"
#include "ui/kit/base_page.h"

#include <QCoreApplication>
#include <QPixmap>

#include <memory>

namespace zv::bench {

namespace {

constexpr const char* kAccountBillsSql =
    "SELECT * FROM user_bill WHERE +userid=? AND (assetid=? OR fromid=? OR targetid=?) AND status!=? AND time>0 "
    "ORDER BY time DESC, packid DESC, id DESC";

void assetLineRaw(benchmark::State& state, BenchBook* book)
{
    book->install();
    qsizetype count = 0;
    const std::optional<Asset> account = busiestAccount(book, -1, &count);
    if (!account) {
        state.SkipWithError("no accounts");
        return;
    }
    RawSqlite raw(book->path());
    const QVariantList args{QString::fromLatin1(BookGenerator::kUserId), account->assetId, account->assetId,
                            account->assetId, Bill::kStatusDeleted};
    loop(state, book, "asset_line", true, [&] { return raw.readAll(kAccountBillsSql, args); });
}

void assetLineZv(benchmark::State& state, BenchBook* book)
{
    book->install();
    qsizetype count = 0;
    const std::optional<Asset> account = busiestAccount(book, -1, &count);
    if (!account) {
        state.SkipWithError("no accounts");
        return;
    }
    double total = 0;
    qsizetype months = 0;
    for (auto _ : state) {
        std::unique_ptr<AssetLinePage> page;
        bool loaded = false;
        const double t = timed([&] {
            page.reset(BasePage::create<AssetLinePage>(*account));
            page->resize(1280, 800);
            page->show();
            // The history is computed from the event loop once the page is shown.
            loaded = serveUntil([&] { return page->state()->isLoaded(); });
            (void)page->grab();
        });
        months = page->state()->history().size();
        page.reset();
        if (!loaded) {
            state.SkipWithError("the balance history did not load");
            return;
        }
        state.SetIterationTime(t);
        total += t;
    }
    state.counters["months"] = static_cast<double>(months);
    state.counters["account_bills"] = static_cast<double>(count);
    finish(state, "asset_line", book->bills(), total, false);
}

} // namespace

void registerAssetLineBenchmarks(BenchBook* book)
{
    add("asset_line/raw", book, assetLineRaw);
    add("asset_line/zv", book, assetLineZv);
}

} // namespace zv::bench
