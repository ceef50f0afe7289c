// The CSV export of a whole ledger, as the export page runs it once the user
// has chosen the file: the bills listed, the text built, the file written.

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
    const QString userId = QString::fromLatin1(BookGenerator::kUserId);
    const DbResult<std::optional<Book>> shop = BookDao().findByUserAndId(BookGenerator::kShopBook, userId);
    if (!shop || !shop.value()) {
        state.SkipWithError("no shop ledger");
        return;
    }
    ExportPageState page;
    page.setBook(*shop.value());
    const QString path = exportPath(book);
    double listed = 0;
    double built = 0;
    double written = 0;
    qint64 bytes = 0;
    loop(state, book, "export_csv", false, [&]() -> qsizetype {
        DbResult<QList<Bill>> bills = DbError{QString()};
        listed += timed([&] { bills = page.listBills(); });
        if (!bills)
            return -1;
        CsvExporter exporter(path);
        QByteArray text;
        built += timed([&] { text = exporter.buildCsv(bills.value()); });
        bytes = text.size();
        ExportOutcome outcome;
        written += timed([&] { outcome = exporter.save2File({QByteArrayLiteral("\xEF\xBB\xBF"), text}); });
        return outcome.ok ? bills.value().size() : -1;
    });
    if (state.iterations() > 0) {
        const double n = static_cast<double>(state.iterations());
        state.counters["list_ms"] = listed * 1000 / n;
        state.counters["csv_ms"] = built * 1000 / n;
        state.counters["write_ms"] = written * 1000 / n;
        state.counters["file_MiB"] = static_cast<double>(bytes) / (1024.0 * 1024.0);
    }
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
