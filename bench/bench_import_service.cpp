// A large import through the service the app ships with: the zelvik-server
// program, started on a fresh data folder, driven by the app's own API
// classes. One user uploads a CSV file, submits it and confirms it; while
// the confirmation runs, another user asks for its book list again and
// again, and each of those answers is timed: the service must stay usable
// for everyone while one user imports.

#include "bench_import_service.h"

#include "core/core_hooks.h"
#include "core/shared_functions.h"
#include "net/abs_request.h"
#include "net/api/account_api.h"
#include "net/api/book_api.h"
#include "net/api/common_api.h"
#include "net/api/import_api.h"
#include "net/login_data.h"
#include "net/net_hooks.h"
#include "net/storage/http_object_storage_client.h"
#include "support/server_process.h"

#include <benchmark/benchmark.h>

#include <QCoroTask>
#include <QDir>
#include <QFile>
#include <QJsonObject>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <string>

namespace zv::bench {

namespace {

struct Caller
{
    QString id;
    QString token;
};

void actAs(const Caller& user)
{
    CoreHooks::userId = [id = user.id] { return id; };
    NetHooks::userToken = [token = user.token] { return std::optional<QString>(token); };
}

/// Gives the signed-in user back to the benchmarks that follow: they read
/// the bench user's bills, accounts and queue through these hooks.
class SignedInUserKept final
{
public:
    SignedInUserKept() : m_userId(CoreHooks::userId), m_token(NetHooks::userToken) {}
    ~SignedInUserKept()
    {
        CoreHooks::userId = m_userId;
        NetHooks::userToken = m_token;
    }
    Q_DISABLE_COPY_MOVE(SignedInUserKept)

private:
    std::function<QString()> m_userId;
    std::function<std::optional<QString>()> m_token;
};

/// zelvik-server on a data folder of its own, the client pointed at it.
class ServiceProcess final
{
public:
    ServiceProcess() : m_process(m_folder.path(), QString::fromUtf8(ZV_SERVER_PROGRAM)) {}
    ~ServiceProcess() { AbsRequest::dropSharedClient(); }
    Q_DISABLE_COPY_MOVE(ServiceProcess)

    bool start()
    {
        if (!m_folder.isValid() || !m_process.start())
            return false;
        m_process.applyToClient();
        return true;
    }

    /// Signs a user up with the code the service writes to its console.
    std::optional<Caller> signUp(const QString& mail)
    {
        CoreHooks::userId = [] { return QString(); };
        NetHooks::userToken = [] { return std::optional<QString>(); };
        const std::optional<LoginData> login = m_process.signUp(mail, QStringLiteral("pw"));
        if (!login || !login->user || !login->token)
            return std::nullopt;
        return Caller{login->user->id, *login->token};
    }

