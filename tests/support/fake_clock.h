#pragma once

#include "core/clock.h"

namespace zv::test {

/// A clock that stands still until told to move; installs itself for its
/// lifetime and then puts back the clock it replaced, so a test's own clock
/// can sit inside a run-wide one.
class FakeClock final : public Clock
{
public:
    explicit FakeClock(qint64 nowMs = 0) : m_nowMs(nowMs), m_previous(&Clock::instance())
    {
        Clock::setInstance(this);
    }
    ~FakeClock() override { Clock::setInstance(m_previous); }

    qint64 nowMs() const override { return m_nowMs; }
    void setNowMs(qint64 ms) { m_nowMs = ms; }
    void setNow(const QDateTime& dt) { m_nowMs = dt.toMSecsSinceEpoch(); }
    void advanceMs(qint64 ms) { m_nowMs += ms; }

private:
    qint64 m_nowMs;
    Clock* m_previous;
};

} // namespace zv::test
