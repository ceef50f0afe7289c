#include "support/test_registry.h"

#include "support/test_environment.h"

#include <QApplication>
#include <QFileInfo>
#include <QMap>
#include <QTimer>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <thread>
#include <vector>

namespace zv::test {

namespace {

QMap<QString, TestRegistry::Run>& registered()
{
    // Filled by the test files' static initialisers, before main.
    static QMap<QString, TestRegistry::Run> runs;
    return runs;
}

int runningThreads()
{
    std::error_code error;
    int count = 0;
    for (std::filesystem::directory_iterator it("/proc/self/task", error), end; !error && it != end;
         it.increment(error))
        ++count;
    return error ? 1 : count;
}

// Qt's threads are detached: the pools and the network managers destroyed
// after main wake their threads and return while those threads still run
// their own ending. The sanitizer build's leak check, which runs last at
// exit, stops every thread to scan it, and a thread ending meanwhile makes
// its tracer crash ("LeakSanitizer has encountered a fatal error") after a
// test that passed. Registered before the test makes any of those, this runs
// after their destructors and lets those threads finish first.
void awaitOtherThreadsEnded()
{
    using namespace std::chrono_literals;
    const auto giveUp = std::chrono::steady_clock::now() + 10s;
    while (runningThreads() > 1 && std::chrono::steady_clock::now() < giveUp)
        std::this_thread::sleep_for(2ms);
}

} // namespace

bool TestRegistry::add(const char* sourceFile, Run run)
{
    const QString name = QFileInfo(QString::fromUtf8(sourceFile)).completeBaseName();
    if (registered().contains(name)) {
        std::fprintf(stderr, "two test files are named %s\n", qPrintable(name));
        std::abort();
    }
    registered().insert(name, run);
    return true;
}

int TestRegistry::runNamed(int argc, char* argv[])
{
    const QString name = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    const auto found = registered().constFind(name);
    if (found == registered().constEnd()) {
        std::fprintf(stderr, "usage: %s <test> [Qt Test options]\ntests:\n", argc > 0 ? argv[0] : "tests");
        for (auto it = registered().constBegin(); it != registered().constEnd(); ++it)
            std::fprintf(stderr, "  %s\n", qPrintable(it.key()));
        return 2;
    }
    // Qt Test sees the command line without the test's name.
    std::vector<char*> args{argv[0]};
    for (int i = 2; i < argc; ++i)
        args.push_back(argv[i]);
    const int count = static_cast<int>(args.size());
    args.push_back(nullptr);
    return run(count, args.data(), found.value());
}

int TestRegistry::run(int argc, char* argv[], Run run)
{
    std::atexit(awaitOtherThreadsEnded);
    TestEnvironment::prepare();
    QApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Zelvik"));
    QCoreApplication::setApplicationName(QStringLiteral("Zelvik"));
    app.setAttribute(Qt::AA_Use96Dpi, true);
    const int code = run(argc, argv);
    // Ends as the application ends its own last event loop: what is still
    // posted runs, and whatever waits for that end (aboutToQuit) goes, while
    // the application still exists.
    QTimer::singleShot(0, &app, &QCoreApplication::quit);
    app.exec();
    return code;
}

} // namespace zv::test
