// The CSV export of a whole ledger: as the export page runs it once the user
// has chosen the file (export_csv), and through the page itself from the
// press of its button to the result painted (export_largest_book), against
// a running service that answers the page's category refresh.

#include "bench_export.h"

#include "bench_book.h"
#include "bench_timing.h"
#include "book_generator.h"
#include "main_thread_watch.h"
#include "raw_sqlite.h"
#include "service_baseline.h"

#include "core/deployment_config.h"
#include "core/server_host_config.h"
#include "core/toast.h"
#include "db/book_dao.h"
#include "db/category_dao.h"
#include "net/abs_request.h"
#include "server/category_list_service.h"
#include "server/signing_keys.h"
#include "support/recording_save_file_dialog.h"
#include "support/test_server.h"
#include "ui/export/csv_exporter.h"
#include "ui/export/export_page.h"
#include "ui/export/export_page_state.h"
#include "ui/kit/process_button.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

#include <QCoroTask>

#include <fcntl.h>
#include <malloc.h>
#include <unistd.h>

#include <cstdio>
#include <string>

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

/// The floors' connection set up as the application's are: sorts kept in
/// memory, not in a temporary file.
void asTheApplications(const RawSqlite& raw)
{
    raw.exec("PRAGMA temp_store = MEMORY");
}

/// The floor of export_csv: the ledger's statement alone.
void exportRaw(benchmark::State& state, BenchBook* book, const std::string& family)
{
    const RawSqlite raw(book->path());
    asTheApplications(raw);
    const QVariantList args = ledgerArgs();
    loop(state, book, family, true, [&]() -> qsizetype { return raw.readAll(kLedgerSql, args); });
}

