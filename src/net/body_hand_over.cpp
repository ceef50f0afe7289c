#include "net/body_hand_over.h"

#include <QCoroTimer>
#include <QDeadlineTimer>
#include <QNetworkReply>
#include <QTimer>

#include <algorithm>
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
    const QDeadlineTimer deadline(std::max(0, maxMs));
    // A body counted after the last wake-up keeps the count up: look again.
    while (m_waiting > 0 && !deadline.hasExpired()) {
        // One timer a step, the limit and the wake-up at once: `drained`
        // fires it now. Gone with the step, it takes along any wake-up still
        // on its way, which a receiver living on would get after the wait.
        QTimer wake;
        wake.setSingleShot(true);
        connect(this, &BodyHandOver::drained, &wake, [&wake] { wake.start(0); });
        wake.start(std::chrono::milliseconds(deadline.remainingTime()));
        co_await wake;
    }
}

} // namespace zv
