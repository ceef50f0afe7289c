/*
 * Checks a time against a fixed set of peak evenings and keeps the first answer in a file-level
 * optional, so later calls no longer read the clock.
 */
#include "core/app_helper.h"

#include "core/clock.h"

#include <QDateTime>
#include <optional>

namespace zv {

namespace {
// Empty means not decided yet, which is different from a stored false.
std::optional<bool> g_peak;
}

bool isNetworkPeakTime(const QDateTime& localTime)
{
    // Hour and date must both be local, or a time given in UTC could be matched against the wrong
    // day.
    const QDateTime t = localTime.toLocalTime();
    if (t.time().hour() < 20)
        return false;
    const int day = t.date().day();
    switch (t.date().month()) {
    case 5:
        return day == 23 || day == 26 || day == 31;
    case 10:
        return day == 24 || day == 31;
    case 11:
        return day == 10 || day == 11;
    case 12:
        return day == 10 || day == 11 || day == 12;
    default:
        return false;
    }
}

bool isNetworkPeakPeriod()
{
    if (!g_peak)
        g_peak = isNetworkPeakTime(Clock::instance().now());
    return *g_peak;
}

void resetNetworkPeakPeriod()
{
    g_peak.reset();
}

} // namespace zv
