#pragma once

#include "ui/kit/picker/wheel_picker_frame.h"

#include <QDateTime>

#include <functional>

namespace zv {

class NumberWheel;

/// Year, month and day wheels. The year runs from 1949 to the current year
/// plus 100, the day wheel from 1 to the length of the chosen month. Every
/// turn sets the value (second 0) and reports it; a year or month whose month
/// is shorter than the chosen day moves the day to that month's end. Takes
/// no keyboard entry; the container supplies Confirm and Cancel.
class CustomDatePicker final : public WheelPickerFrame
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CustomDatePicker)

public:
    static constexpr int kFirstYear = 1949;
    static constexpr int kYearsAhead = 100;
    static constexpr int kItemWidth = 100;

    /// The start value is read once; the picker keeps its own from then on.
    CustomDatePicker(const QDateTime& initDate, std::function<void(const QDateTime&)> onChanged,
                     QWidget* parent = nullptr);

    QDateTime date() const { return m_date; }

    /// `date` moved to the given year, month and day at its hour and minute,
    /// second 0, the day kept within the month.
    static QDateTime withDate(const QDateTime& date, int year, int month, int day);

private:
    void onYearChanged(int year);
    void onMonthChanged(int month);
    void onDayChanged(int day);
    void apply(const QDateTime& date);

    QDateTime m_date;
    std::function<void(const QDateTime&)> m_onChanged;
    NumberWheel* m_year = nullptr;
    NumberWheel* m_month = nullptr;
    NumberWheel* m_day = nullptr;
};

/// The name screens place. The wheels take mouse, touch and pen drags
/// themselves, so nothing needs wrapping.
using CompatDatePicker = CustomDatePicker;

} // namespace zv
