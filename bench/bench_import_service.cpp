// A large import through the service the app ships with: the zelvik-server
// program, started on a fresh data folder, driven by the app's own API
// classes. One user uploads a CSV file, submits it and confirms it; while
// the confirmation runs, another user asks for its book list again and
// again, and each of those answers is timed: the service must stay usable
// for everyone while one user imports.

#include "bench_import_service.h"

#include "service_baseline.h"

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
#include "support/test_workbooks.h"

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

    /// Points the client at the service again (each benchmark leaves it offline).
    void applyToClient() const { m_process.applyToClient(); }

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
    qint64 pid() const { return m_process.processId(); }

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

/// Starts the one service of the process, with its other user, on first use.
bool serviceStarted(benchmark::State& state)
{
    if (g_service)
        return true;
    g_service = std::make_unique<ServiceProcess>();
    if (!g_service->start() || !(g_other = g_service->signUp(QStringLiteral("other@example.com")))) {
        g_service.reset();
        state.SkipWithError("zelvik-server did not start");
        return false;
    }
    return true;
}

/// A new importer of the process's service. The count is the process's, not
/// the benchmark call's: random interleaving calls a benchmark several times
/// against the same service, where an address can sign up only once.
std::optional<Caller> newImporter(const char* kind, int rows)
{
    static int signedUp = 0;
    return g_service->signUp(QStringLiteral("%1%2-%3@example.com").arg(QLatin1String(kind)).arg(rows).arg(++signedUp));
}

/// How long the other user waits for each answer while the importer's call runs.
struct OtherUserWaits
{
    double worst = 0;
    double sum = 0;
    qint64 count = 0;

    /// Asks for the other user's books, one request after the other, until
    /// `busy` is ready; false when one of them failed.
    bool askWhile(const QCoro::Task<APIResult>& busy)
    {
        actAs(*g_other);
        while (!busy.isReady()) {
            const auto asked = std::chrono::steady_clock::now();
            const APIResult list = QCoro::waitFor(BookAPI().list(g_other->id, -1));
            const double answered = std::chrono::duration<double>(std::chrono::steady_clock::now() - asked).count();
            if (!list.isSuccess())
                return false;
            worst = std::max(worst, answered);
            sum += answered;
            ++count;
        }
        return true;
    }

    void report(benchmark::State& state) const
    {
        state.counters["other_worst_ms"] = worst * 1000.0;
        state.counters["other_mean_ms"] = count > 0 ? sum / double(count) * 1000.0 : 0;
    }
};

/// Uploads the file at `path` as the caller's import file; its storage key,
/// or nothing when the token or the upload failed.
std::optional<QString> uploadImportFile(const Caller& caller, const QString& path)
{
    const APIResult token = QCoro::waitFor(CommonAPI().getUploadToken(caller.id, CommonAPI::kUploadImportFile));
    const QString key = _generateUploadFileKey(QStringLiteral("importfile/"));
    const ObjectPutResult put =
        QCoro::waitFor(HttpObjectStorageClient().putFile(path, key, token.dataAs<QString>(), {}));
    if (!token.isSuccess() || !put.isSuccess())
        return std::nullopt;
    return key;
}

void importThroughService(benchmark::State& state, int rows, int names)
{
    const ServiceBaselineKept baseline;
    const SignedInUserKept kept;
    if (!serviceStarted(state))
        return;
    g_service->applyToClient();
    double submitTotal = 0;
    double confirmTotal = 0;
    OtherUserWaits other;
    int run = 0;
    for (auto _ : state) {
        ++run;
        // Each run imports as a new user, so every account and category of the file is new.
        const std::optional<Caller> importer = newImporter("importer", rows);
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
        const std::optional<QString> uploaded = uploadImportFile(*importer, path);
        if (!uploaded) {
            state.SkipWithError("the upload failed");
            break;
        }
        const QString key = *uploaded;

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
        // The other user's requests while the confirmation runs.
        if (!other.askWhile(confirming))
            state.SkipWithError("the other user's request failed");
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
    other.report(state);
    state.counters["other_requests"] = double(other.count) / runs;
}

/// A field of /proc/<pid>/status in KiB ("VmRSS", "VmHWM"); -1 when unreadable.
qint64 statusKiB(qint64 pid, const QByteArray& field)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith(field + ':'))
            return line.mid(field.size() + 1).trimmed().split(' ').first().toLongLong();
    }
    return -1;
}

/// Starts the process's peak resident size again from its present size.
void resetPeak(qint64 pid)
{
    QFile refs(QStringLiteral("/proc/%1/clear_refs").arg(pid));
    if (refs.open(QIODevice::WriteOnly))
        refs.write("5");
}

