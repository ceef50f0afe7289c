#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <optional>

// Date helpers shared by records, filters and screens. Times are epoch
// seconds read as local time; results in seconds are epoch seconds of local
// time. "Now" is Clock::instance(). Day steps are calendar days, so a
// daylight-saving change never skips or repeats a day.

namespace zv {

/// The first second (00:00:00, or the first existing second when a
/// daylight-saving change skips midnight) of the day of `time`.
qint64 getStartOfDay(qint64 time);
/// The last second (23:59:59) of the day of `time`.
qint64 getEndOfDay(qint64 time);
/// The first second of the local month of `time`.
qint64 getStartOfMonth(qint64 time);
/// The first second of the local month after the month of `time`.
qint64 getStartOfNextMonth(qint64 time);
/// The number of days of the month; months outside 1 to 12 roll into the
/// neighbouring years (month 13 is January of the next year).
int getLastDateOfMonth(int year, int month);
/// -1 when `time` is before the first second of the month, 1 when it is
/// after its last second, else 0.
int isInMonth(int year, int month, qint64 time);
/// The latest day on or before today whose weekday (1 Monday to 7 Sunday) is
/// `weekday`, at the current time of day. A weekday outside 1 to 7 is read as
/// Monday.
QDateTime getStartOfWeek(int weekday);
/// Six calendar days after `start`, at the same time of day.
QDateTime getEndOfWeek(const QDateTime& start);

bool isSameYear(qint64 a, qint64 b);
bool isSameMonth(qint64 a, qint64 b);
bool isSameDay(qint64 a, qint64 b);
bool isSameDay2(const QDateTime& a, const QDateTime& b);
bool isToday(qint64 time);
/// Whether `time` falls on the calendar day before today.
bool isYesterday(qint64 time);
/// Whether `time` falls two calendar days before today.
bool isTheDayBeforeYesterday(qint64 time);

/// Zero-padded decimal texts ("05", "0042"); a negative number keeps its sign
/// in front of the padding.
QString twoDigits(int n);
QString fourDigits(int n);
/// "2025-02-03"; the fields are joined by `separation`, "-" when none is given.
QString format2Date(const QDateTime& dateTime, const std::optional<QString>& separation = std::nullopt);
QString time2Date(qint64 time, const std::optional<QString>& separation = std::nullopt);
/// "2025-02-03 09:05:07"
QString time2DateTime(qint64 time);
/// "2025-02-03 09:05"
QString time2DateTimeNoSecond(qint64 time);
/// "02-03"
QString time2ShortDate(qint64 time);
/// "02-03"
QString date2Short(const QDateTime& dateTime);
/// "09:05"
QString format2Time(const QDateTime& dateTime);

/// `x` rounded to two decimals: x * 100 rounded half away from zero, / 100.
double formatDouble(double x);
/// Short text of a chart amount: the money text of the value below 1000, of
/// value / 1000 followed by "K" below 1,000,000, else of value / 1,000,000
/// followed by "M"; with `withSign`, the base currency sign when the user has
/// several currencies switched on. The branch is chosen on the value before
/// rounding.
QString formatChartValue(double value, int decimals = 1, bool withSign = true);

/// The short weekday names, Monday to Sunday, in the language current at the
/// first call; kept for the rest of the run.
const QStringList& getWeeks();

} // namespace zv
