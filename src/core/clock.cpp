/*
 * Answers the current time through a replaceable pointer that is never null, since setInstance
 * maps nullptr to the system clock.
 */
#include "core/clock.h"

namespace zv {

namespace {
Clock g_systemClock;
Clock* g_clock = &g_systemClock;
} // namespace

qint64 Clock::nowMs() const
{
    return QDateTime::currentMSecsSinceEpoch();
}

Clock& Clock::instance()
{
    return *g_clock;
}

void Clock::setInstance(Clock* clock)
{
    g_clock = clock ? clock : &g_systemClock;
}

} // namespace zv
