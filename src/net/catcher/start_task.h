#pragma once

#include <QCoroTask>

namespace zv {

namespace detail {
QCoro::Task<void> runCaught(QCoro::Task<void> task);
}

/// Starts a coroutine task from the event loop without waiting for it. An
/// exception that escapes the task goes to the error catcher instead of
/// being lost with the task.
inline void startTask(QCoro::Task<void>&& task)
{
    detail::runCaught(std::move(task));
}

/// The same for a task with a result, which is dropped.
template <class T> void startTask(QCoro::Task<T>&& task)
{
    startTask([](QCoro::Task<T> t) -> QCoro::Task<void> { co_await std::move(t); }(std::move(task)));
}

} // namespace zv
