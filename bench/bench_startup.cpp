// 28. Start-up: the release application started as a new process with the
// book as the signed-in user's current book, timed from the process start to
// the moment the home month's bill rows are first painted; in the same loop,
// alternating, an empty Qt window started the same way, timed to its first
// paint. Both report the moment themselves (ZELVIK_REPORT_FIRST_PAINT) and
// quit; their exit is not timed.

#include "bench_startup.h"

#include "bench_assets.h"
#include "bench_book.h"
#include "bench_timing.h"
#include "book_generator.h"
#include "raw_sqlite.h"

#include "core/clock.h"
#include "core/kv.h"
#include "db/bill_derived_upkeep.h"
#include "db/bill_stat_dao.h"
#include "db/db_provider.h"
#include "model/book_config.h"
#include "model/filter/date_filter.h"
#include "model/user.h"
#include "net/account_manager.h"
#include "net/book_manager.h"
#include "ui/home/home_month.h"

#include <QDir>
#include <QJsonArray>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTcpServer>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <string>
#include <vector>

extern char** environ;

namespace zv::bench {

namespace {

/// Pairs of starts per benchmark iteration count; each iteration starts both.
constexpr int kPairs = 10;
constexpr int kTimeoutMs = 60'000;

qint64 monotonicNs()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return qint64(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

QString homeFolder()
{
    return QString::fromUtf8(ZV_BENCH_DATA_DIR) + QStringLiteral("/startup-home");
}

QString appFolder()
{
    // Where the application finds its data under XDG_DATA_HOME.
    return homeFolder() + QStringLiteral("/data/Zelvik/Zelvik");
}

QString reportFile()
{
    return homeFolder() + QStringLiteral("/first-paint");
}

/// A loopback port nobody listens on: the service is not running, and a
/// request is refused at once instead of reaching any real host.
int closedPort()
{
    QTcpServer probe;
    if (!probe.listen(QHostAddress::LocalHost, 0))
        return 9;
    const int port = probe.serverPort();
    probe.close();
    return port;
}

bool writeJson(const QString& path, const QJsonObject& object)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
           file.write(QJsonDocument(object).toJson()) > 0;
}

qint64 scalar(const RawSqlite& raw, const char* sql, const QVariantList& args)
{
    sqlite3_stmt* stmt = raw.prepare(sql);
    if (!stmt)
        return -1;
    RawSqlite::bind(stmt, args);
    const qint64 value = sqlite3_step(stmt) == SQLITE_ROW ? sqlite3_column_int64(stmt, 0) : -1;
    sqlite3_finalize(stmt);
    return value;
}

/// The generated book ends with November 2026; the application opens on the
/// month of today. So that month holds a month of the user's bills as well:
/// the daily book's last generated month is copied into it (new ids, the
/// same days and times). Returns the bills of the month the app opens on.
qint64 fillCurrentMonth(const QString& path)
{
    const QDate today = Clock::instance().now().date();
    const auto [year, month] = checkMonth(today.year(), today.month());
    const auto source = BookConfig::getTimeRangeByDateFilter(DateFilter::create(2026, 11), std::nullopt);
    const auto target = BookConfig::getTimeRangeByDateFilter(DateFilter::create(year, month), std::nullopt);
    RawSqlite raw(path);
    const QVariantList monthArgs{BookGenerator::kDailyBook, target[0], target[1]};
    constexpr const char* kCount = "SELECT COUNT(*) FROM user_bill WHERE bookid=? AND time>=? AND time<=?";
    if (target[0] <= source[0])
        return scalar(raw, kCount, monthArgs);
    const qint64 shift = target[0] - source[0];
    bool ok =
        raw.exec("BEGIN") &&
        raw.exec(
            "CREATE TEMP TABLE shifted AS SELECT * FROM user_bill WHERE bookid=? AND time>=? AND time<=?",
            {BookGenerator::kDailyBook, source[0], source[1]}) &&
        raw.exec("UPDATE shifted SET time = time + ?", {shift}) &&
        raw.exec("DELETE FROM shifted WHERE time > ?", {target[1]});
    const qint64 maxId = ok ? scalar(raw, "SELECT MAX(id) FROM user_bill", {}) : -1;
    const qint64 minId = ok ? scalar(raw, "SELECT MIN(id) FROM shifted", {}) : -1;
    ok = ok && maxId > 0 && minId > 0 && raw.exec("UPDATE shifted SET id = id + ?", {maxId - minId + 1}) &&
         raw.exec("INSERT INTO user_bill SELECT * FROM shifted") && raw.exec("DROP TABLE shifted") &&
         raw.exec("COMMIT");
    return ok ? scalar(raw, kCount, monthArgs) : -1;
}

/// The copy's kept totals and word index brought up to date as the app
/// would on its first look, for the zone and base currency it will run with
/// (the signed-in user's settings, the zone the children are given): the
/// month just filled in is counted here, and a copy counted for another zone
/// or currency is counted again here rather than in the timed start, where
/// the app would recount the whole book before its home paints.
bool bringDerivedUpToDate(const QString& folder)
{
    DBProvider provider(folder, folder);
    DBProvider::setInstance(&provider);
    const DbResult<BillDerivedUpkeep::Work> work = BillDerivedUpkeep::pending();
    if (work && work.value() == BillDerivedUpkeep::Work::Build)
        std::fprintf(stderr, "start-up home: the kept totals are counted again for %s in %s\n",
                     qPrintable(BillStatDao::currentZone()), qPrintable(BillStatDao::currentCurrency()));
    const DbResult<void> done = work ? BillDerivedUpkeep().runToEnd() : DbResult<void>(DbError{work.error()});
    if (!done)
        std::fprintf(stderr, "start-up home: derived tables: %s\n", qPrintable(done.error()));
    const bool current =
        done && BillDerivedUpkeep::pending().valueOr(BillDerivedUpkeep::Work::Build) == BillDerivedUpkeep::Work::None;
    DBProvider::setInstance(nullptr);
    return current;
}

/// The user signed in on the application's own settings, with the daily
/// book as the current one, as an earlier run would have left them, and the
/// copy's derived tables made current under those settings; the bench's own
/// settings are put back afterwards.
bool signInAndUpdate()
{
    const QString benchSettings = KV::folder();
    KV::initAt(appFolder());
    AccountManager& account = AccountManager::instance();
    bool ok = account.onPreLogin(User(QString::fromLatin1(BookGenerator::kUserId)),
                                 QStringLiteral("bench-token")) &&
              account.afterLogin();
    ok = ok && KV::saveUserInt(QLatin1String(BookManager::kCurrentBookKey), BookGenerator::kDailyBook);
    ok = ok && bringDerivedUpToDate(appFolder());
    ok = KV::flush() && ok;
    KV::initAt(benchSettings);
    return ok;
}

/// The home folder of the started processes, made from the book's cached
/// file outside any timing. Returns the month's bill count, -1 on failure.
qint64 prepareHome(BenchBook* book)
{
    QDir(homeFolder()).removeRecursively();
    for (const char* sub : {"data/Zelvik/Zelvik", "config", "cache", "runtime"})
        QDir().mkpath(homeFolder() + QLatin1Char('/') + QLatin1String(sub));
    QFile::setPermissions(homeFolder() + QStringLiteral("/runtime"),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QString cached = BenchBook::cachedFile(book->bills());
    const QString db = appFolder() + QStringLiteral("/zelvikapp.db");
    if (cached.isEmpty() || !QFile::copy(cached, db))
        return -1;
    const QString service = QStringLiteral("http://127.0.0.1:%1").arg(closedPort());
    QJsonObject deployment{{QStringLiteral("allow_loopback_http"), true}};
    for (const char* key : {"api_host_main", "configkit_url", "appcenter_ingestion_url", "upload_host",
                            "upload_host_overseas", "image_host", "image_host_overseas", "avatar_image_host"})
        deployment.insert(QLatin1String(key), service);
    // The app window at its default size fits the screen: the desktop layout.
    const QJsonObject screen{{QStringLiteral("name"), QStringLiteral("bench")},
                             {QStringLiteral("x"), 0},
                             {QStringLiteral("y"), 0},
                             {QStringLiteral("width"), 1280},
                             {QStringLiteral("height"), 800},
                             {QStringLiteral("logicalDpi"), 96},
                             {QStringLiteral("logicalBaseDpi"), 96},
                             {QStringLiteral("dpr"), 1}};
    if (!writeJson(appFolder() + QStringLiteral("/deployment.json"), deployment) ||
        !writeJson(homeFolder() + QStringLiteral("/screen.json"),
                   QJsonObject{{QStringLiteral("screens"), QJsonArray{screen}}}))
        return -1;
    const qint64 monthBills = fillCurrentMonth(db);
    if (monthBills < 0 || !signInAndUpdate())
        return -1;
    return monthBills;
}

/// The environment of both processes: the bench's own with the home folder,
/// the screen and the report asked for.
std::vector<std::string> childEnvironment()
{
    const std::string home = homeFolder().toStdString();
    const std::vector<std::pair<std::string, std::string>> set{
        {"HOME", home},
        {"XDG_DATA_HOME", home + "/data"},
        {"XDG_CONFIG_HOME", home + "/config"},
        {"XDG_CACHE_HOME", home + "/cache"},
        {"XDG_RUNTIME_DIR", home + "/runtime"},
        {"QT_QPA_PLATFORM", "offscreen:configfile=" + home + "/screen.json"},
        {"ZELVIK_REPORT_FIRST_PAINT", reportFile().toStdString()},
        {"ZELVIK_EXIT_AFTER_FIRST_PAINT", "1"},
    };
    // The zone the copy's totals were counted for, named rather than inherited.
    std::vector<std::pair<std::string, std::string>> given = set;
    if (const QByteArray zone = qgetenv("TZ"); !zone.isEmpty())
        given.emplace_back("TZ", zone.toStdString());
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        const std::string entry(*e);
        const std::string name = entry.substr(0, entry.find('='));
        // A deployment file of the caller's would point the app at a service.
        const bool replaced =
            name == "ZELVIK_DEPLOYMENT" ||
            std::any_of(given.begin(), given.end(), [&](const auto& kv) { return kv.first == name; });
        if (!replaced)
            env.push_back(entry);
    }
    for (const auto& [name, value] : given)
        env.push_back(name + "=" + value);
    return env;
}

/// Starts the program and waits for it; the moments it reported (monotonic
/// nanoseconds), after the moment just before the start; empty when it
/// reported nothing.
QList<qint64> startAndReport(const char* program, const std::vector<std::string>& env)
{
    QFile::remove(reportFile());
    std::vector<char*> envp;
    for (const std::string& e : env)
        envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);
    char* argv[] = {const_cast<char*>(program), nullptr};
    const std::string log = (homeFolder() + QStringLiteral("/children.log")).toStdString();
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, STDOUT_FILENO, log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
    posix_spawn_file_actions_adddup2(&files, STDOUT_FILENO, STDERR_FILENO);
    pid_t pid = 0;
    const qint64 start = monotonicNs();
    const int spawned = posix_spawn(&pid, program, &files, nullptr, argv, envp.data());
    posix_spawn_file_actions_destroy(&files);
    if (spawned != 0)
        return {};
    int status = 0;
    // By the clock: a count of short sleeps stretched to minutes under load.
    while (waitpid(pid, &status, WNOHANG) == 0) {
        if (monotonicNs() - start > qint64(kTimeoutMs) * 1'000'000) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            return {};
        }
        usleep(1000);
    }
    QFile report(reportFile());
    if (!report.open(QIODevice::ReadOnly))
        return {};
    QList<qint64> moments{start};
    for (const QByteArray& field : report.readAll().simplified().split(' ')) {
        bool ok = false;
        const qint64 at = field.toLongLong(&ok);
        if (!ok || at < moments.last())
            return {};
        moments << at;
    }
    return moments.size() > 1 ? moments : QList<qint64>();
}

