#pragma once

#include <QString>

namespace zv {

/// Facts about the device: the local time zone's offset and whether the
/// system is set for the Chinese mainland.
class DeviceUtils final
{
public:
    /// Offset of local time from UTC in whole seconds, positive east of UTC:
    /// at local midnight of the first day of the month when year and month
    /// are above 0, of 1 January when only the year is, else now.
    static int getTimeZoneOffsetInSec(int year = -1, int month = -1);

    /// Whether the system locale's region is the Chinese mainland.
    static bool isChineseMain();
    /// Whether a locale name ("zh_CN", "en-CN") names the Chinese mainland as
    /// its region; deprecated region codes count as their successors, a name
    /// without a region is false.
    static bool isChineseMainLocale(const QString& localeName);
    /// A region code with the deprecated codes replaced, in upper case.
    static QString normalizeRegionCode(const QString& code);

    /// Whether the signed-in user is one of the build's debug users (the
    /// deployment setting "debug_user_ids", separated by commas).
    static bool showDebugInfo();
};

} // namespace zv
