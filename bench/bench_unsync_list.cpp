// The unsynced-bills page of the labs: the bills waiting for upload (the
// daily book's last 30 days) read with their limit of 20,000, grouped by day
// into the bill rows and the page drawn.

#include "bench_unsync_list.h"

#include "bench_book.h"
#include "bench_timing.h"
#include "book_generator.h"
#include "raw_sqlite.h"

#include "db/bill_dao.h"
#include "model/bill.h"
#include "ui/kit/base_page.h"
#include "ui/settings/unsync_bill_list_page.h"
#include "ui/settings/unsync_bill_list_state.h"

#include <QCoreApplication>
#include <QPixmap>

#include <memory>

namespace zv::bench {

namespace {

// Runs BillDao's own statement through the plain C API, so the floor reads with the same SQL text
// the data-access object supplies. The mean it hands to finish is what unsyncListZv is divided by.
void unsyncListRaw(benchmark::State& state, BenchBook* book)
{
    RawSqlite raw(book->path());
    const QString user = QString::fromLatin1(BookGenerator::kUserId);
    const QByteArray sql = BillDao::unSyncSql().toUtf8();
    double total = 0;
    int rows = 0;
    for (auto _ : state) {
        const double t = timed([&] {
            // The values bind by position: status, user, type and empty list for the deleted
            // bills, the same four for the changed ones, then the limit. A change to the
            // placeholders of unSyncSql must be matched here.
            rows =
                raw.readAll(sql.constData(), {Bill::kStatusDeleted, user, Bill::kPack, QStringLiteral("[]"),
                                              Bill::kStatusChanged, user, Bill::kPack, QStringLiteral("[]"),
                                              UnSyncBillListState::kLimit});
        });
        // Zero rows count as a failure too; returning before finish keeps a meaningless floor out
        // of g_rawMean.
        if (rows <= 0) {
            state.SkipWithError("no waiting bills");
            return;
        }
        state.SetIterationTime(t);
        total += t;
    }
    state.counters["bills"] = rows;
    finish(state, "unsync_list", book->bills(), total, true);
}

void unsyncListZv(benchmark::State& state, BenchBook* book)
{
    book->install();
    std::unique_ptr<UnSyncBillListPage> page(BasePage::create<UnSyncBillListPage>());
    page->resize(1280, 800);
    page->show();
    // Handles the events show() has queued before any timing starts.
    QCoreApplication::processEvents();
    double total = 0;
    for (auto _ : state) {
        // No turn of the event loop lies between load and grab, so the count checked below is what
        // load left when it returned.
        const double t = timed([&] {
            page->state()->load();
            (void)page->grab();
        });
        if (page->state()->billCount() <= 0) {
            state.SkipWithError("no waiting bills listed");
            return;
        }
        state.SetIterationTime(t);
        total += t;
    }
    state.counters["bills"] = page->state()->billCount();
    finish(state, "unsync_list", book->bills(), total, false);
}

} // namespace

void registerUnsyncListBenchmarks(BenchBook* book)
{
    // The floor comes first, because finish can report vs_raw only once the raw mean is stored
    // under the shared family name.
    add("unsync_list/raw", book, unsyncListRaw);
    add("unsync_list/zv", book, unsyncListZv);
}

} // namespace zv::bench
