#pragma once

#include <coroutine>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace zv {

/// The result of one piece of work that several coroutines wait for (one
/// download of an address, one token request). Hold it in a shared_ptr:
/// every waiter keeps it alive until it has resumed.
///
/// `finish` stores the value and resumes the waiters in the order they
/// started waiting, each until its next suspension; a waiter that starts
/// after the finish gets the value at once. Single thread only.
template <class T> class SharedOutcome final : public std::enable_shared_from_this<SharedOutcome<T>>
{
public:
    bool isFinished() const { return m_value.has_value(); }

    void finish(T value)
    {
        if (m_value)
            return;
        m_value = std::move(value);
        // Resumed waiters may start new waits or drop their last reference.
        const auto keep = this->shared_from_this();
        auto waiters = std::exchange(m_waiters, {});
        for (auto handle : waiters)
            handle.resume();
    }

    class Awaiter
    {
    public:
        explicit Awaiter(std::shared_ptr<SharedOutcome> outcome) : m_outcome(std::move(outcome)) {}
        bool await_ready() const noexcept { return m_outcome->isFinished(); }
        void await_suspend(std::coroutine_handle<> handle) { m_outcome->m_waiters.push_back(handle); }
        T await_resume() const { return *m_outcome->m_value; }

    private:
        std::shared_ptr<SharedOutcome> m_outcome;
    };

    /// `co_await outcome->wait()` gives a copy of the value.
    Awaiter wait() { return Awaiter(this->shared_from_this()); }

private:
    std::optional<T> m_value;
    std::vector<std::coroutine_handle<>> m_waiters;
};

} // namespace zv