/// The milliseconds from just before the start to the reported first paint,
/// -1 when the program reported nothing.
double startToFirstPaint(const char* program, const std::vector<std::string>& env)
{
    const QList<qint64> moments = startAndReport(program, env);
    return moments.size() > 1 ? double(moments.at(1) - moments.at(0)) / 1e6 : -1;
}

/// The application started: this build's, or another build's named by
/// ZV_BENCH_STARTUP_APP (to compare two builds on one machine).
std::string appBinary()
{
    const QByteArray other = qgetenv("ZV_BENCH_STARTUP_APP");
    return other.isEmpty() ? std::string(ZV_BENCH_APP) : other.toStdString();
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n == 0 ? 0 : (n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2);
}

/// The book made ready for a start-up as the application meets it; the
/// bills of the home month, or 0 (the run skipped with the reason).
qint64 prepareStart(benchmark::State& state, BenchBook* book)
{
    if (book->currentBook().bookid != BookGenerator::kDailyBook) {
        state.SkipWithError("the current book was not read");
        return 0;
    }
    const qint64 monthBills = prepareHome(book);
    // The bench's own state, which signing in on the app's settings touched.
    book->currentBook();
    if (monthBills <= 0) {
        state.SkipWithError("the start-up home could not be prepared");
        return 0;
    }
    return monthBills;
}

