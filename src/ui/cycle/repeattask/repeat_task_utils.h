#pragma once

#include "model/repeat_config.h"
#include "model/repeat_end.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <optional>

// The display side of a recurring bill's rule: its text, the text of its end
// and a preview of the next run date. The server runs the templates; these
// only describe them. Values are read leniently (a text that is no integer
// counts as 0) and taken in list order, as the repetition picker stores them
// sorted. "Now" is Clock::instance(); day steps are calendar days.

namespace zv {

/// The rule as one line: "Daily", "Weekly(Mon,Fri)", "Monthly(1,End of
/// Month)", "Yearly(3-15,12-1)", "Every 7 Days"; the bare kind word when the
/// rule has no values, the empty text for an unknown kind without values.
QString getRepeatDescription(const RepeatConfig& config);

/// The end condition as one line: never, after a count, or by a date; "Not
/// Supported" for an end that holds neither.
QString getRepeatEnd(const std::optional<RepeatEnd>& end);

/// The next run after today of a template starting on `start` (YYYY-MM-DD,
/// read as local midnight), as local midnight of that day. A future start
/// counts from the start itself, so it may be its own next run for the
/// month and year kinds. None for an unknown kind, a rule without values
/// (the daily kind needs none) or a start that is no date.
std::optional<QDateTime> getNextRepeatTime(const RepeatConfig& config, const QString& start);

/// The local date (year, month, day) with the calendar's rollover: months
/// beyond 12 run into the next years, days beyond the month's length into
/// the next months, day 0 is the last day of the month before. Invalid when
/// the result lies outside the calendar Qt knows.
QDate rolloverDate(qint64 year, qint64 month, qint64 day);

} // namespace zv
