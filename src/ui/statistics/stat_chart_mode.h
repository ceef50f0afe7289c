#pragma once

#include <QtGlobal>

namespace zv {

/// Whether the daily and monthly charts draw bars or lines: one setting of
/// the device, the same for every user and for nobody signed in.
class StatChartMode final
{
public:
    StatChartMode() = delete;

    static constexpr int kLines = 0;
    static constexpr int kBars = 1;
    static constexpr const char* kKey = "stat_chart_mode";

    /// Without a stored choice: bars when nobody is signed in, or for a user
    /// registered after 2022-12-12 00:00:00 local time or without a known
    /// registration time; lines for users registered before or at it.
    static int defaultMode();
    /// The stored choice, else the default.
    static int read();
    /// Stores the choice; the caller does not wait on it.
    static void save(int mode);
};

} // namespace zv
