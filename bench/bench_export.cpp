// The CSV export of a whole ledger, as the export page runs it once the user
// has chosen the file: the bills read a month at a time and written as read.

#include "bench_export.h"

#include "bench_book.h"
#include "bench_timing.h"
#include "book_generator.h"
#include "raw_sqlite.h"

#include "db/book_dao.h"
#include "ui/export/csv_exporter.h"
#include "ui/export/export_page_state.h"

#include <QDir>
#include <QFileInfo>
#include <QPointer>

#include <QCoroTask>

#include <malloc.h>

namespace zv::bench {

namespace {

/// The statement the export's BillDao::listByTime runs for the shop ledger
/// over all time (bound: book, start, end, the deleted status).
constexpr const char* kLedgerSql =
    "SELECT * FROM user_bill WHERE bookid=? AND time>=? AND time<=? AND status!=? "
    "ORDER BY \"time\" DESC, \"packid\" DESC, \"id\" DESC";

QVariantList ledgerArgs()
{
    const DateFilter all;
    return {BookGenerator::kShopBook, all.getStartDayInSec(), all.getEndDayInSec(), Bill::kStatusDeleted};
}

QString exportPath(BenchBook* book)
{
    return QFileInfo(book->path()).dir().filePath(QStringLiteral("export_csv.csv"));
}

void exportRaw(benchmark::State& state, BenchBook* book)
{
    RawSqlite raw(book->path());
    const QVariantList args = ledgerArgs();
    loop(state, book, "export_csv", true, [&]() -> qsizetype { return raw.readAll(kLedgerSql, args); });
}

void exportZv(benchmark::State& state, BenchBook* book)
{
    book->install();
    const QString userId = QString::fromLatin1(BookGenerator::kUserId);
    const DbResult<std::optional<Book>> shop = BookDao().findByUserAndId(BookGenerator::kShopBook, userId);
    if (!shop || !shop.value()) {
        state.SkipWithError("no shop ledger");
        return;
    }
    ExportPageState page;
    page.setBook(*shop.value());
    const QString path = exportPath(book);
    QObject owner;
    qint64 bytes = 0;
    int months = 0;
    loop(state, book, "export_csv", false, [&]() -> qsizetype {
        ExportBillSource source = page.billSource();
        if (!source.plan())
            return -1;
        months = source.stepCount();
        CsvExporter exporter(path);
        const ExportOutcome outcome =
            QCoro::waitFor(exporter.startExport(source, QPointer<const QObject>(&owner)));
        bytes = QFileInfo(path).size();
        return outcome.ok ? source.billsRead() : -1;
    });
    state.counters["months"] = months;
    {
        // The reading alone, once, to tell it from the text and the write.
        ExportBillSource source = page.billSource();
        (void)source.plan();
        state.counters["read_ms"] = timed([&] {
                                        while (!source.atEnd())
                                            (void)source.next();
                                    }) *
                                    1000;
    }
    state.counters["file_MiB"] = static_cast<double>(bytes) / (1024.0 * 1024.0);
    QFile::remove(path);
    malloc_trim(0);
}

} // namespace

void registerExportBenchmarks(BenchBook* book)
{
    add("export_csv/raw", book, exportRaw);
    add("export_csv/zv", book, exportZv);
}

} // namespace zv::bench
