// The CSV export of a whole ledger: as the export page runs it once the user
// has chosen the file (export_csv), and through the page itself from the
// press of its button to the result shown (export_largest_book).

#include "bench_export.h"

#include "bench_book.h"
#include "bench_timing.h"
#include "book_generator.h"
#include "raw_sqlite.h"

#include "core/server_host_config.h"
#include "core/toast.h"
#include "db/book_dao.h"
#include "net/abs_request.h"
#include "support/recording_save_file_dialog.h"
#include "ui/export/csv_exporter.h"
#include "ui/export/export_page.h"
#include "ui/export/export_page_state.h"
#include "ui/kit/process_button.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QPointer>
#include <QTcpServer>
#include <QTimer>
#include <QVBoxLayout>

#include <QCoroTask>

#include <malloc.h>

#include <optional>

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

/// The book installed and its shop ledger; none (the run skipped) when it has none.
std::optional<Book> installWithShopLedger(benchmark::State& state, BenchBook* book)
{
    book->install();
    const QString userId = QString::fromLatin1(BookGenerator::kUserId);
    const DbResult<std::optional<Book>> shop = BookDao().findByUserAndId(BookGenerator::kShopBook, userId);
    if (!shop || !shop.value()) {
        state.SkipWithError("no shop ledger");
        return std::nullopt;
    }
    return *shop.value();
}

/// The floor of both: the ledger's statement through the C API.
void exportRaw(benchmark::State& state, BenchBook* book, const std::string& family)
{
    RawSqlite raw(book->path());
    const QVariantList args = ledgerArgs();
    loop(state, book, family, true, [&]() -> qsizetype { return raw.readAll(kLedgerSql, args); });
}

void exportZv(benchmark::State& state, BenchBook* book)
{
    const std::optional<Book> shop = installWithShopLedger(state, book);
    if (!shop)
        return;
    ExportPageState page;
    page.setBook(*shop);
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

/// A loopback address where nothing listens: the page's category refresh
/// fails at once, as it does for a user who is offline.
QString closedAddress()
{
    QTcpServer probe;
    if (!probe.listen(QHostAddress::LocalHost, 0))
        return QStringLiteral("http://127.0.0.1:9/");
    const quint16 port = probe.serverPort();
    probe.close();
    return QStringLiteral("http://127.0.0.1:%1/").arg(port);
}

// The export page on the largest ledger as the user meets it: the page open
// in a 1280 x 800 window with the shop ledger chosen, the file's place
// answered at once; from the press of Start Export through the category
// refresh, the months read ahead and written, to the result shown.
// `stall_ms` is the longest the event loop went without a turn meanwhile
// (a 4 ms timer's widest gap), `peak_rss_MiB` the peak resident set during
// the export, `progress` the progress reports the page received.
void exportLargestZv(benchmark::State& state, BenchBook* book)
{
    const std::optional<Book> shop = installWithShopLedger(state, book);
    if (!shop)
        return;
    ServerHostConfig::updateSelectHost(closedAddress());
    AbsRequest::dropSharedClient();
    ToastSink::install([](const ToastMessage&) {});
    test::RecordingSaveFileDialog dialog;
    const QString path = exportPath(book);
    dialog.nextChoice.path = path;

    QWidget window;
    window.resize(1280, 800);
    auto* layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* page = BasePage::create<ExportPage>();
    layout->addWidget(page);
    window.show();
    if (!serveUntil([&] { return page->startButton() != nullptr; }, 5000)) {
        state.SkipWithError("the export page did not open");
        return;
    }
    page->state().setBook(*shop);

    double total = 0;
    double stall = 0;
    double peak = 0;
    qint64 bills = 0;
    int progress = 0;
    const QMetaObject::Connection counting = QObject::connect(
        &page->state(), &ExportPageState::progressChanged, page, [&progress] { ++progress; });
    for (auto _ : state) {
        QFile::remove(path);
        if (!serveUntil([&] { return page->startButton() && !page->state().isExporting(); }, 5000)) {
            state.SkipWithError("the start button did not come back");
            break;
        }
        malloc_trim(0);
        BenchBook::resetPeakResident();
        progress = 0;
        QElapsedTimer lastTurn;
        lastTurn.start();
        qint64 widest = 0;
        QTimer ticks;
        ticks.setInterval(4);
        QObject::connect(&ticks, &QTimer::timeout, [&] {
            widest = std::max(widest, lastTurn.restart());
        });
        ticks.start();
        const double t = timed([&] {
            page->startButton()->click();
            serveUntil([&] { return !page->state().isExporting(); }, 120000);
        });
        ticks.stop();
        if (!page->state().resultPath() || !QFileInfo::exists(path)) {
            state.SkipWithError("the export wrote no file");
            break;
        }
        bills = page->state().resultCount();
        state.SetIterationTime(t);
        total += t;
        stall = std::max(stall, double(widest));
        peak = std::max(peak, BenchBook::peakResidentMiB());
        // Any option change brings the start button back for the next run.
        page->state().flipSort();
        page->state().flipSort();
    }
    QObject::disconnect(counting);
    ToastSink::reset();
    state.counters["bills"] = static_cast<double>(bills);
    state.counters["stall_ms"] = stall;
    state.counters["peak_rss_MiB"] = peak;
    state.counters["progress"] = progress;
    state.counters["file_MiB"] = static_cast<double>(QFileInfo(path).size()) / (1024.0 * 1024.0);
    QFile::remove(path);
    malloc_trim(0);
    finish(state, "export_largest_book", book->bills(), total, false);
}

} // namespace

void registerExportBenchmarks(BenchBook* book)
{
    add("export_csv/raw", book, [](benchmark::State& s, BenchBook* b) { exportRaw(s, b, "export_csv"); });
    add("export_csv/zv", book, exportZv);
    add("export_largest_book/raw", book,
        [](benchmark::State& s, BenchBook* b) { exportRaw(s, b, "export_largest_book"); });
    add("export_largest_book/zv", book, exportLargestZv);
}

} // namespace zv::bench