/// A workbook as a spreadsheet program saves an export of `rows` ordinary
/// bills: times as date serial numbers in a date format, categories, types,
/// accounts and remarks as shared texts, amounts as numbers.
QByteArray workbookOf(int rows)
{
    const QStringList header{QStringLiteral("时间"), QStringLiteral("分类"), QStringLiteral("类型"),
                             QStringLiteral("金额"), QStringLiteral("账户1"), QStringLiteral("备注")};
    QStringList texts = header;
    const int spend = int(texts.size());
    texts << QStringLiteral("支出");
    const int cates = int(texts.size());
    for (int i = 0; i < 12; ++i)
        texts << QStringLiteral("category %1").arg(i);
    const int accounts = int(texts.size());
    for (int i = 0; i < 6; ++i)
        texts << QStringLiteral("account %1").arg(i);
    const int remarks = int(texts.size());
    for (int i = 0; i < 200; ++i)
        texts << QStringLiteral("remark %1").arg(i);
    QByteArray strings = "<sst>";
    for (const QString& t : texts)
        strings += "<si><t>" + t.toUtf8() + "</t></si>";
    strings += "</sst>";
    const QByteArray styles = "<styleSheet><cellXfs count=\"2\"><xf numFmtId=\"0\"/><xf numFmtId=\"22\"/></cellXfs>"
                              "</styleSheet>";
    QByteArray sheet = "<worksheet><sheetData><row>";
    for (int c = 0; c < header.size(); ++c)
        sheet += "<c t=\"s\"><v>" + QByteArray::number(c) + "</v></c>";
    sheet += "</row>";
    sheet.reserve(qsizetype(rows) * 150);
    // From 2026-01-01, a bill every few minutes.
    constexpr double kFirstDay = 46023.0;
    for (int i = 0; i < rows; ++i) {
        sheet += "<row><c s=\"1\"><v>" + QByteArray::number(kFirstDay + i * 0.0031, 'f', 6) + "</v></c><c t=\"s\"><v>" +
                 QByteArray::number(cates + i % 12) + "</v></c><c t=\"s\"><v>" + QByteArray::number(spend) +
                 "</v></c><c><v>" + QByteArray::number(1 + i % 997) + "</v></c><c t=\"s\"><v>" +
                 QByteArray::number(accounts + i % 6) + "</v></c><c t=\"s\"><v>" +
                 QByteArray::number(remarks + i % 200) + "</v></c></row>";
    }
    sheet += "</sheetData></worksheet>";
    return test::TestWorkbooks::xlsxOfParts({{QStringLiteral("xl/sharedStrings.xml"), strings},
                                             {QStringLiteral("xl/styles.xml"), styles},
                                             {QStringLiteral("xl/worksheets/sheet1.xml"), sheet}});
}

void importWorkbook(benchmark::State& state, int rows)
{
    const ServiceBaselineKept baseline;
    const SignedInUserKept kept;
    if (!serviceStarted(state))
        return;
    g_service->applyToClient();
    const QByteArray workbook = workbookOf(rows);
    const QString path = QDir(g_service->folder()).filePath(QStringLiteral("import.xlsx"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(workbook) != workbook.size()) {
        state.SkipWithError("the workbook could not be written");
        return;
    }
    file.close();
    double answerTotal = 0;
    double peakDelta = 0;
    double peak = 0;
    OtherUserWaits other;
    int read = 0;
    for (auto _ : state) {
        const std::optional<Caller> importer = newImporter("workbook", rows);
        if (!importer) {
            state.SkipWithError("the sign-up failed");
            break;
        }
        actAs(*importer);
        const std::optional<QString> uploaded = uploadImportFile(*importer, path);
        if (!uploaded) {
            state.SkipWithError("the upload failed (is the workbook above the upload size?)");
            break;
        }
        const QString key = *uploaded;
        const qint64 pid = g_service->pid();
        resetPeak(pid);
        const qint64 before = statusKiB(pid, "VmRSS");
        const auto asked = std::chrono::steady_clock::now();
        QCoro::Task<APIResult> submitting = ImportAPI().submit(importer->id, -1, key, QStringLiteral("import.xlsx"), 1, -1,
                                                               [](std::optional<int>, const std::optional<QString>&) {
                                                                   return true;
                                                               });
        // The other user's requests while the workbook is read.
        if (!other.askWhile(submitting))
            state.SkipWithError("the other user's request failed");
        const APIResult answer = QCoro::waitFor(std::move(submitting));
        const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - asked).count();
        const qint64 highest = statusKiB(pid, "VmHWM");
        if (answer.ec != std::optional<int>(200) && answer.ec != std::optional<int>(8005)) {
            state.SkipWithError(("the workbook was neither read nor refused by a bound: code " +
                                 std::to_string(answer.ec.value_or(-1)))
                                    .c_str());
            break;
        }
        read += answer.ec == std::optional<int>(200) ? 1 : 0;
        state.SetIterationTime(wall);
        answerTotal += wall;
        peakDelta = std::max(peakDelta, double(highest - before) / 1024.0);
        peak = std::max(peak, double(highest) / 1024.0);
    }
    if (state.iterations() == 0 || answerTotal == 0)
        return;
    const double runs = static_cast<double>(state.iterations());
    state.counters["answer_ms"] = answerTotal / runs * 1000.0;
    state.counters["read"] = read / runs; // 1: previewed; 0: refused by a bound
    state.counters["zip_MiB"] = double(workbook.size()) / (1024.0 * 1024.0);
    state.counters["service_peak_delta_MiB"] = peakDelta;
    state.counters["service_peak_MiB"] = peak;
    other.report(state);
    state.counters["other_requests"] = double(other.count) / runs;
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
    // Workbooks: the most rows a file may hold, and a whole sheet of rows (refused by the row bound).
    for (const int rows : {200000, 1048575}) {
        benchmark::RegisterBenchmark(("import_workbook/" + std::to_string(rows)).c_str(), importWorkbook, rows)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond)
            ->Iterations(2);
    }
}

void finishImportServiceBenchmarks()
{
    g_service.reset();
}

} // namespace zv::bench
