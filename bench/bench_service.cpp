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

#include "core/app_state.h"
#include "core/deployment_config.h"
#include "core/event_bus.h"
#include "core/server_host_config.h"
#include "core/shared_functions.h"
#include "core/toast.h"
#include "db/bill_dao.h"
#include "model/import_pack.h"
#include "model/user.h"
#include "net/abs_request.h"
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
#include <QHash>
#include <QPointer>
#include <QTest>

#include <chrono>
#include <ctime>
#include <time.h>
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

/// The CPU seconds the calling thread has used (the window's thread: the
/// device's writes of the pulled pages, the home's reading and painting).
double threadCpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

/// The service started once for the run on a fresh data folder; every run of
/// a benchmark signs up an account of its own, so the service's store grows
/// as it would with use, and each account starts empty.
class Service final
{
public:
    explicit Service(const QString& folder)
        : m_process(folder, QString::fromUtf8(ZV_BENCH_SERVER))
    {
        QDir(folder).removeRecursively();
        QDir().mkpath(folder);
        // The client is pointed at it by `newAccount`, once a benchmark has
        // noted where it pointed before.
        m_started = m_process.start();
    }

    bool started() const { return m_started; }
    test::ServerProcess& process() { return m_process; }

    /// A new account, signed in on this device, the client pointed at the
    /// service; none when the service refused.
    std::optional<LoginData> newAccount()
    {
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
// confirmation, `pull_ms` the rest; from the click, `pulled_ms` to the last
// page written, `synced_ms` to the sync's end and `listed_ms` to the home's
// list holding the month's bills. `server_cpu_ms` is the service's CPU time
// over the timed part, `cpu_ms` the bench's and `main_cpu_ms` its window
// thread's.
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
    double pulled = 0;
    double synced = 0;
    double listed = 0;
    double mainCpuTotal = 0;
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
        // Milliseconds from the click on Confirm Import to each phase's end.
        QElapsedTimer sinceClick;
        double confirmMs = 0;
        double pulledMs = 0;
        double syncedMs = 0;
        double listedMs = 0;
        qint64 pulledCount = 0;
        QObject watchSignals;
        QObject::connect(&previewPage->state(), &ImportPreviewState::confirmed, &watchSignals, [&] {
            confirmed = true;
            confirmMs = double(sinceClick.nsecsElapsed()) / 1e6;
        });
        // The pull reports its count after each page it wrote.
        QObject::connect(&AppState::instance(), &AppState::syncStateChanged, &watchSignals,
                         [&](const SyncState& sync) {
                             if (sync.count > pulledCount) {
                                 pulledCount = sync.count;
                                 pulledMs = double(sinceClick.nsecsElapsed()) / 1e6;
                             }
                         });
        EventBus::eventBus().addListener(
            QStringLiteral("bill.on_sync_success"),
            [&](const QVariant&) {
                ++syncs;
                syncedMs = double(sinceClick.nsecsElapsed()) / 1e6;
            },
            &watchSignals);
        const int loadsBefore = home->loads();
        int seen = 0;
        stored = 0;
        double t = -1;
        const double mainCpuBefore = threadCpuSeconds();
        cpu.time([&] {
            watch.begin();
            sinceClick.start();
            QTest::mouseClick(previewPage->confirmButton(), Qt::LeftButton, {},
                              previewPage->confirmButton()->rect().center());
            t = watch.settle(
                [&] {
                    // Every page is written before its sync ends: the bills are
                    // counted once at each ended sync, on this thread, between
                    // its events, never while the pull writes.
                    if (stored < kImportRows && syncs != seen) {
                        seen = syncs;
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
                    const bool listed = sheetClosed && stored >= kImportRows &&
                                        !DataSyncerV2::instance().isRunning() && homeBills() == shownBills;
                    if (listed)
                        listedMs = double(sinceClick.nsecsElapsed()) / 1e6;
                    return listed;
                },
                MainThreadWatch::kQuietMs, 120'000);
        });
        const double mainCpu = threadCpuSeconds() - mainCpuBefore;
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
        pulled += pulledMs;
        synced += syncedMs;
        listed += listedMs;
        mainCpuTotal += mainCpu;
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
    state.counters["pulled_ms"] = pulled / runs;
    state.counters["synced_ms"] = synced / runs;
    state.counters["listed_ms"] = listed / runs;
    state.counters["main_cpu_ms"] = mainCpuTotal / runs * 1000.0;
    cpu.report(state);
    state.counters["rss_MiB"] = BenchBook::residentMiB();
}

/// What the client points at when a benchmark against the service begins:
/// the chosen host and the deployment values the service's own replace. Put
/// back when it ends, so the benchmarks after it (in any order) talk to the
/// server they expect, signed with the keys it checks.
class ClientPointing final
{
public:
    explicit ClientPointing(const test::ServerProcess& service) : m_host(ServerHostConfig::getSelectHost())
    {
        const QJsonObject& deployment = service.deployment();
        for (auto it = deployment.begin(); it != deployment.end(); ++it)
            m_values.insert(it.key(), DeploymentConfig::value(it.key()));
    }
    ~ClientPointing()
    {
        for (auto it = m_values.cbegin(); it != m_values.cend(); ++it)
            DeploymentConfig::set(it.key(), it.value());
        ServerHostConfig::updateSelectHost(m_host);
        AbsRequest::dropSharedClient();
    }
    ClientPointing(const ClientPointing&) = delete;
    ClientPointing& operator=(const ClientPointing&) = delete;

private:
    QString m_host;
    QHash<QString, QString> m_values;
};

} // namespace

struct ServiceSession::Impl
{
    explicit Impl(BenchBook* b) : book(b), service(zv::bench::service(b))
    {
        if (!service.started())
            return;
        pointing.emplace(service.process());
        const std::optional<LoginData> login = service.newAccount();
        if (login)
            userId = login->user->id;
    }

    BenchBook* book;
    Service& service;
    std::optional<ClientPointing> pointing;
    QString userId;
};

ServiceSession::ServiceSession(BenchBook* book) : m(std::make_unique<Impl>(book)) {}

ServiceSession::~ServiceSession()
{
    restoreBookUser(m->book);
    m->pointing.reset();
}

bool ServiceSession::ok() const
{
    return !m->userId.isEmpty();
}

const QString& ServiceSession::userId() const
{
    return m->userId;
}

const test::ServerProcess& ServiceSession::process() const
{
    return m->service.process();
}

namespace {

/// Copies of the book's bills made the bills an account recorded on this
/// device and has not pushed yet: ids never used before (so the service takes
/// each as a new bill), the account's user, its own book, waiting. Every copy
/// is deleted from the device's table when the copies go (outside any
/// timing); the service keeps what was pushed.
class WaitingCopies final
{
public:
    explicit WaitingCopies(const RawSqlite& raw) : m_raw(raw) {}
    ~WaitingCopies()
    {
        for (const auto& [first, last] : std::as_const(m_ranges))
            m_raw.exec("DELETE FROM user_bill WHERE id BETWEEN ? AND ?", {first, last});
    }
    WaitingCopies(const WaitingCopies&) = delete;
    WaitingCopies& operator=(const WaitingCopies&) = delete;

    /// Copies the bills `ids` for `userId`; false when not all were written.
    bool add(const QList<qint64>& ids, const QString& userId)
    {
        const qint64 first = s_nextId;
        m_raw.exec("DROP TABLE IF EXISTS temp.bench_copy");
        // The same columns as the table, in its order; a temporary table
        // numbers its rows from 1 in the order they are inserted.
        bool ok = m_raw.exec("CREATE TEMP TABLE bench_copy AS SELECT * FROM main.user_bill WHERE 0") &&
                  m_raw.execPerKey("INSERT INTO temp.bench_copy SELECT * FROM main.user_bill WHERE id = ?", ids) &&
                  m_raw.exec("UPDATE temp.bench_copy SET id = ? + rowid - 1, userid = ?, bookid = ?, status = ?",
                             {first, userId, Book::kDefaultBookId, Bill::kStatusChanged}) &&
                  m_raw.exec("INSERT INTO main.user_bill SELECT * FROM temp.bench_copy");
        m_raw.exec("DROP TABLE IF EXISTS temp.bench_copy");
        s_nextId += ids.size();
        m_ranges.append({first, s_nextId - 1});
        return ok && synced(m_ranges.size() - 1, Bill::kStatusChanged) == ids.size();
    }

    /// How many copies of the `index`th `add` have the status.
    qint64 synced(qsizetype index, int status = Bill::kStatusSynced) const
    {
        sqlite3_stmt* count = m_raw.prepare("SELECT COUNT(*) FROM user_bill WHERE id BETWEEN ? AND ? AND status = ?");
        RawSqlite::bind(count, {m_ranges.at(index).first, m_ranges.at(index).second, status});
        const qint64 n = sqlite3_step(count) == SQLITE_ROW ? sqlite3_column_int64(count, 0) : -1;
        sqlite3_finalize(count);
        return n;
    }
    qsizetype adds() const { return m_ranges.size(); }

private:
    const RawSqlite& m_raw;
    QList<QPair<qint64, qint64>> m_ranges;
    /// Far above the generated book's ids, and growing over the process: a
    /// service started once never sees an id twice.
    static inline qint64 s_nextId = 7'000'000'000'000'000'000;
};

/// The user's bills of the year before `before` (seconds), in every book.
QList<qint64> yearOfBills(const RawSqlite& raw, qint64 before)
{
    QList<qint64> ids;
    sqlite3_stmt* select = raw.prepare("SELECT id FROM user_bill WHERE userid = ? AND time >= ? AND time < ? "
                                       "AND type != 22 AND status != ? ORDER BY time, id");
    RawSqlite::bind(select, {QString::fromLatin1(BookGenerator::kUserId), before - 365 * 86400, before,
                             Bill::kStatusDeleted});
    while (sqlite3_step(select) == SQLITE_ROW)
        ids << sqlite3_column_int64(select, 0);
    sqlite3_finalize(select);
    return ids;
}

qint64 timeOf(const RawSqlite& raw, qint64 id)
{
    sqlite3_stmt* select = raw.prepare("SELECT time FROM user_bill WHERE id = ?");
    RawSqlite::bind(select, {id});
    const qint64 t = sqlite3_step(select) == SQLITE_ROW ? sqlite3_column_int64(select, 0) : 0;
    sqlite3_finalize(select);
    return t;
}

/// The real DataSyncerV2::startPush, called until nothing of the user waits
/// (at most `maxCalls` calls); the calls made, -1 when the queue did not empty.
int pushUntilEmpty(const QString& userId, int maxCalls = 20)
{
    for (int calls = 1; calls <= maxCalls; ++calls) {
        QCoro::waitFor(DataSyncerV2::instance().startPush());
        const DbResult<int> waiting = BillDao().getUnSyncCount(userId);
        if (waiting && waiting.value() == 0)
            return calls;
    }
    return -1;
}

// The push of 10,000 waiting bills to the service program, end to end: the
// real DataSyncerV2::startPush, called until nothing waits, as in push/<bills>
// but against zelvik-server instead of the in-process test service, into an
// account that already holds a year of bills. Outside the timing, once: an
// account is signed up on the service (started once for the process) and
// the user's bills of the year before the pushed ones (every book) are
// pushed into it as its own. Before each run, outside the timing: the daily
// book's 10,000 newest bills are copied as new bills of the account
// (`WaitingCopies`: new ids every run, so the service takes 10,000 new
// bills each time, as after days of recording offline). `year` is the
// bills the service held for the account before the first run.
void pushToServer(benchmark::State& state, BenchBook* book)
{
    const ServiceBaselineKept baseline(book);
    book->install();
    RawSqlite raw(book->path());
    const QList<qint64> ids = newestDailyBills(raw, kWaiting);
    if (ids.size() != kWaiting) {
        state.SkipWithError("the book has too few bills");
        return;
    }
    const QList<qint64> year = yearOfBills(raw, timeOf(raw, ids.last()));
    ToastSink::install([](const ToastMessage&) {});
    double total = 0;
    double best = 0;
    int calls = 0;
    {
        const ServiceSession session(book);
        CpuTimes cpu(session.process());
        WaitingCopies copies(raw);
        const QString& userId = session.userId();
        if (!session.ok()) {
            state.SkipWithError("the service did not start or refused the account");
        } else if (year.isEmpty() || !copies.add(year, userId) ||
                   // A call sends at most 10 batches of 200: a year of the
                   // larger book takes more calls than a push of 10,000.
                   pushUntilEmpty(userId, int(year.size() / 2000) + 3) < 0 ||
                   copies.synced(0) != year.size()) {
            state.SkipWithError("the service did not take the year of bills");
        }
        for (auto _ : state) {
            if (!copies.add(ids, userId)) {
                state.SkipWithError("the waiting bills were not written");
                break;
            }
            const double t = cpu.time([&] { calls = pushUntilEmpty(userId); });
            if (calls < 0 || copies.synced(copies.adds() - 1) != kWaiting) {
                state.SkipWithError("the queue did not empty into the service");
                break;
            }
            state.SetIterationTime(t);
            total += t;
            best = best == 0 ? t : std::min(best, t);
        }
        cpu.report(state);
    }
    ToastSink::reset();
    if (state.iterations() == 0 || total == 0)
        return;
    const double runs = static_cast<double>(state.iterations());
    state.counters["best_ms"] = best * 1000.0;
    state.counters["calls"] = calls;
    state.counters["year"] = double(year.size());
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
