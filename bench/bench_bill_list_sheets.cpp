// The flagged-bill sheet as the statistics and budget screens open it: the
// bills of 2026 in the current book kept out of income and expense, loaded
// from the local database, filtered, put into the list and drawn once; and
// the reimbursement pack page's read.

#include "bench_bill_list_sheets.h"

#include "bench_book.h"
#include "bench_timing.h"
#include "book_generator.h"
#include "raw_sqlite.h"

#include "db/bill_dao.h"
#include "model/filter/book_filter.h"
#include "model/filter/date_filter.h"
#include "ui/bill/baoxiao_pack_detail_state.h"
#include "ui/bill/list/bill_list_by_bill_flag.h"
#include "ui/kit/sheet/lazy_widget_list.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QPixmap>

#include <memory>
#include <optional>

namespace zv::bench {

namespace {

/// Opens the sheet, waits for its load and its first rows, and draws it;
/// the number of bills listed, -1 when it did not finish within 10 seconds.
qsizetype openFlagSheet(const Book& current)
{
    const BookFilter books(current);
    // Both amounts set: the two segments, as a year with both kinds of flags shows them.
    std::unique_ptr<BillListByBillFlag> sheet(BasePage::create<BillListByBillFlag>(
        QStringLiteral("Flags"), DateFilter::newYearFilter(2026), books, nullptr, 1.0, 1.0));
    sheet->resize(600, 800);
    sheet->show();
    QElapsedTimer guard;
    guard.start();
    auto done = [&] {
        return !sheet->isLoading() && (sheet->itemCount() == 0 || sheet->list()->builtCount() > 0);
    };
    while (!done()) {
        if (guard.elapsed() > 10'000)
            return -1;
        QCoreApplication::processEvents();
    }
    const QPixmap drawn = sheet->grab();
    if (drawn.isNull())
        return -1;
    return sheet->itemCount();
}

void flagSheetZv(benchmark::State& state, BenchBook* book)
{
    const Book current = book->currentBook();
    loop(state, book, "flag_sheet", false, [&] { return openFlagSheet(current); });
}

// The reimbursement pack page: the records of one full pack of the user on
// its account, read and put in the order of their source bills. The floor
// runs the statement listByPackId runs.

constexpr const char* kPackSql =
    "SELECT * FROM user_bill WHERE userid=? AND packid=? AND status!=? AND assetid=? "
    "ORDER BY time DESC, packid DESC, id DESC";

/// The folded row of a pack in the middle of the book whose records all
/// belong to the user; nothing when the book has none.
std::optional<Bill> fullPackRow()
{
    const QString uid = QString::fromLatin1(BookGenerator::kUserId);
    const qint64 first = BookGenerator::kReimbursePackBase + (uid.toLongLong() % 100) * 100000;
    for (qint64 id = first + 20; id < first + 200; ++id) {
        const DbResult<QList<Bill>> records = BillDao().listByPackId(uid, id, std::nullopt);
        if (records && records.value().size() == BookGenerator::kReimbursePackSize) {
            Bill row;
            row.type = Bill::kPack;
            row.packId = id;
            row.assetid = records.value().first().assetid;
            return row;
        }
    }
    return std::nullopt;
}

void packRaw(benchmark::State& state, BenchBook* book)
{
    book->install();
    const std::optional<Bill> row = fullPackRow();
    if (!row) {
        state.SkipWithError("no full pack");
        return;
    }
    RawSqlite raw(book->path());
    const QVariantList args{QString::fromLatin1(BookGenerator::kUserId), row->packId, Bill::kStatusDeleted,
                            row->assetid};
    loop(state, book, "baoxiao_pack", true, [&] { return raw.readAll(kPackSql, args); });
}

void packZv(benchmark::State& state, BenchBook* book)
{
    book->install();
    const std::optional<Bill> row = fullPackRow();
    if (!row) {
        state.SkipWithError("no full pack");
        return;
    }
    BaoxiaoPackDetailState page(*row);
    loop(state, book, "baoxiao_pack", false, [&]() -> qsizetype {
        page.load();
        return page.failed() ? -1 : page.records().size();
    });
}

} // namespace

void registerBillListSheetBenchmarks(BenchBook* book)
{
    add("flag_sheet_2026/zv", book, flagSheetZv);
    add("baoxiao_pack/raw", book, packRaw);
    add("baoxiao_pack/zv", book, packZv);
}

} // namespace zv::bench
