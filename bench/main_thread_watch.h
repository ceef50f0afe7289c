#pragma once

// The end of a user action as the user meets it: the page painted with the
// action's result and the main thread idle after it. Every event the main
// thread handles (posted calls, timers, network notifications, layouts,
// paints) counts as work; the action has ended when what it waited for is
// there, a paint came after the action, and no work followed for a quiet
// spell. The time reported ends with the last work, not with the spell.

#include <QObject>
#include <QTimer>

#include <chrono>
#include <functional>

namespace zv::bench {

class MainThreadWatch final : public QObject
{
public:
    /// How long the main thread must stay without work to be idle: longer
    /// than the pages' deferred starts (300 ms after a first frame).
    static constexpr int kQuietMs = 500;

    MainThreadWatch();
    ~MainThreadWatch() override;
    MainThreadWatch(const MainThreadWatch&) = delete;
    MainThreadWatch& operator=(const MainThreadWatch&) = delete;

    /// Marks the start of the user's action (call it just before the first tap).
    void begin();

    /// Serves the event loop until `ready` has answered true, a paint came
    /// after `begin`, and then no work for `quietMs`. Seconds from `begin` to
    /// the end of the last work; negative when that did not happen within
    /// `deadlineMs`.
    double settle(const std::function<bool()>& ready, int quietMs = kQuietMs, int deadlineMs = 60'000);
    /// Serves the event loop until no work came for `quietMs`, painted or
    /// not; false when that did not happen within `deadlineMs`.
    bool waitIdle(int quietMs = kQuietMs, int deadlineMs = 60'000);

    /// Paints handled since `begin`.
    int paints() const { return m_paints; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    double serve(const std::function<bool()>& ready, bool paintNeeded, int quietMs, int deadlineMs);

    using Clock = std::chrono::steady_clock;

    /// Its own wake-up, so the loop can notice quiet; its events are not work.
    QTimer m_tick;
    Clock::time_point m_begin;
    qint64 m_events = 0;
    int m_paints = 0;
    /// With ZV_BENCH_TRACE_IDLE set, the last work seen is written to stderr
    /// when a settle ends, to tell what keeps a page awake.
    bool m_trace = false;
    QStringList m_lastWork;
};

} // namespace zv::bench
