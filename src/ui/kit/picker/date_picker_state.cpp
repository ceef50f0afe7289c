#include "ui/kit/picker/date_picker_state.h"

#include "core/clock.h"
#include "core/date_utils.h"
#include "i18n/s.h"

#include <algorithm>

namespace zv {

namespace {

QDateTime now()
{
    return Clock::instance().now();
}

} // namespace

DatePickerState::DatePickerState(const DatePickerParams& params)
    : m_value(params.initDate.value_or(now())),
      m_min(params.minDate.value_or(QDateTime(QDate(kFirstDefaultYear, 1, 1), QTime(0, 0)))),
      m_max(params.maxDate.value_or(
          QDateTime(QDate(now().date().year() + kDefaultYearsAhead, 12, 31), QTime(0, 0)))),
      m_withTime(params.withTime), m_title(params.title)
{
    // Only the minimum is enforced; a start after the maximum is left to the
    // calendar.
    if (m_value < m_min)
        m_value = m_min;
}

QString DatePickerState::title() const
{
    if (!m_title.isEmpty())
        return m_title;
    return m_mode == Mode::Date ? S::select_date() : S::select_time();
}

QList<int> DatePickerState::quickDays() const
{
    // Calendar days rather than 24-hour steps, so the chips keep naming the
    // right days on a day with a daylight-saving change.
    const QDateTime n = now();
    QList<int> days{0};
    if (m_min < n.addDays(-1))
        days << 1;
    if (m_min < n.addDays(-2))
        days << 2;
    return days;
}

QString DatePickerState::quickDayText(int daysBack, bool smallPhone)
{
    switch (daysBack) {
    case 0:
        return smallPhone ? S::date_today_short() : S::date_today();
    case 1:
        return smallPhone ? S::date_yesterday_short() : S::date_yesterday();
    default:
        return smallPhone ? S::date_qiantian_short() : S::date_qiantian();
    }
}

bool DatePickerState::isQuickDaySelected(int daysBack) const
{
    return isSameDay2(m_value, now().addDays(-daysBack));
}

QString DatePickerState::modeChipText() const
{
    if (m_mode == Mode::Date)
        return S::time() + QLatin1Char(' ') + format2Time(m_value);
    return S::date() + QLatin1Char(' ') + format2Date(m_value);
}

DatePickerState::Outcome DatePickerState::chooseCalendarDate(const QDate& date)
{
    return choose(QDateTime(date, m_value.time()));
}

DatePickerState::Outcome DatePickerState::chooseCalendarYear(int year)
{
    const QDate d = m_value.date();
    QDate picked(year, d.month(), std::min(d.day(), getLastDateOfMonth(year, d.month())));
    // The calendar offers no day after its last one.
    if (picked > m_max.date())
        picked = m_max.date();
    return chooseCalendarDate(picked);
}

DatePickerState::Outcome DatePickerState::chooseQuickDay(int daysBack)
{
    const QTime t = m_value.time();
    return choose(QDateTime(now().date().addDays(-daysBack), QTime(t.hour(), t.minute())));
}

void DatePickerState::timeChanged(const QDateTime& time)
{
    // The day stays the sheet's own: a wheel step across midnight moves only
    // the time picker's day, and the sheet reads just the hour and minute.
    m_value = QDateTime(m_value.date(), QTime(time.time().hour(), time.time().minute()));
}

void DatePickerState::toggleMode()
{
    m_mode = m_mode == Mode::Date ? Mode::Time : Mode::Date;
}

DatePickerState::Outcome DatePickerState::choose(QDateTime value)
{
    if (value < m_min)
        value = m_min;
    m_value = value;
    if (!m_withTime)
        return Outcome::Confirm;
    toggleMode();
    return Outcome::SwitchMode;
}

} // namespace zv
