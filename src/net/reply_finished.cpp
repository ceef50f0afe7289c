#include "net/reply_finished.h"

#include <QNetworkReply>

namespace zv {

ReplyFinished::ReplyFinished(QNetworkReply* reply) : m_reply(reply) {}

bool ReplyFinished::await_ready() const noexcept
{
    return !m_reply || m_reply->isFinished();
}

void ReplyFinished::await_suspend(std::coroutine_handle<> awaiting)
{
    // Queued: the call is posted while `finished` is emitted and runs once
    // the event loop is back in control. The reply is the context, so the
    // posted call is dropped if the reply is gone by then (its owner, the
    // HTTP client, went away mid-request: the awaiting frame then stays
    // suspended rather than resuming into a destroyed client).
    QObject::connect(
        m_reply, &QNetworkReply::finished, m_reply, [awaiting] { awaiting.resume(); },
        Qt::ConnectionType(Qt::QueuedConnection | Qt::SingleShotConnection));
}

} // namespace zv
