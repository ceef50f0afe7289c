// The bill synchronisation against the service the app ships with, run as a
// process of its own (zelvik-server) on 127.0.0.1, as ./run.sh starts it:
// what a user waits for after confirming a large import, and after recording
// many bills offline. Both drive the service through its API only, so they
// measure whatever the service's import and store do today.

#include "bench_service.h"

#include "bench_book.h"
#include "bench_push.h"
#include "bench_timing.h"
#include "book_generator.h"
#include "raw_sqlite.h"
#include "service_baseline.h"

#include "core/event_bus.h"
#include "core/shared_functions.h"
#include "core/toast.h"
#include "db/bill_dao.h"
#include "model/import_pack.h"
#include "model/user.h"
#include "net/account_manager.h"
#include "net/book_manager.h"
#include "net/api/common_api.h"
#include "net/api/import_api.h"
#include "net/catcher/start_task.h"
#include "net/storage/http_object_storage_client.h"
#include "net/sync/data_syncer_v2.h"
#include "support/server_process.h"
#include "model/billlist/home_page_data_list.h"
#include "model/home/home_state.h"
#include "model/import_platform.h"
#include "support/recording_image_file_picker.h"
#include "ui/home/dashboard/home_dashboards.h"
#include "ui/home/frames/home_page_for_pc.h"
#include "ui/import/import_page.h"
#include "ui/import/import_page_state.h"
#include "ui/import/import_preview_page.h"
#include "ui/import/import_preview_state.h"
#include "ui/import/import_success_sheet.h"
#include "ui/kit/modal_overlay.h"
#include "ui/kit/tips/simple_sheet_confirm_button_widget.h"
#include "ui/kit/zv_button_common.h"
#include "ui/kit/page_navigator.h"
#include "ui/kit/process_button.h"
#include "main_thread_watch.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QTest>

#include <chrono>
#include <ctime>
#include <unistd.h>
#include <memory>
#include <string>