void startupZv(benchmark::State& state, BenchBook* book)
{
    const qint64 monthBills = prepareStart(state, book);
    if (monthBills <= 0)
        return;
    const std::vector<std::string> env = childEnvironment();
    const std::string appPath = appBinary();
    const char* appProgram = appPath.c_str();
    // Once each outside the timing: font caches, the file in the page cache.
    if (startToFirstPaint(ZV_BENCH_EMPTY_WINDOW, env) < 0 || startToFirstPaint(appProgram, env) < 0) {
        state.SkipWithError("a process did not report its first paint (see startup-home/children.log)");
        return;
    }
    std::vector<double> app;
    std::vector<double> empty;
    for (auto _ : state) {
        // Alternating which one starts first, so neither always follows the other.
        const bool emptyFirst = app.size() % 2 == 0;
        double a = -1;
        double e = -1;
        if (emptyFirst)
            e = startToFirstPaint(ZV_BENCH_EMPTY_WINDOW, env);
        a = startToFirstPaint(appProgram, env);
        if (!emptyFirst)
            e = startToFirstPaint(ZV_BENCH_EMPTY_WINDOW, env);
        if (a < 0 || e < 0) {
            state.SkipWithError("a process did not report its first paint (see startup-home/children.log)");
            return;
        }
        app.push_back(a);
        empty.push_back(e);
        state.SetIterationTime(a / 1000.0);
    }
    const double appMedian = median(app);
    const double emptyMedian = median(empty);
    state.counters["month_bills"] = double(monthBills);
    state.counters["zv_median_ms"] = appMedian;
    state.counters["zv_min_ms"] = *std::min_element(app.begin(), app.end());
    state.counters["zv_max_ms"] = *std::max_element(app.begin(), app.end());
    state.counters["empty_median_ms"] = emptyMedian;
    state.counters["empty_min_ms"] = *std::min_element(empty.begin(), empty.end());
    state.counters["empty_max_ms"] = *std::max_element(empty.begin(), empty.end());
    state.counters["vs_empty"] = emptyMedian > 0 ? appMedian / emptyMedian : 0;
}

