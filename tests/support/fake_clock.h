#pragma once

#include "core/clock.h"

namespace zv::test {

/// A clock that stands still until told to move; installs itself for its lifetime.
class FakeClock final : public Clock
{
public:
    explicit FakeClock(qint64 nowMs = 0) : m_nowMs(nowMs) { Clock::setInstance(this); }
    ~FakeClock() override { Clock::setInstance(nullptr); }

    qint64 nowMs() const override { return m_nowMs; }
    void setNowMs(qint64 ms) { m_nowMs = ms; }
    void setNow(const QDateTime& dt) { m_nowMs = dt.toMSecsSinceEpoch(); }
    void advanceMs(qint64 ms) { m_nowMs += ms; }

private:
    qint64 m_nowMs;
};

} // namespace zv::test
