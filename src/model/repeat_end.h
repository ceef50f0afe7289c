#pragma once

#include "model/read_result.h"

#include <QJsonObject>
#include <QString>
#include <optional>

namespace zv {

/// The end of a recurring bill template: after `count` executions when
/// `count` is above 0, otherwise on `date` when one is set (the editor then
/// writes `count` -1); with neither it never ends.
class RepeatEnd final
{
public:
    std::optional<QString> date; // year-month-day
    int count = 0;

    /// "date" a text or null; "count" an integer, null or absent giving 0.
    static ReadResult<RepeatEnd> fromJson(const QJsonObject& json);
    /// {"date": ..., "count": ...}.
    QJsonObject toJson() const;

    /// Whether an end date is set.
    bool byDate() const { return date && !date->isEmpty(); }

    bool operator==(const RepeatEnd&) const = default;
};

} // namespace zv
