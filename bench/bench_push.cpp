// The push of many waiting bills, end to end: the real DataSyncerV2::startPush
// against the loopback HTTPS test server with its stateful bill store, called
// until nothing waits, as a user who recorded a lot offline (or imported)
// waits for it.

#include "bench_push.h"

#include "bench_book.h"
#include "bench_timing.h"
#include "book_generator.h"
#include "raw_sqlite.h"
#include "service_baseline.h"

#include "core/server_host_config.h"
#include "core/toast.h"
#include "db/bill_dao.h"
#include "net/abs_request.h"
#include "net/sync/data_syncer_v2.h"
#include "server/bill_sync_server.h"
#include "support/self_signed_tls.h"
#include "server/signing_keys.h"
#include "support/test_server.h"

#include <benchmark/benchmark.h>

#include <QCoroTask>
#include <QDir>
#include <QFileInfo>
#include <QSslCertificate>
#include <QSslConfiguration>

#include <chrono>
#include <ctime>
#include <memory>
#include <string>

namespace zv::bench {

namespace {

/// Bills waiting for the push in every run.
constexpr int kWaiting = 10000;
/// More calls than this means the queue does not empty.
constexpr int kMaxCalls = 20;
constexpr const char* kToken = "bench-token";

QString userId()
{
    return QString::fromLatin1(BookGenerator::kUserId);
}

/// The loopback HTTPS server of the tests, which checks every request as
/// the real one does. Its certificate is made a trusted authority of this
/// process, so the client verifies it like any other: nothing is ignored.
class PushServer final
{
public:
    PushServer()
    {
        QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
        tls.addCaCertificate(QSslCertificate(QByteArray(test::kSelfSignedCertPem)));
        QSslConfiguration::setDefaultConfiguration(tls);
        m_keys.applyToClient();
        m_server.setKeys(m_keys);
        m_started = m_server.startTls();
        m_server.addUser(userId(), QString::fromLatin1(kToken));
    }

    bool started() const { return m_started; }

    /// A fresh bill store, the client pointed at the server with a new HTTP client.
    void reset()
    {
        m_store = std::make_unique<server::BillSyncServer>(m_server);
        m_server.clearLog();
        // Another service's benchmark may have written its signing values since.
        m_keys.applyToClient();
        ServerHostConfig::updateSelectHost(m_server.baseUrl());
        AbsRequest::dropSharedClient();
    }

    int requests() const { return m_server.requestsTo(QStringLiteral("bill/syncall")).size(); }
    qsizetype storedBills() const { return m_store->bills(userId()).size(); }

private:
    server::SigningKeys m_keys;
    test::TestServer m_server;
    std::unique_ptr<server::BillSyncServer> m_store;
    bool m_started = false;
};

/// Made on first use, gone in finishPushBenchmarks: its sockets must close
/// while the application object still exists.
std::unique_ptr<PushServer> g_server;

PushServer& pushServer()
{
    if (!g_server)
        g_server = std::make_unique<PushServer>();
    return *g_server;
}

/// A database whose push queue holds the same kWaiting bills before every run.
class PushQueue final
{
public:
    /// The newest bills of the daily book of the book's copy.
    explicit PushQueue(BenchBook* book) : m_path(book->path()), m_provider(&book->provider())
    {
        m_ids = newestDailyBills(RawSqlite(m_path), kWaiting);
    }

    /// A database of its own holding nothing but those bills of the book.
    static std::unique_ptr<PushQueue> alone(BenchBook* book)
    {
        const QString folder = QFileInfo(book->folder()).dir().filePath(QStringLiteral("run-push-empty"));
        QDir(folder).removeRecursively();
        QDir().mkpath(folder);
        std::unique_ptr<PushQueue> queue(new PushQueue);
        queue->m_own = std::make_unique<DBProvider>(folder, folder);
        queue->m_provider = queue->m_own.get();
        queue->m_path = folder + QStringLiteral("/") + QString::fromLatin1(DBProvider::kFileName);
        // Opening creates the schema the bills are copied into.
        if (!queue->m_own->database().ok())
            return nullptr;
        RawSqlite source(book->path());
        const QList<qint64> ids = newestDailyBills(source, kWaiting);
        RawSqlite raw(queue->m_path);
        const QString attach = QStringLiteral("ATTACH DATABASE '%1' AS book").arg(book->path());
        raw.exec(attach.toUtf8().constData());
        raw.execPerKey("INSERT INTO main.user_bill SELECT * FROM book.user_bill WHERE id = ?", ids);
        raw.exec("DETACH DATABASE book");
        queue->m_ids = ids;
        return queue;
    }

    DBProvider& provider() { return *m_provider; }
    qsizetype size() const { return m_ids.size(); }

    /// Puts the bills back in the queue, as the user left them, and nothing else.
    void fill() const
    {
        RawSqlite raw(m_path);
        raw.exec("UPDATE user_bill SET status = 1 WHERE status IN (0, 2)");
        raw.execPerKey("UPDATE user_bill SET status = 2 WHERE id = ?", m_ids);
    }

