/*
 * Measures when the main thread goes quiet after an action by counting the events an
 * application-wide filter sees. A caller calls begin, acts, then calls settle; waitIdle does its
 * own begin. Both run the same loop, which compares the filter's event count before and after each
 * pass and restarts the quiet spell when it has moved.
 */
#include "main_thread_watch.h"

#include <QCoreApplication>
#include <QEvent>

#include <cstdio>

namespace zv::bench {

// The application object must exist before this runs, since the filter is installed on it.
MainThreadWatch::MainThreadWatch() : m_trace(qEnvironmentVariableIsSet("ZV_BENCH_TRACE_IDLE"))
{
    m_tick.setTimerType(Qt::PreciseTimer);
    m_tick.setInterval(2);
    QCoreApplication::instance()->installEventFilter(this);
    m_begin = Clock::now();
}

MainThreadWatch::~MainThreadWatch()
{
    QCoreApplication::instance()->removeEventFilter(this);
}

void MainThreadWatch::begin()
{
    m_paints = 0;
    m_lastWork.clear();
    m_begin = Clock::now();
}

bool MainThreadWatch::eventFilter(QObject* watched, QEvent* event)
{
    // Counting the 2 ms tick would restart the quiet spell on each wake-up, so no wait could end.
    if (watched != &m_tick) {
        ++m_events;
        if (event->type() == QEvent::Paint)
            ++m_paints;
        if (m_trace) {
            const double at = std::chrono::duration<double, std::milli>(Clock::now() - m_begin).count();
            m_lastWork << QStringLiteral("%1 ms %2#%3 %4")
                              .arg(at, 0, 'f', 1)
                              .arg(QString::fromLatin1(watched->metaObject()->className()), watched->objectName())
                              .arg(int(event->type()));
            // Keeps the newest entries only: a value of 1 keeps 41.
            if (m_lastWork.size() > qEnvironmentVariableIntValue("ZV_BENCH_TRACE_IDLE") + 40)
                m_lastWork.removeFirst();
        }
    }
    // The base returns false, so the event still reaches its receiver.
    return QObject::eventFilter(watched, event);
}

double MainThreadWatch::settle(const std::function<bool()>& ready, int quietMs, int deadlineMs)
{
    return serve(ready, true, quietMs, deadlineMs);
}

bool MainThreadWatch::waitIdle(int quietMs, int deadlineMs)
{
    begin();
    return serve([] { return true; }, false, quietMs, deadlineMs) >= 0;
}

double MainThreadWatch::serve(const std::function<bool()>& ready, bool paintNeeded, int quietMs, int deadlineMs)
{
    const auto quiet = std::chrono::milliseconds(quietMs);
    const auto deadline = std::chrono::milliseconds(deadlineMs);
    // What the caller did since `begin` (its taps) is work.
    Clock::time_point lastWork = Clock::now();
    bool isReady = false;
    double result = -1;
    m_tick.start();
    for (;;) {
        const qint64 before = m_events;
        // Sleeps until there is something to do; the tick wakes it at the latest.
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        const Clock::time_point now = Clock::now();
        if (m_events != before)
            lastWork = now;
        // Once true, the answer is kept and `ready` is not asked again.
        if (!isReady)
            isReady = ready();
        // With last work at 120 ms and a quiet spell of 500, this passes near 620 ms and yields
        // 0.12.
        if (isReady && (m_paints > 0 || !paintNeeded) && now - lastWork >= quiet) {
            result = std::chrono::duration<double>(lastWork - m_begin).count();
            break;
        }
        // Counted from `begin`, so time the caller spent before settling uses up the deadline too.
        if (now - m_begin > deadline)
            break;
    }
    m_tick.stop();
    if (m_trace) {
        std::fprintf(stderr, "settle %s after %.1f ms, last work:\n", result < 0 ? "failed" : "ended",
                     std::chrono::duration<double, std::milli>(lastWork - m_begin).count());
        for (const QString& w : m_lastWork)
            std::fprintf(stderr, "  %s\n", qPrintable(w));
    }
    return result;
}

} // namespace zv::bench