/// The floor of export_largest_book: the ledger's statement read on one
/// thread and every row's columns written as they come, comma-separated
/// lines, into a temporary file that is synced to the disk and renamed
/// over the target, as a saved file is. `file_MiB` is what it wrote.
void exportReadWriteRaw(benchmark::State& state, BenchBook* book)
{
    const RawSqlite raw(book->path());
    asTheApplications(raw);
    const QVariantList args = ledgerArgs();
    const QString path = exportPath(book);
    const QByteArray target = QFile::encodeName(path);
    const QByteArray temporary = target + ".part";
    qint64 bytes = 0;
    loop(state, book, "export_largest_book", true, [&]() -> qsizetype {
        sqlite3_stmt* stmt = raw.prepare(kLedgerSql);
        if (!stmt)
            return -1;
        RawSqlite::bind(stmt, args);
        const int fd = ::open(temporary.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (fd < 0) {
            sqlite3_finalize(stmt);
            return -1;
        }
        std::string text;
        text.reserve(1 << 20);
        bool written = true;
        const auto flush = [&] {
            written = written && ::write(fd, text.data(), text.size()) == ssize_t(text.size());
            text.clear();
        };
        qsizetype rows = 0;
        int rc;
        while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
            const int n = sqlite3_column_count(stmt);
            for (int c = 0; c < n; ++c) {
                if (c)
                    text += ',';
                if (const auto* cell = reinterpret_cast<const char*>(sqlite3_column_text(stmt, c)))
                    text.append(cell, size_t(sqlite3_column_bytes(stmt, c)));
            }
            text += "\r\n";
            ++rows;
            if (text.size() >= (1u << 20))
                flush();
        }
        flush();
        sqlite3_finalize(stmt);
        written = written && ::fsync(fd) == 0;
        ::close(fd);
        written = written && std::rename(temporary.constData(), target.constData()) == 0;
        bytes = QFileInfo(path).size();
        return rc == SQLITE_DONE && written ? rows : -1;
    });
    state.counters["file_MiB"] = static_cast<double>(bytes) / (1024.0 * 1024.0);
    QFile::remove(path);
    QFile::remove(QFile::decodeName(temporary));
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

/// The service of the book's user on 127.0.0.1, as the user's synchronised
/// device has it: the router and the category actions of zelvik-server, in
/// this process (it knows the generated user and token, which a service
/// process could not be given), holding the ledger's categories as the
/// device holds them. The page's refresh gets them back and stores them.
class CategoryService final
{
public:
    explicit CategoryService(qint64 bookId)
    {
        m_server.setKeys(m_keys);
        m_server.addUser(QString::fromLatin1(BookGenerator::kUserId), QStringLiteral("bench-token"));
        m_categories = std::make_unique<server::CategoryListService>(m_server);
        QList<QJsonObject> rows;
        for (const int type : {Category::kTypeSpend, Category::kTypeIncome}) {
            const DbResult<QList<Category>> tops =
                CategoryDao().getListByType(QString::fromLatin1(BookGenerator::kUserId), bookId, type);
            for (const Category& top : tops ? tops.value() : QList<Category>()) {
                rows << top.toJson();
                for (const Category& sub : top.subList.value_or(QList<Category>()))
                    rows << sub.toJson();
            }
        }
        m_categoryCount = rows.size();
        m_categories->setBook(QString::fromLatin1(BookGenerator::kUserId), bookId, rows);
        m_started = m_server.start();
    }

    bool started() const { return m_started && m_categoryCount > 0; }
    /// The client pointed at the service, with its signing values.
    void applyToClient() const
    {
        m_keys.applyToClient();
        DeploymentConfig::set(QStringLiteral("allow_loopback_http"), QStringLiteral("true"));
        ServerHostConfig::updateSelectHost(m_server.baseUrl());
        AbsRequest::dropSharedClient();
    }
    /// The category lists the service answered.
    int listsAnswered() const { return int(m_categories->calls().size()); }
    qsizetype categoryCount() const { return m_categoryCount; }

private:
    server::SigningKeys m_keys;
    test::TestServer m_server;
    std::unique_ptr<server::CategoryListService> m_categories;
    qsizetype m_categoryCount = 0;
    bool m_started = false;
};

// The export page on the largest ledger as the user meets it: the page open
// in a 1280 x 800 window with the shop ledger chosen, the file's place
// answered at once; from the click on Start Export through the category
// refresh (answered by the running service), the months read ahead and
// written, to the result painted and the main thread idle after it
// (MainThreadWatch). `stall_ms` is the longest the event loop went without
// a turn meanwhile (a 4 ms timer's widest gap), `peak_rss_MiB` the peak
// resident set during the export, `progress` the progress reports the page
// received, `refresh_lists` the category lists the service answered per run.
void exportLargestZv(benchmark::State& state, BenchBook* book)
{
    const ServiceBaselineKept baseline(book);
    const std::optional<Book> shop = installWithShopLedger(state, book);
    if (!shop)
        return;
    CategoryService service(shop->bookid);
    if (!service.started()) {
        state.SkipWithError("the service did not start with the ledger's categories");
        return;
    }
    service.applyToClient();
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

    MainThreadWatch watch;
    double total = 0;
    double stall = 0;
    double peak = 0;
    qint64 bills = 0;
    int progress = 0;
    int lists = 0;
    const QMetaObject::Connection counting = QObject::connect(
        &page->state(), &ExportPageState::progressChanged, page, [&progress] { ++progress; });
    for (auto _ : state) {
        QFile::remove(path);
        // The page as the user finds it: its button back and nothing left to do.
        if (!serveUntil([&] { return page->startButton() && !page->state().isExporting(); }, 5000) ||
            !watch.waitIdle()) {
            state.SkipWithError("the start button did not come back");
            break;
        }
        malloc_trim(0);
        BenchBook::resetPeakResident();
        progress = 0;
        const int listsBefore = service.listsAnswered();
        QElapsedTimer lastTurn;
        lastTurn.start();
        qint64 widest = 0;
        QTimer ticks;
        ticks.setInterval(4);
        QObject::connect(&ticks, &QTimer::timeout, [&] {
            widest = std::max(widest, lastTurn.restart());
        });
        ticks.start();
        watch.begin();
        QTest::mouseClick(page->startButton(), Qt::LeftButton, {}, page->startButton()->rect().center());
        // The ticks are work too; the spell of quiet begins once they stop.
        const double t = watch.settle([&] {
            if (page->state().isExporting())
                return false;
            ticks.stop();
            return true;
        });
        ticks.stop();
        if (t < 0 || !page->state().resultPath() || !QFileInfo::exists(path)) {
            state.SkipWithError("the export wrote no file, or its result was not painted");
            break;
        }
        lists = service.listsAnswered() - listsBefore;
        if (lists < 1) {
            state.SkipWithError("the page did not ask the service for the categories");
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
    state.counters["refresh_lists"] = lists;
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
    add("export_largest_book/raw", book, exportReadWriteRaw);
    add("export_largest_book/zv", book, exportLargestZv);
}

} // namespace zv::bench
