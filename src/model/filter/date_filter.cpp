/*
 * Describes a period as a month, a year or a range of two times, and turns it into bounds in
 * seconds, a server value and titles. The setters funnel into setMonthFilter or
 * setTimeRangeFilter, each of which clears the fields of the other kind, so one kind holds at a
 * time. Bounds, keys and titles then ask which kind it is. Anything relative, such as this month,
 * is worked out from the clock at the time of the call and is not stored.
 */
#include "model/filter/date_filter.h"

#include "core/clock.h"
#include "core/date_time_extension.h"
#include "core/date_utils.h"
#include "i18n/s.h"

namespace zv {

namespace {

QDate today()
{
    return Clock::instance().now().date();
}

// The first second of a local day (QDate::startOfDay copes with a
// daylight-saving change at midnight).
qint64 startOfDaySec(const QDate& date)
{
    return date.startOfDay().toSecsSinceEpoch();
}

QDateTime midnight(const QDate& date)
{
    return date.startOfDay();
}

// Day 1 of (year, month) with month rolling over into the neighbouring years.
QDate firstOfMonth(int year, int month)
{
    // Month 0 of 2024 adds -1 months to January and gives December 2023; month 13 gives January
    // 2025.
    return QDate(year, 1, 1).addMonths(month - 1);
}

} // namespace

DateFilter DateFilter::create(int year, int month)
{
    DateFilter f;
    f.setMonthFilter(year, month);
    return f;
}

DateFilter DateFilter::newMonthFilter(int year, int month)
{
    // Both parts must be positive; if either is not, both are ignored and the current month is
    // used.
    if (year > 0 && month > 0)
        return create(year, month);
    const QDate now = today();
    return create(now.year(), now.month());
}

DateFilter DateFilter::newYearFilter(int year)
{
    DateFilter f;
    f.setYearFilter(year);
    return f;
}

DateFilter DateFilter::newLastMonthFilter()
{
    const QDate now = today();
    return convertLastMonth(now.year(), now.month());
}

DateFilter DateFilter::convertLastMonth(int year, int month)
{
    // For January 2024 this asks for month 0, which rolls back to December 2023, so the year has
    // to be read from the result as well.
    const QDate before = firstOfMonth(year, month - 1);
    return create(before.year(), before.month());
}

DateFilter& DateFilter::setMonthFilter(int y, int m)
{
    year = y;
    month = m;
    // A leftover range would survive beside the month and still be seen by isThis2Year, which
    // looks at start and end alone.
    start.reset();
    end.reset();
    return *this;
}

DateFilter& DateFilter::setYearFilter(int y)
{
    // A month of -1 marks the whole year.
    return setMonthFilter(y, -1);
}

DateFilter& DateFilter::setTimeRangeFilter(const QDateTime& s, const QDateTime& e)
{
    start = s;
    end = e;
    year = -1;
    month = -1;
    return *this;
}

void DateFilter::setSingleDayFilter(qint64 timeInSec)
{
    setTimeRangeFilter(QDateTime::fromSecsSinceEpoch(getStartOfDay(timeInSec)),
                       QDateTime::fromSecsSinceEpoch(getEndOfDay(timeInSec)));
}

DateFilter& DateFilter::convertThis2Year()
{
    const int y = today().year();
    // The end is the midnight that opens 31 December; getEndDayInSec stretches it to that day's
    // last second. isThis2Year compares against exactly these two values, so both places must
    // change together.
    return setTimeRangeFilter(midnight(QDate(y - 1, 1, 1)), midnight(QDate(y, 12, 31)));
}

DateFilter& DateFilter::copy(const DateFilter& other)
{
    // Going through the setters clears what this filter held before. If the other filter matches
    // none of the kinds, this one stays as it was.
    if (other.isMonthFilter())
        setMonthFilter(other.year, other.month);
    else if (other.isYearFilter())
        setYearFilter(other.year);
    else if (other.isRangeFilter())
        setTimeRangeFilter(*other.start, *other.end);
    else if (other.isAll())
        setMonthFilter(-1, -1);
    return *this;
}

bool DateFilter::isThisYear() const
{
    return isYearFilter() && year == today().year();
}

bool DateFilter::isLastYear() const
{
    return isYearFilter() && year == today().year() - 1;
}

bool DateFilter::isThisMonth() const
{
    const QDate now = today();
    return isMonthFilter() && year == now.year() && month == now.month();
}

bool DateFilter::isLastMonth() const
{
    const QDate now = today();
    if (!isMonthFilter())
        return false;
    // In January the month before is 0, which no filter holds, so December of the previous year is
    // tested instead.
    if (now.month() == 1)
        return year == now.year() - 1 && month == 12;
    return year == now.year() && month == now.month() - 1;
}

bool DateFilter::isThis2Year() const
{
    if (!start || !end)
        return false;
    const int y = today().year();
    return *start == midnight(QDate(y - 1, 1, 1)) && *end == midnight(QDate(y, 12, 31));
}

qint64 DateFilter::getStartDayInSec() const
{
    if (isYearFilter())
        return startOfDaySec(QDate(year, 1, 1));
    if (isMonthFilter())
        return startOfDaySec(firstOfMonth(year, month));
    // Only the date of the start counts: a range starting at 15:30 begins at the first second of
    // that day.
    if (start)
        return startOfDaySec(start->date());
    return 0;
}

qint64 DateFilter::getEndDayInSec() const
{
    // The first second of the following period minus one: calendar steps,
    // so a daylight-saving day still ends at its own 23:59:59.
    if (isYearFilter())
        return startOfDaySec(QDate(year + 1, 1, 1)) - 1;
    // For December, month + 1 is 13 and rolls into January of the next year, so the result is the
    // last second of 31 December.
    if (isMonthFilter())
        return startOfDaySec(firstOfMonth(year, month + 1)) - 1;
    // The end day is included whole: an end anywhere on 10 March gives the second before 11 March
    // begins.
    if (end)
        return startOfDaySec(end->date().addDays(1)) - 1;
    return Clock::instance().nowMs() / 100 - 1;
}

QString DateFilter::getKey() const
{
    if (isMonthFilter())
        return QStringLiteral("month");
    if (isYearFilter())
        return QStringLiteral("year");
    return QStringLiteral("date");
}

QString DateFilter::getValue() const
{
    if (isMonthFilter())
        return QStringLiteral("%1,%2").arg(year).arg(month);
    if (isYearFilter())
        return QString::number(year);
    // A range is sent as whole-day bounds in epoch seconds, not as the exact times stored.
    if (isRangeFilter())
        return QStringLiteral("%1,%2").arg(getStartDayInSec()).arg(getEndDayInSec());
    return QStringLiteral("-1");
}

QString DateFilter::getTitle() const
{
    if (isAll())
        return S::all();
    if (isYearFilter()) {
        // The relative names depend on today, so the same filter can change its title when the
        // year turns.
        if (isThisYear())
            return S::date_filter_this_year();
        if (isLastYear())
            return S::date_filter_last_year();
        return DateTimeExtension::formattedYear(midnight(QDate(year, 1, 1)));
    }
    if (isMonthFilter()) {
        if (isThisMonth())
            return S::date_filter_this_month();
        if (isLastMonth())
            return S::date_filter_last_month();
        return DateTimeExtension::formattedMonth(midnight(firstOfMonth(year, month)));
    }
    // Neither a year nor a month from here on, so both ends are needed for a title.
    if (!start || !end)
        return QStringLiteral("ErrorDate");
    if (isThis2Year()) {
        const int y = today().year();
        // Shown as two years, the previous and the current one, instead of the general custom
        // title.
        return DateTimeExtension::formattedYear(midnight(QDate(y - 1, 1, 1))) + QStringLiteral(" ~ ") +
               DateTimeExtension::formattedYear(midnight(QDate(y, 1, 1)));
    }
    return S::date_title_custom();
}

QString DateFilter::getTitleForStat() const
{
    // Unlike getTitle, this spells out the period itself and uses no relative names, and a range
    // shows its two dates.
    if (isYearFilter())
        return DateTimeExtension::formattedYear(midnight(QDate(year, 1, 1)));
    if (isMonthFilter())
        return DateTimeExtension::formattedMonth(midnight(firstOfMonth(year, month)));
    if (isRangeFilter())
        return DateTimeExtension::formattedDate(*start) + QStringLiteral(" ~ ") +
               DateTimeExtension::formattedDate(*end);
    if (isAll())
        return S::all();
    return S::statistics_title();
}

int DateFilter::getDayCountOfMonthFilter() const
{
    const QDate now = today();
    // The current month counts only the days up to and including today: 10 on 10 March, but 31
    // once April has come. Meant for a month filter, since the month is used unchecked.
    if (year == now.year() && month == now.month())
        return now.day();
    return getLastDateOfMonth(year, month);
}

int DateFilter::getMonthCountOfYearFilter() const
{
    const QDate now = today();
    // The current year counts the months begun so far, 3 in March; another year, earlier or later,
    // counts 12.
    return year == now.year() ? now.month() : 12;
}

} // namespace zv
