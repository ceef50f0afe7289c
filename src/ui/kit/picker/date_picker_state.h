#pragma once

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

namespace zv {

/// What a caller of the date picker sheet gives it; read once, when the
/// picker is created.
struct DatePickerParams
{
    /// The value to start from, time of day included; now when not given.
    std::optional<QDateTime> initDate;
    /// The picker also takes a time of day: a date choice goes on to the time
    /// wheels instead of confirming, and the quick row carries the mode chip.
    bool withTime = false;
    bool showQuickDates = true;
    /// The earliest value, compared as a full date-time; 1 January 1990 00:00
    /// when not given.
    std::optional<QDateTime> minDate;
    /// The last date the calendar offers; 31 December of the current year
    /// plus 5, 00:00, when not given.
    std::optional<QDateTime> maxDate;
    /// A title that stays the same in both modes; "Select Date" or "Select
    /// Time" after the mode when empty.
    QString title;
};

/// The logic of the date picker sheet: the value being edited, its bounds,
/// the mode, the quick day chips and what a choice leads to. "Now" comes from
/// the Clock at each question, so a sheet left open over midnight offers the
/// new day.
class DatePickerState final
{
public:
    enum class Mode
    {
        Date,
        Time
    };
    /// What the view does after a choice.
    enum class Outcome
    {
        SwitchMode,
        Confirm
    };

    static constexpr int kFirstDefaultYear = 1990;
    static constexpr int kDefaultYearsAhead = 5;

    explicit DatePickerState(const DatePickerParams& params);

    const QDateTime& currentValue() const { return m_value; }
    const QDateTime& minDate() const { return m_min; }
    const QDateTime& maxDate() const { return m_max; }
    Mode mode() const { return m_mode; }
    bool withTime() const { return m_withTime; }

    QString title() const;

    /// The quick day chips shown, as days back from today: 0 always, 1 and 2
    /// while the minimum lies more than one (two) days before now.
    QList<int> quickDays() const;
    /// "Today", "-1Day", "-2Days" (the short texts on a small phone).
    static QString quickDayText(int daysBack, bool smallPhone);
    /// Whether the value falls on that day.
    bool isQuickDaySelected(int daysBack) const;
    /// "Time 14:20" in date mode, "Date 2024-03-07" in time mode.
    QString modeChipText() const;

    /// A day picked in the calendar, at the value's time of day.
    Outcome chooseCalendarDate(const QDate& date);
    /// A year picked in the calendar's year field: the value's month and day
    /// in that year, the day kept within the month and the date within the
    /// calendar's last day.
    Outcome chooseCalendarYear(int year);
    /// A quick chip: that day at the value's hour and minute, second 0.
    Outcome chooseQuickDay(int daysBack);
    /// A report of the time wheels: the value's own day at their hour and
    /// minute, second 0.
    void timeChanged(const QDateTime& time);
    void toggleMode();

private:
    Outcome choose(QDateTime value);

    QDateTime m_value;
    QDateTime m_min;
    QDateTime m_max;
    Mode m_mode = Mode::Date;
    bool m_withTime = false;
    QString m_title;
};

} // namespace zv
