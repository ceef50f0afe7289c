#include "app/init_catcher.h"

#include "net/catcher/crash_kit_handler.h"
#include "net/catcher/error_catcher.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

#include <cstdlib>
#include <exception>

namespace zv {

namespace {

[[noreturn]] void onTerminate()
{
    static bool entered = false;
    if (entered)
        std::abort();
    entered = true;
    ErrorCatcher& catcher = ErrorCatcher::instance();
    const auto report = catcher.reportException(std::current_exception());
    // The process is ending: this is the one place that waits on the event
    // loop, so the report's post can leave before the abort.
    if (report && QCoreApplication::instance() && catcher.handler() && catcher.handler()->pendingWork() > 0) {
        QEventLoop loop;
        QTimer poll;
        poll.setInterval(20);
        QObject::connect(&poll, &QTimer::timeout, &loop, [&loop, &catcher] {
            if (catcher.handler()->pendingWork() == 0)
                loop.quit();
        });
        poll.start();
        QTimer::singleShot(ErrorCatcher::kHandlerTimeoutMs, &loop, &QEventLoop::quit);
        loop.exec();
    }
    std::abort();
}

} // namespace

void initCatcher()
{
    ErrorCatcher::instance().setHandler(std::make_unique<CrashKitHandler>());
    std::set_terminate(onTerminate);
}

} // namespace zv
