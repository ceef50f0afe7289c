// The flagged-bill sheet as the statistics and budget screens open it: the
// bills of 2026 in the current book kept out of income and expense, loaded
// from the local database, filtered, put into the list and drawn once.

#include "bench_bill_list_sheets.h"

#include "bench_book.h"
#include "bench_timing.h"

#include "model/filter/book_filter.h"
#include "model/filter/date_filter.h"
#include "ui/bill/list/bill_list_by_bill_flag.h"
#include "ui/kit/sheet/lazy_widget_list.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QPixmap>

#include <memory>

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

} // namespace

void registerBillListSheetBenchmarks(BenchBook* book)
{
    add("flag_sheet_2026/zv", book, flagSheetZv);
}

} // namespace zv::bench