/// The floors beyond the empty window, started in one loop with the
/// application and the empty window, the order rotating each iteration: the
/// empty window linked with the application (`linked`), drawing one line in
/// the application's font (`text`), and both (`linked_text`).
void startupFloors(benchmark::State& state, BenchBook* book)
{
    const qint64 monthBills = prepareStart(state, book);
    if (monthBills <= 0)
        return;
    const std::vector<std::string> env = childEnvironment();
    const std::string appPath = appBinary();
    struct Program
    {
        const char* name;
        const char* path;
        std::vector<double> times;
    };
    std::vector<Program> programs{{"zv", appPath.c_str(), {}},
                                  {"empty", ZV_BENCH_EMPTY_WINDOW, {}},
                                  {"linked", ZV_BENCH_FLOOR_LINKED, {}},
                                  {"text", ZV_BENCH_FLOOR_TEXT, {}},
                                  {"linked_text", ZV_BENCH_FLOOR_LINKED_TEXT, {}}};
    for (const Program& program : programs) {
        if (startToFirstPaint(program.path, env) < 0) {
            state.SkipWithError("a process did not report its first paint (see startup-home/children.log)");
            return;
        }
    }
    size_t round = 0;
    for (auto _ : state) {
        double app = -1;
        for (size_t i = 0; i < programs.size(); ++i) {
            Program& program = programs[(round + i) % programs.size()];
            const double ms = startToFirstPaint(program.path, env);
            if (ms < 0) {
                state.SkipWithError(
                    "a process did not report its first paint (see startup-home/children.log)");
                return;
            }
            program.times.push_back(ms);
            if (&program == &programs.front())
                app = ms;
        }
        ++round;
        state.SetIterationTime(app / 1000.0);
    }
    const double appMedian = median(programs.front().times);
    state.counters["month_bills"] = double(monthBills);
    for (const Program& program : programs) {
        const std::string name = program.name;
        const double m = median(program.times);
        state.counters[name + "_median_ms"] = m;
        state.counters[name + "_min_ms"] = *std::min_element(program.times.begin(), program.times.end());
        state.counters[name + "_max_ms"] = *std::max_element(program.times.begin(), program.times.end());
        if (&program != &programs.front())
            state.counters["zv_vs_" + name] = m > 0 ? appMedian / m : 0;
    }
}

