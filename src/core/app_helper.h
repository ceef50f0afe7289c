#pragma once

class QDateTime;

namespace zv {

/// Whether this run falls in the network peak period: decided from the local
/// time at the first call, then kept for the rest of the run, so a run
/// started before 20:00 stays outside and one started after stays inside past
/// midnight.
bool isNetworkPeakPeriod();
/// Whether the local time is 20:00 or later on one of the peak evenings
/// (23, 26, 31 May; 24, 31 October; 10, 11 November; 10, 11, 12 December).
bool isNetworkPeakTime(const QDateTime& localTime);
/// Forgets the decision, so the next call decides again (tests).
void resetNetworkPeakPeriod();

} // namespace zv
