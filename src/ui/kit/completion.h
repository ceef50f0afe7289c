#pragma once

#include <QCoreApplication>
#include <QMetaObject>
#include <coroutine>
#include <memory>
#include <optional>
#include <utility>

namespace zv {

/// A one-time result that a coroutine can wait for: the opener of a page,
/// dialog or sheet keeps one and completes it when the page or sheet goes.
/// Copies share the result. The waiting coroutine is resumed from the event
/// loop, never inside the call that completes it, so the closing code
/// finishes before the waiter runs. Completing twice keeps the first value.
template <class T> class Completion final
{
public:
    Completion() : m_state(std::make_shared<State>()) {}

    void complete(T value) const
    {
        if (m_state->value)
            return;
        m_state->value = std::move(value);
        if (auto waiter = std::exchange(m_state->waiter, {})) {
            QMetaObject::invokeMethod(
                QCoreApplication::instance(), [waiter] { waiter.resume(); }, Qt::QueuedConnection);
        }
    }

    bool isCompleted() const { return m_state->value.has_value(); }

    bool await_ready() const noexcept { return m_state->value.has_value(); }
    void await_suspend(std::coroutine_handle<> waiter) noexcept { m_state->waiter = waiter; }
    T await_resume() const { return *m_state->value; }

private:
    struct State
    {
        std::optional<T> value;
        std::coroutine_handle<> waiter;
    };
    std::shared_ptr<State> m_state;
};

} // namespace zv