// The largest account's first opening in a new process: the application
// started as in 28, and right after its home month first paints it opens the
// details page of the account with the most bills, as a tap on it does; the
// timing runs from that opening to the first paint of the page's list with
// its bills (the moments are the application's own, ZELVIK_OPEN_ACCOUNT).
// Before each start the file is dropped from the system's page cache, as for
// a file last read long ago. `start_ms` is the start to the home's paint.
void accountOpenNewProcess(benchmark::State& state, BenchBook* book)
{
    const qint64 monthBills = prepareStart(state, book);
    if (monthBills <= 0)
        return;
    qsizetype accountBills = 0;
    const std::optional<Asset> account = busiestAccount(book, -1, &accountBills);
    if (!account) {
        state.SkipWithError("no account");
        return;
    }
    std::vector<std::string> env = childEnvironment();
    env.push_back("ZELVIK_OPEN_ACCOUNT=" + std::to_string(account->assetId));
    const std::string appPath = appBinary();
    const QString db = appFolder() + QStringLiteral("/zelvikapp.db");
    // Once outside the timing: the fonts' caches, as for any start.
    if (startAndReport(appPath.c_str(), env).size() != 4) {
        state.SkipWithError("the application did not report the account's opening (see children.log)");
        return;
    }
    std::vector<double> opens;
    std::vector<double> starts;
    double total = 0;
    for (auto _ : state) {
        BenchBook::dropFileCache(db);
        const QList<qint64> moments = startAndReport(appPath.c_str(), env);
        if (moments.size() != 4) {
            state.SkipWithError("the application did not report the account's opening (see children.log)");
            return;
        }
        opens.push_back(double(moments.at(3) - moments.at(2)) / 1e6);
        starts.push_back(double(moments.at(1) - moments.at(0)) / 1e6);
        state.SetIterationTime(opens.back() / 1000.0);
        total += opens.back() / 1000.0;
    }
    finish(state, "asset_open_new_process", book->bills(), total, false);
    state.counters["account_bills"] = double(accountBills);
    state.counters["median_ms"] = median(opens);
    state.counters["min_ms"] = *std::min_element(opens.begin(), opens.end());
    state.counters["max_ms"] = *std::max_element(opens.begin(), opens.end());
    state.counters["start_ms"] = median(starts);
}

} // namespace

void registerStartupBenchmarks(BenchBook* book)
{
    benchmark::RegisterBenchmark(("startup/zv/" + std::to_string(book->bills())).c_str(), startupZv, book)
        ->UseManualTime()
        ->Iterations(kPairs)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(("startup_floors/zv/" + std::to_string(book->bills())).c_str(),
                                 startupFloors, book)
        ->UseManualTime()
        ->Iterations(kPairs)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(("asset_open_new_process/zv/" + std::to_string(book->bills())).c_str(),
                                 accountOpenNewProcess, book)
        ->UseManualTime()
        ->Iterations(7)
        ->Unit(benchmark::kMillisecond);
}

} // namespace zv::bench
