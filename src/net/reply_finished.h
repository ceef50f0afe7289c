#pragma once

#include <QPointer>

#include <coroutine>

class QNetworkReply;

namespace zv {

/// Awaits the end of a network reply: `co_await ReplyFinished(reply);`.
///
/// The awaiting coroutine goes on from the event loop after the emission of
/// `finished` has returned, never inside it. Whoever ended the reply (an
/// abort from a time-out timer's slot, the network code itself) is still on
/// the call stack during that emission, and the coroutine's frame may own
/// the timer and the reply: resuming there would free both under the caller.
class ReplyFinished final
{
public:
    explicit ReplyFinished(QNetworkReply* reply);

    bool await_ready() const noexcept;
    void await_suspend(std::coroutine_handle<> awaiting);
    void await_resume() const noexcept {}

private:
    QPointer<QNetworkReply> m_reply;
};

} // namespace zv
