#pragma once

#include "model/read_result.h"

#include <QJsonObject>
#include <QString>
#include <QStringList>

namespace zv {

/// The repetition rule of a recurring bill template:
/// - "day": every day (`value` empty);
/// - "week": on the listed weekdays, "1" Monday to "7" Sunday (all seven are
///   stored as "day");
/// - "month": on the listed days of the month, "1" to "31", "32" standing
///   for the last day of the month;
/// - "year": on the listed dates, month and day joined by "-" ("3-15");
/// - "bystep": every N days, N being the first value.
class RepeatConfig final
{
public:
    QString type;
    QStringList value;

    /// "type" must be a text; "value" a list or null, each entry taken as
    /// its text (numbers as their decimal texts); null gives an empty list.
    static ReadResult<RepeatConfig> fromJson(const QJsonObject& json);
    /// {"type": ..., "value": [...]}.
    QJsonObject toJson() const;

    bool operator==(const RepeatConfig&) const = default;
};

} // namespace zv
