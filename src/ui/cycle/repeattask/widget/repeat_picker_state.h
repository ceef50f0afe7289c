#pragma once

#include "model/repeat_config.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <optional>

namespace zv {

/// The choices of one opening of the repetition picker: the selected kind
/// ("day", "week", "month", "year", "bystep") and, per kind, the values
/// chosen for it, so switching kinds and back finds them again. Only the
/// selected kind's values are handed back. The rule it starts from is
/// copied, never changed.
class RepeatPickerState final
{
public:
    static constexpr int kMaxValues = 10;
    static constexpr int kStepMax = 150;
    static constexpr int kDefaultStep = 15;

    static const QString kDay;
    static const QString kWeek;
    static const QString kMonth;
    static const QString kYear;
    static const QString kStep;
    /// The month grid's last cell: the last day of the month.
    static const QString kMonthEnd;

    /// The kinds in the order the picker offers them.
    static QStringList kinds();

    enum class AddResult
    {
        Added,
        /// The value is already chosen; nothing changes and nothing is said.
        Duplicate,
        /// kMaxValues are chosen already.
        Full,
    };

    struct Result
    {
        QString type;
        /// None for the daily kind unless the rule opened was daily.
        std::optional<QStringList> values;

        bool operator==(const Result&) const = default;
    };

    /// Without a rule the monthly kind is selected with nothing chosen.
    explicit RepeatPickerState(const std::optional<RepeatConfig>& rule = std::nullopt);

    QString type() const { return m_type; }
    /// Selects a kind; every N days gets its default value when it has none.
    void setType(const QString& type);
    /// The values of the selected kind (none when nothing was ever set).
    std::optional<QStringList> values() const { return values(m_type); }
    std::optional<QStringList> values(const QString& type) const;
    bool isChosen(const QString& value) const;

    /// Edits the selected kind's list: removes the value, or appends it, or
    /// with `singleValue` makes it the only value.
    void updateValues(const QString& value, bool add, bool singleValue = false);

    /// Weekly: selects or deselects a day, "1" Monday to "7" Sunday; no limit.
    void toggleWeekDay(int day);
    /// Monthly: selects or deselects a cell, 1 to 31 and 32 for the month's
    /// end; selecting is refused (Full) once kMaxValues are chosen.
    AddResult toggleMonthDay(int day);

    /// Yearly: the month and day the wheels show, both from 1.
    int yearMonth() const { return m_yearMonth; }
    int yearDay() const { return m_yearDay; }
    void setYearMonth(int month) { m_yearMonth = month; }
    void setYearDay(int day) { m_yearDay = day; }
    /// Adds the wheels' "month-day".
    AddResult addYearValue();
    void removeYearValue(const QString& value);

    /// Every N days: the stored N, read leniently (the default without one).
    int stepValue() const;
    void setStepValue(int step);

    /// What Confirm hands back; none when the selected kind needs values and
    /// has none. Seven week days become the daily kind; week and month
    /// values are sorted by number, year values by month and then day.
    std::optional<Result> confirm() const;

private:
    QString m_type;
    QHash<QString, std::optional<QStringList>> m_values;
    int m_yearMonth = 1;
    int m_yearDay = 1;
};

} // namespace zv
