/*
 * Awaits the task in a coroutine of its own and reports whatever escapes while it is still the
 * current exception.
 */
#include "net/catcher/start_task.h"

#include "net/catcher/error_catcher.h"

namespace zv::detail {

QCoro::Task<void> runCaught(QCoro::Task<void> task)
{
    try {
        co_await std::move(task);
    } catch (...) {
        ErrorCatcher::instance().reportException(std::current_exception());
    }
}

} // namespace zv::detail
