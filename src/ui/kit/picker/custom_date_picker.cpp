/*
 * Three wheels edit one date-time, m_date. A turn goes to that wheel's handler, which joins the
 * new number with the other two parts of m_date through withDate(); apply() then stores the
 * result, fits the day wheel to the month and tells the owner. The signals are connected once the
 * wheels are built, so setting them up reports nothing.
 */
#include "ui/kit/picker/custom_date_picker.h"

#include "core/clock.h"
#include "core/date_utils.h"
#include "ui/kit/picker/number_wheel.h"
#include "ui/kit/picker/wheel_labels.h"

#include <algorithm>

namespace zv {

CustomDatePicker::CustomDatePicker(const QDateTime& initDate, std::function<void(const QDateTime&)> onChanged,
                                   QWidget* parent)
    : WheelPickerFrame(parent), m_date(initDate), m_onChanged(std::move(onChanged))
{
    const QDate d = m_date.date();
    // With the clock in 2025 the year wheel ends at 2125.
    const int lastYear = Clock::instance().now().date().year() + kYearsAhead;
    m_year = new NumberWheel(kFirstYear, lastYear, d.year(), kItemWidth, this);
    m_year->setObjectName(QStringLiteral("yearWheel"));
    m_year->setLabelFunction(&WheelLabels::year);
    m_month = new NumberWheel(1, 12, d.month(), kItemWidth, this);
    m_month->setObjectName(QStringLiteral("monthWheel"));
    m_month->setLabelFunction(&WheelLabels::month);
    m_day = new NumberWheel(1, getLastDateOfMonth(d.year(), d.month()), d.day(), kItemWidth, this);
    m_day->setObjectName(QStringLiteral("dayWheel"));
    m_day->setLabelFunction(&WheelLabels::day);
    for (NumberWheel* wheel : {m_year, m_month, m_day})
        addWheel(wheel);

    connect(m_year, &NumberWheel::valueChanged, this, &CustomDatePicker::onYearChanged);
    connect(m_month, &NumberWheel::valueChanged, this, &CustomDatePicker::onMonthChanged);
    connect(m_day, &NumberWheel::valueChanged, this, &CustomDatePicker::onDayChanged);
}

QDateTime CustomDatePicker::withDate(const QDateTime& date, int year, int month, int day)
{
    // 31 January turned to February 2023 becomes the 28th, in 2024 the 29th. Turning on to March
    // keeps that day, since the 31 is not remembered.
    const QDate shown(year, month, std::min(day, getLastDateOfMonth(year, month)));
    return QDateTime(shown, QTime(date.time().hour(), date.time().minute()));
}

void CustomDatePicker::onYearChanged(int year)
{
    const QDate d = m_date.date();
    apply(withDate(m_date, year, d.month(), d.day()));
}

void CustomDatePicker::onMonthChanged(int month)
{
    const QDate d = m_date.date();
    apply(withDate(m_date, d.year(), month, d.day()));
}

void CustomDatePicker::onDayChanged(int day)
{
    const QDate d = m_date.date();
    apply(withDate(m_date, d.year(), d.month(), day));
}

void CustomDatePicker::apply(const QDateTime& date)
{
    // Stored before the day wheel is touched: should its new range or value emit a change,
    // onDayChanged() then starts from the new year and month.
    m_date = date;
    const QDate d = m_date.date();
    m_day->setRange(1, getLastDateOfMonth(d.year(), d.month()));
    m_day->setValue(d.day());
    if (m_onChanged)
        m_onChanged(m_date);
}

} // namespace zv
