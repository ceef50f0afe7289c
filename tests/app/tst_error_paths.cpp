/*
 * Sends exceptions out of an event handler, a coroutine task and a process that ends in
 * std::terminate, and checks the report that comes of each. Inside the test process a recording
 * handler collects reports in a list owned by the test case, and a fake clock fixes their times.
 * The terminate case would end the test process itself, so the test starts its own executable
 * again with a special argument; that child writes its report to a file named through the
 * environment, and the parent reads it back. main() therefore looks for the argument before it
 * sets up the tests.
 */
#include "app/init_catcher.h"
#include "app/zv_application.h"
#include "net/catcher/crash_kit_handler.h"
#include "net/catcher/error_catcher.h"
#include "net/catcher/start_task.h"
#include "support/fake_clock.h"
#include "support/test_environment.h"

#include <QCoroTimer>
#include <QFile>
#include <QProcess>
#include <QTest>
#include <stdexcept>

using namespace zv;
using namespace zv::test;

namespace {

/// Keeps every report instead of sending it.
class RecordingHandler final : public ReportHandler
{
public:
    explicit RecordingHandler(QList<CatcherReport>* out) : m_out(out) {}
    QCoro::Task<bool> handle(CatcherReport report) override
    {
        m_out->append(report);
        co_return true;
    }

private:
    // Not owned: it points at the test case's list, which outlives the handler because cleanup()
    // takes the handler out after each test.
    QList<CatcherReport>* m_out;
};

/// Writes the report text to a file (the child process of the terminate test).
class FileHandler final : public ReportHandler
{
public:
    explicit FileHandler(QString path) : m_path(std::move(path)) {}
    QCoro::Task<bool> handle(CatcherReport report) override
    {
        QFile file(m_path);
        // When the file cannot be opened nothing is written; the parent notices when it fails to
        // open the report.
        if (file.open(QIODevice::WriteOnly))
            file.write(CrashKitHandler::buildReportText(report).toUtf8());
        co_return true;
    }

private:
    QString m_path;
};

const char* const kChildArg = "--terminate-child";

/// The child: installs the catcher and lets an exception reach std::terminate.
int runTerminateChild(int argc, char* argv[])
{
    ZvApplication app(argc, argv);
    initCatcher();
    // Set after initCatcher(), which installs a handler of its own and would replace this one.
    ErrorCatcher::instance().setHandler(
        std::make_unique<FileHandler>(qEnvironmentVariable("ZV_REPORT_FILE")));
    try {
        throw std::runtime_error("escaped to terminate");
    } catch (...) {
        std::terminate();
    }
}

class Thrower final : public QObject
{
public:
    bool event(QEvent* e) override
    {
        // A user event throws before the base class sees it; other events are handled as usual.
        if (e->type() == QEvent::User)
            throw std::logic_error("thrown from an event handler");
        return QObject::event(e);
    }
};

QCoro::Task<int> failingTask()
{
    // The pause suspends the task, so the exception comes out of the event loop after startTask()
    // has returned and not out of that call.
    co_await QCoro::sleepFor(std::chrono::milliseconds(1));
    throw std::logic_error("thrown from a task");
}

} // namespace

class TestErrorPaths : public QObject
{
    Q_OBJECT

private:
    QList<CatcherReport> reports;
    std::unique_ptr<FakeClock> clock;

private Q_SLOTS:
    void init()
    {
        reports.clear();
        clock = std::make_unique<FakeClock>(1'700'000'000'000);
        ErrorCatcher::instance().setHandler(std::make_unique<RecordingHandler>(&reports));
    }
    void cleanup()
    {
        // The recording handler is removed before anything else, so that no late report is written
        // through its pointer.
        ErrorCatcher::instance().setHandler(nullptr);
        clock.reset();
    }

    void initCatcherInstallsTheReportHandler()
    {
        initCatcher();
        QVERIFY(dynamic_cast<CrashKitHandler*>(ErrorCatcher::instance().handler()));
    }

    void eventHandlerErrorIsReportedAndTheAppGoesOn()
    {
        Thrower thrower;
        QCoreApplication::postEvent(&thrower, new QEvent(QEvent::User));
        QTRY_COMPARE(reports.size(), 1);
        const CatcherReport& r = reports.first();
        QCOMPARE(r.error, QStringLiteral("std::logic_error: thrown from an event handler"));
        QVERIFY(!r.stackTrace.isEmpty());
        QCOMPARE(r.dateTime, clock->now());
        QVERIFY(!r.deviceParameters.isEmpty());
        QVERIFY(!r.applicationParameters.isEmpty());

        // The same error from the same place again within 3 s is dropped.
        clock->advanceMs(10000);
        // The clock stands 10 s after the first report, so the first of these two events is
        // reported and the count goes from 1 to 2. The second comes at the same fake time and is
        // dropped, so the count stays at 2 and does not reach 3.
        QCoreApplication::postEvent(&thrower, new QEvent(QEvent::User));
        QCoreApplication::postEvent(&thrower, new QEvent(QEvent::User));
        QCoreApplication::sendPostedEvents(&thrower, QEvent::User);
        QCOMPARE(reports.size(), 2);
        QCOMPARE(reports.last().dateTime, clock->now());
    }

    void taskErrorIsReported()
    {
        startTask(failingTask());
        QTRY_COMPARE(reports.size(), 1);
        QCOMPARE(reports.first().error, QStringLiteral("std::logic_error: thrown from a task"));
    }

    void terminateBuildsTheSameReport()
    {
        const QString file =
            TestEnvironment::newFolder(QStringLiteral("terminate")) + QStringLiteral("/report.txt");
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("ZV_REPORT_FILE"), file);
        child.setProcessEnvironment(env);
        child.start(QCoreApplication::applicationFilePath(), {QString::fromLatin1(kChildArg)});
        QVERIFY(child.waitForFinished(30000));
        QCOMPARE(child.exitStatus(), QProcess::CrashExit); // it still ends the process
        QFile report(file);
        QVERIFY(report.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(report.readAll());
        QVERIFY(text.startsWith(QString(30, '=') + QStringLiteral(" CATCHER LOG ")));
        QVERIFY(text.contains(
            QStringLiteral("---------- ERROR ----------\r\nstd::runtime_error: escaped to terminate\r\n")));
        QVERIFY(text.contains(QStringLiteral(" version: 4.1.1\r\n")));
    }

    void reportsCarryNoSecrets()
    {
        const CatcherReport r = ErrorCatcher::buildReport(QStringLiteral("e"), QString());
        QStringList names;
        for (const auto& p : r.deviceParameters + r.applicationParameters)
            names << p.first.toLower();
        // Names are compared in lower case, so a spelling such as UserToken is caught as well. The
        // values are not looked at here.
        for (const QString& n : names) {
            QVERIFY2(!n.contains("token") && !n.contains("account") && !n.contains("password") &&
                         !n.contains("uid"),
                     qPrintable(n));
        }
    }
};

int main(int argc, char* argv[])
{
    TestEnvironment::prepare();
    // The child branch comes before the application below is built, because runTerminateChild()
    // builds its own and Qt allows one application object in a process.
    if (argc > 1 && qstrcmp(argv[1], kChildArg) == 0)
        return runTerminateChild(argc, argv);
    ZvApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Zelvik"));
    QCoreApplication::setApplicationName(QStringLiteral("Zelvik"));
    TestErrorPaths tc;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&tc, argc, argv);
}

#include "tst_error_paths.moc"