    /// The bills waiting for the push now.
    QList<qint64> waiting() const
    {
        RawSqlite raw(m_path);
        QList<qint64> ids;
        sqlite3_stmt* select = raw.prepare("SELECT id FROM user_bill WHERE status = 2");
        while (sqlite3_step(select) == SQLITE_ROW)
            ids << sqlite3_column_int64(select, 0);
        sqlite3_finalize(select);
        return ids;
    }

    /// Leaves waiting exactly the bills `ids`, as the benchmark found them:
    /// the benchmarks after it read the user's queue.
    void leaveWaiting(const QList<qint64>& ids) const
    {
        RawSqlite raw(m_path);
        raw.exec("UPDATE user_bill SET status = 1 WHERE status = 2");
        raw.execPerKey("UPDATE user_bill SET status = 2 WHERE id = ?", ids);
    }

private:
    PushQueue() = default;

    QString m_path;
    DBProvider* m_provider = nullptr;
    std::unique_ptr<DBProvider> m_own;
    QList<qint64> m_ids;
};

void push(benchmark::State& state, BenchBook* book, PushQueue* queue)
{
    const ServiceBaselineKept baseline(book);
    PushServer& server = pushServer();
    if (!server.started()) {
        state.SkipWithError("the test server did not start");
        return;
    }
    if (queue->size() != kWaiting) {
        state.SkipWithError("the book has too few bills for the queue");
        return;
    }
    book->install();
    DBProvider::setInstance(&queue->provider());
    // Opened (and its indexes made) outside the timing.
    if (!queue->provider().database().ok()) {
        state.SkipWithError("the database did not open");
        return;
    }
    // Failures are counted below; a toast has nowhere to go here.
    ToastSink::install([](const ToastMessage&) {});
    const QList<qint64> waitingBefore = queue->waiting();

    double wallTotal = 0;
    double cpuTotal = 0;
    double best = 0;
    int requests = 0;
    int calls = 0;
    for (auto _ : state) {
        queue->fill();
        server.reset();
        const double cpuStart = processCpuSeconds();
        const auto start = std::chrono::steady_clock::now();
        calls = 0;
        bool emptied = false;
        while (!emptied && calls < kMaxCalls) {
            QCoro::waitFor(DataSyncerV2::instance().startPush());
            ++calls;
            const DbResult<int> waiting = BillDao().getUnSyncCount(userId());
            emptied = waiting && waiting.value() == 0;
        }
        const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        cpuTotal += processCpuSeconds() - cpuStart;
        requests = server.requests();
        if (!emptied || server.storedBills() != kWaiting) {
            state.SkipWithError("the queue did not empty into the server");
            break;
        }
        state.SetIterationTime(wall);
        wallTotal += wall;
        best = best == 0 ? wall : std::min(best, wall);
    }
    ToastSink::reset();
    queue->leaveWaiting(waitingBefore);
    DBProvider::setInstance(&book->provider());
    if (state.iterations() == 0 || wallTotal == 0)
        return;
    const double runs = static_cast<double>(state.iterations());
    state.counters["cpu_ms"] = cpuTotal / runs * 1000.0;
    state.counters["best_ms"] = best * 1000.0;
    state.counters["requests"] = requests;
    state.counters["calls"] = calls;
    state.counters["bills_per_s"] = kWaiting / (wallTotal / runs);
    state.counters["rss_MiB"] = BenchBook::residentMiB();
}

/// Made once, kept for the whole run like the books.
std::vector<std::unique_ptr<PushQueue>> g_queues;

} // namespace

QList<qint64> newestDailyBills(const RawSqlite& raw, int count)
{
    QList<qint64> ids;
    sqlite3_stmt* select = raw.prepare(
        "SELECT id FROM user_bill WHERE bookid = ? AND type != 22 ORDER BY time DESC, id DESC LIMIT ?");
    RawSqlite::bind(select, {BookGenerator::kDailyBook, count});
    while (sqlite3_step(select) == SQLITE_ROW)
        ids << sqlite3_column_int64(select, 0);
    sqlite3_finalize(select);
    return ids;
}

void registerPushBenchmark(BenchBook* book)
{
    static bool emptyRegistered = false;
    auto add = [](const std::string& name, BenchBook* b, PushQueue* q) {
        benchmark::RegisterBenchmark(name.c_str(), push, b, q)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond)
            ->Iterations(3);
    };
    g_queues.push_back(std::make_unique<PushQueue>(book));
    add("push/" + std::to_string(book->bills()), book, g_queues.back().get());
    if (!emptyRegistered) {
        std::unique_ptr<PushQueue> alone = PushQueue::alone(book);
        if (!alone)
            return;
        g_queues.push_back(std::move(alone));
        add("push/empty", book, g_queues.back().get());
        emptyRegistered = true;
    }
}

void finishPushBenchmarks()
{
    AbsRequest::dropSharedClient();
    g_server.reset();
    g_queues.clear();
}

} // namespace zv::bench