namespace zv::bench {

namespace {

constexpr int kImportRows = 50000;
constexpr int kWaiting = 10000;

/// The CPU seconds another process has used.
double cpuSecondsOf(qint64 pid)
{
    // utime and stime of /proc/<pid>/stat, in clock ticks.
    QFile f(QStringLiteral("/proc/%1/stat").arg(pid));
    if (pid <= 0 || !f.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray text = f.readAll();
    const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
    if (fields.size() < 13)
        return 0;
    return (fields.at(11).toDouble() + fields.at(12).toDouble()) / double(sysconf(_SC_CLK_TCK));
}

/// The service started once for the run on a fresh data folder; every run of
/// a benchmark signs up an account of its own, so the service's store grows
/// as it would with use, and each account starts empty.
class Service final
{
public:
    explicit Service(const QString& folder)
        : m_folder(folder), m_process(folder, QString::fromUtf8(ZV_BENCH_SERVER))
    {
        QDir(folder).removeRecursively();
        QDir().mkpath(folder);
        m_started = m_process.start();
        if (m_started)
            m_process.applyToClient();
    }

    bool started() const { return m_started; }
    test::ServerProcess& process() { return m_process; }

    /// A new account, signed in on this device; none when the service
    /// refused. With `freshService` the service starts again on an empty
    /// store first: a push run lends the book's bills to its account with
    /// their own ids, which an earlier run's account holds on the service.
    std::optional<LoginData> newAccount(bool freshService = false)
    {
        if (freshService) {
            m_process.stop();
            QDir(m_folder).removeRecursively();
            QDir().mkpath(m_folder);
            m_started = m_process.start();
            if (!m_started)
                return std::nullopt;
        }
        m_process.applyToClient();
        AccountManager::instance().resetForTest();
        const QString email = QStringLiteral("bench%1@example.com").arg(++m_accounts);
        std::optional<LoginData> login = m_process.signUp(email, QStringLiteral("bench-password"));
        if (!login || !login->user || !login->token)
            return std::nullopt;
        AccountManager::instance().onPreLogin(*login->user, *login->token);
        return login;
    }

private:
    QString m_folder;
    test::ServerProcess m_process;
    bool m_started = false;
    int m_accounts = 0;
};

std::unique_ptr<Service> g_service;

/// The CPU time of the bench and of the service over the timed parts of a benchmark.
class CpuTimes final
{
public:
    /// The service is read at each timing: it starts afresh for every run.
    explicit CpuTimes(const test::ServerProcess& service) : m_serviceProcess(service) {}

    /// Times `part`, adding both processes' CPU time; its seconds.
    template <typename Fn> double time(Fn&& part)
    {
        const qint64 pid = m_serviceProcess.processId();
        const double service = cpuSecondsOf(pid);
        const double own = processCpuSeconds();
        const double t = timed(std::forward<Fn>(part));
        m_own += processCpuSeconds() - own;
        m_service += cpuSecondsOf(pid) - service;
        return t;
    }

    /// `cpu_ms` and `server_cpu_ms` per run.
    void report(benchmark::State& state) const
    {
        const double runs = static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
        state.counters["cpu_ms"] = m_own / runs * 1000.0;
        state.counters["server_cpu_ms"] = m_service / runs * 1000.0;
    }

private:
    const test::ServerProcess& m_serviceProcess;
    double m_own = 0;
    double m_service = 0;
};

Service& service(BenchBook* book)
{
    if (!g_service)
        g_service = std::make_unique<Service>(QFileInfo(book->folder()).dir().filePath(QStringLiteral("service")));
    return *g_service;
}

/// Back to the book's own user and an empty settings state for the benchmarks after.
void restoreBookUser(BenchBook* book)
{
    DataSyncerV2::instance().interrupt();
    AccountManager::instance().resetForTest();
    book->install();
}

/// A bank statement as the import reads it: 50,000 rows over 2025 in a dozen
/// categories and four accounts, spending and income.
QString importFile(BenchBook* book)
{
    const QString path = QFileInfo(book->folder()).dir().filePath(QStringLiteral("import-50k.csv"));
    if (QFile::exists(path))
        return path;
    static const char16_t* const kCategories[] = {u"Food", u"Snacks", u"Transport", u"Rent", u"Phone",
                                                  u"Books", u"Clothes", u"Gifts", u"Health", u"Sports",
                                                  u"Travel", u"Home"};
    static const char16_t* const kAccounts[] = {u"Wallet", u"Bank card", u"Credit card", u"Savings"};
    QString text = QStringLiteral("\uFEFF\u65f6\u95f4,\u5206\u7c7b,\u7c7b\u578b,\u91d1\u989d,\u8d26\u6237"
                                  "1,\u5907\u6ce8\r\n");
    const QDateTime start(QDate(2025, 1, 1), QTime(8, 0));
    for (int i = 0; i < kImportRows; ++i) {
        const bool income = i % 17 == 0;
        text += start.addSecs(qint64(i) * 630).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        text += u',';
        text += QString::fromUtf16(income ? u"Salary" : kCategories[i % 12]);
        text += income ? QStringLiteral(",\u6536\u5165,") : QStringLiteral(",\u652f\u51fa,");
        text += QString::number(1 + (i * 37) % 500) + u'.' + QString::number(i % 100).rightJustified(2, u'0');
        text += u',';
        text += QString::fromUtf16(kAccounts[i % 4]);
        text += QStringLiteral(",row %1\r\n").arg(i);
    }
    QFile out(path);
    if (!out.open(QIODevice::WriteOnly) || out.write(text.toUtf8()) < 0)
        return QString();
    return path;
}

qint64 localBillsOfPack(const RawSqlite& raw, const QString& userId, qint64 packId)
{
    // Through the user's pack index: a count by the pack alone read the
    // whole table every 100 ms on the thread that writes the pulled pages.
    sqlite3_stmt* count = raw.prepare("SELECT COUNT(*) FROM user_bill WHERE userid = ? AND packid = ?");
    RawSqlite::bind(count, {userId, packId});
    const qint64 n = sqlite3_step(count) == SQLITE_ROW ? sqlite3_column_int64(count, 0) : -1;
    sqlite3_finalize(count);
    return n;
}

/// The imported file's bills of December 2025, the month the home shows.
int importedInDecember()
{
    int n = 0;
    const QDateTime start(QDate(2025, 1, 1), QTime(8, 0));
    for (int i = 0; i < kImportRows; ++i) {
        const QDate day = start.addSecs(qint64(i) * 630).date();
        n += day.year() == 2025 && day.month() == 12 ? 1 : 0;
    }
    return n;
}

/// The bills (not day headers) the home's list holds.
int homeBills()
{
    const std::shared_ptr<const HomePageDataList> data = HomeState::instance().homeData();
    int n = 0;
    for (int i = 0; data && i < data->size(); ++i) {
        const std::optional<BillListRow> row = data->item(i);
        n += row && row->bill ? 1 : 0;
    }
    return n;
}

// The 50,000-row import as the user makes it, against zelvik-server: the
// desktop home (1280 x 800) shows December 2025 of the new account's book,
// empty; in the import page (1280 x 800) the file is picked and its source
// set (outside the timing). `preview_ms`: from the click on Start Import
// (upload token, upload, the service's parsing) to the preview page painted
// and the main thread idle. The iteration: from the click on Confirm Import
// (the service's confirmation, the sync it starts, every page of the pull
// written; the success sheet closed the moment it shows, as it covers the
// preview) to every imported bill on the device and the home's list painted
// with the month's imported bills, the main thread idle after it
// (MainThreadWatch). The device's table is the book's copy; the account is
// new, so the pull is its first. `confirm_ms` is the service's
// confirmation, `pull_ms` the rest; `server_cpu_ms` the service's CPU time
// over the timed part.
void importToDevice(benchmark::State& state, BenchBook* book)
{
    const ServiceBaselineKept baseline(book);
    book->install();
    Service& svc = service(book);
    const QString file = importFile(book);
    if (!svc.started() || file.isEmpty()) {
        state.SkipWithError("the service did not start");
        return;
    }
    ToastSink::install([](const ToastMessage&) {});
    test::RecordingImageFilePicker picker;
    picker.nextAnswer = FilePickResult{{file}, std::nullopt};
    HomeDashboards::registerPages();
    // The home asks for no sync of its own: the one the confirmation starts is timed.
    HomePageForPC::syncHooks() = {[] { return false; }, [] {}};
    const DateFilter december = DateFilter::create(2025, 12);
    const int shownBills = importedInDecember();
    RawSqlite raw(book->path());
    MainThreadWatch watch;
    double total = 0;
    double preview = 0;
    double confirm = 0;
    CpuTimes cpu(svc.process());
    qint64 stored = 0;
    for (auto _ : state) {
        const std::optional<LoginData> login = svc.newAccount();
        if (!login) {
            state.SkipWithError("the service refused the account");
            break;
        }
        const QString userId = login->user->id;
        // The account's own book, as a sign-in reads it (a benchmark before
        // may have left the generated user's current book read).
        BookManager::instance().init();
        if (BookManager::instance().currentBook().bookid != Book::kDefaultBookId) {
            state.SkipWithError("the new account's book was not read");
            break;
        }
        HomeState::instance().setHomeMonth(december);
        auto home = std::make_unique<HomePageForPC>();
        home->resize(1280, 800);
        home->show();
        auto* importPage = BasePage::create<ImportPage>();
        auto window = std::make_unique<PageNavigator>(importPage);
        window->resize(1280, 800);
        window->show();
        importPage->chooseFile();
        const bool ready = serveUntil([&] { return importPage->state().file().has_value(); }, 5000);
        ImportPlatform bank;
        bank.id = 1;
        bank.name = QStringLiteral("Bank");
        importPage->state().setPlatform(bank);
        if (!ready || !serveUntil([&] { return home->loads() > 0 && importPage->startButton(); }) ||
            !watch.waitIdle()) {
            state.SkipWithError("the home or the import page did not open");
            break;
        }

        QPointer<ImportPreviewPage> previewPage;
        watch.begin();
        QTest::mouseClick(importPage->startButton(), Qt::LeftButton, {}, importPage->startButton()->rect().center());
        const double previewSeconds = watch.settle([&] {
            previewPage = qobject_cast<ImportPreviewPage*>(window->top());
            return previewPage && previewPage->confirmButton();
        });
        if (previewSeconds < 0 || !previewPage->state().pack() ||
            previewPage->state().pack()->count != kImportRows) {
            state.SkipWithError("the preview of the 50,000 rows was not painted");
            break;
        }
        preview += previewSeconds * 1000;
        const qint64 packId = previewPage->state().pack()->id;

        bool confirmed = false;
        bool sheetClosed = false;
        int syncs = 0;
        QObject watchSignals;
        QObject::connect(&previewPage->state(), &ImportPreviewState::confirmed, &watchSignals,
                         [&] { confirmed = true; });
        EventBus::eventBus().addListener(QStringLiteral("bill.on_sync_success"),
                                         [&syncs](const QVariant&) { ++syncs; }, &watchSignals);
        const int loadsBefore = home->loads();
        QElapsedTimer confirmTimer;
        double confirmMs = 0;
        int seen = -1;
        QElapsedTimer counted;
        stored = 0;
        double t = -1;
        cpu.time([&] {
            watch.begin();
            confirmTimer.start();
            counted.start();
            QTest::mouseClick(previewPage->confirmButton(), Qt::LeftButton, {},
                              previewPage->confirmButton()->rect().center());
            t = watch.settle(
                [&] {
                    if (confirmed && confirmMs == 0)
                        confirmMs = double(confirmTimer.nsecsElapsed()) / 1e6;
                    // The pull writes page by page while its sync runs: the bills are
                    // counted at each ended sync and every 100 ms between.
                    if (stored < kImportRows && (syncs != seen || counted.elapsed() >= 100)) {
                        seen = syncs;
                        counted.restart();
                        stored = localBillsOfPack(raw, userId, packId);
                    }
                    // The success sheet is closed as soon as it shows (which closes the
                    // preview): the home's list is what the user goes back to.
                    if (!sheetClosed && previewPage) {
                        ModalOverlay* overlay = ModalOverlay::topOf(previewPage);
                        auto* sheet = overlay ? overlay->findChild<ImportSuccessSheet*>() : nullptr;
                        if (sheet && sheet->confirmButton() && sheet->confirmButton()->button()) {
                            QWidget* close = sheet->confirmButton()->button();
                            QTest::mouseClick(close, Qt::LeftButton, {}, close->rect().center());
                            sheetClosed = true;
                        }
                    }
                    return sheetClosed && stored >= kImportRows && !DataSyncerV2::instance().isRunning() &&
                           homeBills() == shownBills;
                },
                MainThreadWatch::kQuietMs, 120'000);
        });
        if (t < 0) {
            const std::string why = "the imported bills were not all painted within two minutes (" +
                                    std::to_string(localBillsOfPack(raw, userId, packId)) + " on the device, " +
                                    std::to_string(homeBills()) + " of " + std::to_string(shownBills) +
                                    " in the home's list after " + std::to_string(home->loads() - loadsBefore) +
                                    " loads, " + std::to_string(syncs) + " syncs ended" +
                                    (DataSyncerV2::instance().isRunning() ? ", a sync still running" : "") +
                                    (sheetClosed ? "" : ", the success sheet not shown") + ")";
            state.SkipWithError(why.c_str());
            break;
        }
        state.SetIterationTime(t);
        total += t;
        confirm += confirmMs;
        window.reset();
        home.reset();
        // The device's table as it was, outside the timing.
        raw.exec("DELETE FROM user_bill WHERE userid = ?", {userId});
    }
    HomePageForPC::syncHooks() = {};
    ToastSink::reset();
    restoreBookUser(book);
    if (state.iterations() == 0 || total == 0)
        return;
    const double runs = static_cast<double>(state.iterations());
    state.counters["bills"] = static_cast<double>(stored);
    state.counters["home_bills"] = shownBills;
    state.counters["preview_ms"] = preview / runs;
    state.counters["confirm_ms"] = confirm / runs;
    state.counters["pull_ms"] = (total * 1000.0 - confirm) / runs;
    cpu.report(state);
    state.counters["rss_MiB"] = BenchBook::residentMiB();
}

// The push of 10,000 waiting bills to the service program, end to end: the
// real DataSyncerV2::startPush, called until nothing waits, as in push/<bills>
// but against zelvik-server instead of the in-process test service. Each run
// signs up an empty account (outside the timing) and hands it the 10,000
// newest bills of the daily book, waiting in its default book.
void pushToServer(benchmark::State& state, BenchBook* book)
{
    const ServiceBaselineKept baseline(book);
    book->install();
    Service& svc = service(book);
    if (!svc.started()) {
        state.SkipWithError("the service did not start");
        return;
    }
    RawSqlite raw(book->path());
    const QList<qint64> ids = newestDailyBills(raw, kWaiting);
    if (ids.size() != kWaiting) {
        state.SkipWithError("the book has too few bills");
        return;
    }
    raw.exec("CREATE TEMP TABLE lent AS SELECT id, userid, bookid, status FROM user_bill WHERE 0");
    raw.execPerKey("INSERT INTO lent SELECT id, userid, bookid, status FROM user_bill WHERE id = ?", ids);
    ToastSink::install([](const ToastMessage&) {});
    double total = 0;
    double best = 0;
    CpuTimes cpu(svc.process());
    int calls = 0;
    for (auto _ : state) {
        const std::optional<LoginData> login = svc.newAccount(true);
        if (!login) {
            state.SkipWithError("the service refused the account");
            break;
        }
        const QString userId = login->user->id;
        raw.exec("UPDATE user_bill SET userid = ?, bookid = ?, status = 2 WHERE id IN (SELECT id FROM lent)",
                 {userId, Book::kDefaultBookId});
        bool emptied = false;
        calls = 0;
        const double t = cpu.time([&] {
            while (!emptied && calls < 20) {
                QCoro::waitFor(DataSyncerV2::instance().startPush());
                ++calls;
                const DbResult<int> waiting = BillDao().getUnSyncCount(userId);
                emptied = waiting && waiting.value() == 0;
            }
        });
        if (!emptied) {
            state.SkipWithError("the queue did not empty into the service");
            break;
        }
        state.SetIterationTime(t);
        total += t;
        best = best == 0 ? t : std::min(best, t);
    }
    raw.exec("UPDATE user_bill SET userid = (SELECT userid FROM lent WHERE lent.id = user_bill.id), "
             "bookid = (SELECT bookid FROM lent WHERE lent.id = user_bill.id), "
             "status = (SELECT status FROM lent WHERE lent.id = user_bill.id) "
             "WHERE id IN (SELECT id FROM lent)");
    raw.exec("DROP TABLE lent");
    ToastSink::reset();
    restoreBookUser(book);
    if (state.iterations() == 0 || total == 0)
        return;
    const double runs = static_cast<double>(state.iterations());
    state.counters["best_ms"] = best * 1000.0;
    state.counters["calls"] = calls;
    cpu.report(state);
    state.counters["bills_per_s"] = kWaiting / (total / runs);
}

} // namespace

void registerServiceBenchmarks(BenchBook* book)
{
    const auto add = [book](const char* name, void (*fn)(benchmark::State&, BenchBook*)) {
        benchmark::RegisterBenchmark((std::string(name) + "/" + std::to_string(book->bills())).c_str(), fn, book)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond)
            ->Iterations(3);
    };
    add("import_50k_to_device", importToDevice);
    add("push_to_server", pushToServer);
}

void finishServiceBenchmarks()
{
    g_service.reset();
}

} // namespace zv::bench
