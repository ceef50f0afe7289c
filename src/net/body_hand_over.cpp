#include "net/body_hand_over.h"

#include <QCoroSignal>
#include <QDeadlineTimer>
#include <QNetworkReply>

#include <chrono>
#include <memory>

namespace zv {

BodyHandOver& BodyHandOver::ofThisThread()
{
    // Requests are made on worker threads too (image downloads): each
    // thread's bodies go through its own event loop.
    thread_local BodyHandOver instance;
    return instance;
}

void BodyHandOver::count(QNetworkReply* reply)
{
    ++m_waiting;
    // Once, whichever comes first: the whole body taken, or the reply's end.
    auto counted = std::make_shared<bool>(true);
    const auto once = [this, counted] {
        if (std::exchange(*counted, false))
            handed();
    };
    connect(reply, &QNetworkReply::uploadProgress, this, [once](qint64 sent, qint64 total) {
        if (total >= 0 && sent >= total)
            once();
    });
    connect(reply, &QNetworkReply::finished, this, once);
    connect(reply, &QObject::destroyed, this, once);
}

void BodyHandOver::handed()
{
    if (--m_waiting == 0)
        Q_EMIT drained();
}

QCoro::Task<void> BodyHandOver::drain(int maxMs)
{
    const QDeadlineTimer deadline(maxMs);
    // A body counted after `drained` was posted keeps the count up: look again.
    while (m_waiting > 0 && !deadline.hasExpired())
        co_await qCoro(this, &BodyHandOver::drained, std::chrono::milliseconds(deadline.remainingTime()));
}

} // namespace zv
