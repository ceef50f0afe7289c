// The reimbursement page: the current book's reimbursable bills of every
// state, with their refunds and reimbursement records, read, grouped by
// month into the list and drawn.

#include "bench_baoxiao.h"

#include "bench_book.h"
#include "bench_timing.h"
#include "book_generator.h"
#include "raw_sqlite.h"

#include "core/kv.h"
#include "model/bill.h"
#include "net/catcher/start_task.h"
#include "ui/baoxiao/baoxiao_manage_page.h"
#include "ui/baoxiao/baoxiao_upgrade_widget.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QPixmap>

#include <memory>

namespace zv::bench {

namespace {

/// The statement BillDao::loadBaoxiao runs for every state (bound: user,
/// book, the three types, the synchronised status).
constexpr const char* kListSql =
    "SELECT * FROM user_bill WHERE (userid=? OR userid='') AND bookid=? AND (type=? OR type=? OR type=?) "
    "AND +status=? ORDER BY \"time\" DESC, \"packid\" DESC, \"id\" DESC";

void baoxiaoRaw(benchmark::State& state, BenchBook* book)
{
    const Book current = book->currentBook();
    RawSqlite raw(book->path());
    const QVariantList args{QString::fromLatin1(BookGenerator::kUserId), current.bookid, Bill::kBaoxiao,
                            Bill::kBaoxiaoRecord, Bill::kRefund, Bill::kStatusSynced};
    loop(state, book, "baoxiao_list", true, [&]() -> qsizetype { return raw.readAll(kListSql, args); });
}

/// Runs the event loop until the page has taken `loads` answers; false after 10 seconds.
bool waitLoads(const BxManagePage& page, int loads)
{
    QElapsedTimer guard;
    guard.start();
    while (page.loadCount() < loads) {
        if (guard.elapsed() > 10'000)
            return false;
        QCoreApplication::processEvents();
    }
    return true;
}

void baoxiaoZv(benchmark::State& state, BenchBook* book)
{
    book->currentBook();
    KV::saveUserBool(BaoxiaoUpgradeWidget::kUpgradedKey, true);
    std::unique_ptr<BxManagePage> page(BasePage::create<BxManagePage>());
    page->resize(1280, 800);
    page->show();
    page->onFilterTypeChanged(BXFilterType::all);
    if (!waitLoads(*page, 1)) {
        state.SkipWithError("the first load did not end");
        return;
    }
    double total = 0;
    qsizetype listed = 0;
    for (auto _ : state) {
        const int before = page->loadCount();
        bool loaded = false;
        const double t = timed([&] {
            startTask(page->refresh());
            loaded = waitLoads(*page, before + 1);
            (void)page->grab();
        });
        if (!loaded || !page->billList()) {
            state.SkipWithError("the list did not load");
            return;
        }
        listed = page->billList()->bills.size();
        state.SetIterationTime(t);
        total += t;
    }
    state.counters["bills"] = static_cast<double>(listed);
    finish(state, "baoxiao_list", book->bills(), total, false);
}

} // namespace

void registerBaoxiaoBenchmarks(BenchBook* book)
{
    add("baoxiao_list/raw", book, baoxiaoRaw);
    add("baoxiao_list/zv", book, baoxiaoZv);
}

} // namespace zv::bench
