#pragma once

#include "model/read_result.h"

#include <QJsonObject>
#include <QString>
#include <array>
#include <optional>

namespace zv {

class DateFilter;

/// The options of a book: whether its months run from a chosen day of one
/// month to the day before in the next ("m5": the 5th to the 4th), or the
/// year option ("y"). Without an option months are calendar months.
///
/// A month that starts on day N of (year, month) is counted from local
/// midnight of that day; a day past the end of a month runs into the next
/// month (with "m31" the month that starts in February starts on 2 or 3
/// March), so consecutive months never overlap and leave no gap.
class BookConfig final
{
public:
    /// null (calendar months), "y", or "m" followed by a day of at least 2.
    std::optional<QString> range;
    /// N of an "mN" option, 1 otherwise.
    int monthStartDay = 1;

    BookConfig() = default;
    /// A configuration without option to which setRangeValue(range) is applied.
    explicit BookConfig(const std::optional<QString>& range);

    /// None for an empty object; otherwise the configuration of "range"
    /// (a text or null; another kind fails).
    static ReadResult<BookConfig> fromJson(const QJsonObject& json);
    /// {"range": range} when range is a non-empty text, else null.
    std::optional<QJsonObject> toJson() const;

    /// Sets the option from its text: null, empty or a text not starting
    /// with "m" (other than "y") clear it; "mN" with N of 2 or more sets it;
    /// an "m" text whose day does not parse, or is below 2, leaves the
    /// option as it was.
    void setRangeValue(const std::optional<QString>& text);
    /// Whether the months start on a chosen day.
    bool isCustomMonth() const;

    /// The option text the book editor sends: "m" + day for a day above 1,
    /// else null.
    static std::optional<QString> buildRangeValue(int day);

    /// [first second, last second] of the book month (year, month) in epoch
    /// seconds, local time; month 13 is January of the next year. Without a
    /// configuration the calendar month.
    static std::array<qint64, 2> getTimeRangeInSec(int year, int month,
                                                   const std::optional<BookConfig>& config);
    /// The book month of a month filter; for every other filter its own
    /// bounds (a year filter always covers calendar years).
    static std::array<qint64, 2> getTimeRangeByDateFilter(const DateFilter& filter,
                                                          const std::optional<BookConfig>& config);
    /// "first day ~ last day" of a custom book month in the application's
    /// language, with abbreviated month names and no year when `simply`;
    /// null unless the configuration has a custom month.
    static std::optional<QString> getRangDisplay(const std::optional<BookConfig>& config, int year, int month,
                                                 bool simply = false);

    bool operator==(const BookConfig&) const = default;
};

} // namespace zv