    QString folder() const { return m_folder.path(); }

private:
    QTemporaryDir m_folder;
    test::ServerProcess m_process;
};

/// An export of `rows` spending rows over `names` accounts and as many categories.
QByteArray csvOf(int rows, int names, int run)
{
    QByteArray csv = "时间,分类,类型,金额,账户1,备注\n";
    csv.reserve(rows * 64);
    for (int i = 0; i < rows; ++i) {
        csv += QStringLiteral("2026-%1-%2 10:%3:00,category %4,支出,%5,account %4,run %6 row %7\n")
                   .arg(1 + i % 12, 2, 10, QLatin1Char('0'))
                   .arg(1 + i % 28, 2, 10, QLatin1Char('0'))
                   .arg(i % 60, 2, 10, QLatin1Char('0'))
                   .arg(i % names)
                   .arg(1 + i % 997)
                   .arg(run)
                   .arg(i)
                   .toUtf8();
    }
    return csv;
}

std::unique_ptr<ServiceProcess> g_service;
std::optional<Caller> g_other;

void importThroughService(benchmark::State& state, int rows, int names)
{
    const SignedInUserKept kept;
    if (!g_service) {
        g_service = std::make_unique<ServiceProcess>();
        if (!g_service->start() || !(g_other = g_service->signUp(QStringLiteral("other@example.com")))) {
            g_service.reset();
            state.SkipWithError("zelvik-server did not start");
            return;
        }
    }
    double submitTotal = 0;
    double confirmTotal = 0;
    double otherWorst = 0;
    double otherSum = 0;
    qint64 otherCount = 0;
    int run = 0;
    for (auto _ : state) {
        // Each run imports as a new user, so every account and category of the file is new.
        const std::optional<Caller> importer =
            g_service->signUp(QStringLiteral("importer%1-%2@example.com").arg(rows).arg(++run));
        if (!importer) {
            state.SkipWithError("the sign-up failed");
            break;
        }
        actAs(*importer);
        const QString path = QDir(g_service->folder()).filePath(QStringLiteral("import.csv"));
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(csvOf(rows, names, run)) < 0) {
            state.SkipWithError("the file could not be written");
            break;
        }
        file.close();
        const APIResult token = QCoro::waitFor(CommonAPI().getUploadToken(importer->id, CommonAPI::kUploadImportFile));
        const QString key = _generateUploadFileKey(QStringLiteral("importfile/"));
        const ObjectPutResult put =
            QCoro::waitFor(HttpObjectStorageClient().putFile(path, key, token.dataAs<QString>(), {}));
        if (!token.isSuccess() || !put.isSuccess()) {
            state.SkipWithError("the upload failed");
            break;
        }

        const auto submitStart = std::chrono::steady_clock::now();
        const APIResult pack = QCoro::waitFor(ImportAPI().submit(importer->id, -1, key, QStringLiteral("import.csv"), 1, -1));
        const double submitted = std::chrono::duration<double>(std::chrono::steady_clock::now() - submitStart).count();
        if (!pack.isSuccess()) {
            state.SkipWithError("the submit failed");
            break;
        }
        const qint64 packId = pack.json->value(QStringLiteral("pack")).toObject().value(QStringLiteral("id")).toInteger();

        const auto confirmStart = std::chrono::steady_clock::now();
        QCoro::Task<APIResult> confirming = ImportAPI().confirmResult(importer->id, packId, true);
        // The other user's requests while the confirmation runs, one after the other.
        actAs(*g_other);
        while (!confirming.isReady()) {
            const auto asked = std::chrono::steady_clock::now();
            const APIResult list = QCoro::waitFor(BookAPI().list(g_other->id, -1));
            const double answered = std::chrono::duration<double>(std::chrono::steady_clock::now() - asked).count();
            if (!list.isSuccess()) {
                state.SkipWithError("the other user's request failed");
                break;
            }
            otherWorst = std::max(otherWorst, answered);
            otherSum += answered;
            ++otherCount;
        }
        const APIResult confirmed = QCoro::waitFor(std::move(confirming));
        const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - confirmStart).count();
        if (!confirmed.isSuccess()) {
            state.SkipWithError("the confirmation failed");
            break;
        }
        state.SetIterationTime(wall);
        submitTotal += submitted;
        confirmTotal += wall;
    }
    if (state.iterations() == 0 || confirmTotal == 0)
        return;
    const double runs = static_cast<double>(state.iterations());
    state.counters["submit_ms"] = submitTotal / runs * 1000.0;
    state.counters["rows_per_s"] = rows / (confirmTotal / runs);
    state.counters["other_worst_ms"] = otherWorst * 1000.0;
    state.counters["other_mean_ms"] = otherCount > 0 ? otherSum / double(otherCount) * 1000.0 : 0;
    state.counters["other_requests"] = double(otherCount) / runs;
}

} // namespace

void registerImportServiceBenchmarks()
{
    // A small file, the full one (20,000 rows, 2,000 new accounts and categories), and a
    // large one of ordinary rows (few names).
    for (const auto& [rows, names] : {std::pair{2000, 200}, std::pair{20000, 2000}, std::pair{200000, 20}}) {
        benchmark::RegisterBenchmark(("import_service/" + std::to_string(rows) + "/" + std::to_string(names)).c_str(),
                                     importThroughService, rows, names)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond)
            ->Iterations(rows >= 200000 ? 1 : 3);
    }
}

void finishImportServiceBenchmarks()
{
    g_service.reset();
}

} // namespace zv::bench
