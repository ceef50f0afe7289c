#pragma once

#include <QDateTime>

namespace zv {

/// The one source of "now" for the whole application. Production code reads
/// time only through Clock::instance() so tests can pin it with a fake.
class Clock
{
public:
    virtual ~Clock() = default;

    /// Epoch milliseconds.
    virtual qint64 nowMs() const;

    qint64 nowSec() const { return nowMs() / 1000; }
    QDateTime now() const { return QDateTime::fromMSecsSinceEpoch(nowMs()); }

    static Clock& instance();
    /// Replaces the clock; nullptr restores the system clock. The caller keeps ownership.
    static void setInstance(Clock* clock);
};

} // namespace zv
