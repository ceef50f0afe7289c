/*
 * Converts epoch seconds into local calendar dates, computes day, month and week boundaries, and
 * renders dates and chart amounts as text. The boundary functions turn seconds into a QDate, step
 * in calendar units and return through startOfDay or endOfDay, so days of 23 or 25 hours need no
 * special handling. The checks relative to today read the replaceable clock. The numeric date
 * texts are all built on one padding helper.
 */
#include "core/date_utils.h"

#include "core/clock.h"
#include "core/core_hooks.h"
#include "core/format_money.h"
#include "i18n/s.h"

#include <QDebug>
#include <cmath>

namespace zv {

namespace {

QDateTime local(qint64 time)
{
    return QDateTime::fromSecsSinceEpoch(time);
}

QDate localDate(qint64 time)
{
    return local(time).date();
}

QDate today()
{
    return Clock::instance().now().date();
}

/// Epoch seconds of a moment, rounded down (also before 1970).
qint64 floorSeconds(const QDateTime& dt)
{
    const qint64 ms = dt.toMSecsSinceEpoch();
    // Integer division truncates toward zero, so negative values are handled apart: -1 ms gives
    // -((1 + 999) / 1000) = -1, where -1 / 1000 would give 0.
    return ms >= 0 ? ms / 1000 : -((-ms + 999) / 1000);
}

QDate firstOfMonth(int year, int month)
{
    // Adding months to January lets months outside 1 to 12 roll over: month 13 adds 12 and gives
    // the next January, month 0 adds -1 and gives the previous December.
    return QDate(year, 1, 1).addMonths(month - 1);
}

QString padded(int n, int width)
{
    // The sign is split off so that it does not use up the width: -5 with width 2 becomes "-05".
    const QString digits = QString::number(std::abs(n)).rightJustified(width, QLatin1Char('0'));
    return n < 0 ? QLatin1Char('-') + digits : digits;
}

} // namespace

qint64 getStartOfDay(qint64 time)
{
    return floorSeconds(localDate(time).startOfDay());
}

qint64 getEndOfDay(qint64 time)
{
    // endOfDay gives the last millisecond of the day, and rounding down turns it into the last
    // whole second.
    return floorSeconds(localDate(time).endOfDay());
}

qint64 getStartOfMonth(qint64 time)
{
    const QDate date = localDate(time);
    return floorSeconds(QDate(date.year(), date.month(), 1).startOfDay());
}

qint64 getStartOfNextMonth(qint64 time)
{
    // addMonths clips the day to the target month, so 31 January lands in February and not in
    // March; the day is then set to 1.
    const QDate date = localDate(time).addMonths(1);
    return floorSeconds(QDate(date.year(), date.month(), 1).startOfDay());
}

int getLastDateOfMonth(int year, int month)
{
    return firstOfMonth(year, month).daysInMonth();
}

int isInMonth(int year, int month, qint64 time)
{
    const QDate first = firstOfMonth(year, month);
    if (time < floorSeconds(first.startOfDay()))
        return -1;
    // Times are whole seconds, so comparing with the month's last second leaves no gap before the
    // next month.
    const QDate last = first.addDays(first.daysInMonth() - 1);
    if (time > floorSeconds(last.endOfDay()))
        return 1;
    return 0;
}

QDateTime getStartOfWeek(int weekday)
{
    if (weekday < 1 || weekday > 7) {
        qDebug() << "getStartOfWeek: weekday out of range, using Monday:" << weekday;
        weekday = 1;
    }
    const QDateTime now = Clock::instance().now();
    // Adding 7 keeps the remainder from going negative: on a Wednesday (3) with a week starting on
    // Sunday (7), (3 - 7 + 7) % 7 steps back 3 days. A matching weekday gives 0, which is today.
    const int back = (now.date().dayOfWeek() - weekday + 7) % 7;
    return now.addDays(-back);
}

QDateTime getEndOfWeek(const QDateTime& start)
{
    return start.addDays(6);
}

bool isSameYear(qint64 a, qint64 b)
{
    return localDate(a).year() == localDate(b).year();
}

bool isSameMonth(qint64 a, qint64 b)
{
    const QDate da = localDate(a);
    const QDate db = localDate(b);
    return da.year() == db.year() && da.month() == db.month();
}

bool isSameDay(qint64 a, qint64 b)
{
    return localDate(a) == localDate(b);
}

bool isSameDay2(const QDateTime& a, const QDateTime& b)
{
    // A QDateTime can carry its own zone, so both are converted first; one instant given in two
    // zones then counts as the same day.
    return a.toLocalTime().date() == b.toLocalTime().date();
}

bool isToday(qint64 time)
{
    return localDate(time) == today();
}

bool isYesterday(qint64 time)
{
    return localDate(time) == today().addDays(-1);
}

bool isTheDayBeforeYesterday(qint64 time)
{
    return localDate(time) == today().addDays(-2);
}

QString twoDigits(int n)
{
    return padded(n, 2);
}

QString fourDigits(int n)
{
    return padded(n, 4);
}

QString format2Date(const QDateTime& dateTime, const std::optional<QString>& separation)
{
    // Only nullopt means "-". An empty text that is given is kept, which yields "20250203".
    const QString sep = separation.value_or(QStringLiteral("-"));
    const QDate d = dateTime.date();
    return fourDigits(d.year()) + sep + twoDigits(d.month()) + sep + twoDigits(d.day());
}

QString time2Date(qint64 time, const std::optional<QString>& separation)
{
    return format2Date(local(time), separation);
}

QString time2DateTime(qint64 time)
{
    const QDateTime dt = local(time);
    return format2Date(dt) + QLatin1Char(' ') + format2Time(dt) + QLatin1Char(':') +
           twoDigits(dt.time().second());
}

QString time2DateTimeNoSecond(qint64 time)
{
    const QDateTime dt = local(time);
    return format2Date(dt) + QLatin1Char(' ') + format2Time(dt);
}

QString time2ShortDate(qint64 time)
{
    return date2Short(local(time));
}

QString date2Short(const QDateTime& dateTime)
{
    const QDate d = dateTime.date();
    return twoDigits(d.month()) + QLatin1Char('-') + twoDigits(d.day());
}

QString format2Time(const QDateTime& dateTime)
{
    const QTime t = dateTime.time();
    return twoDigits(t.hour()) + QLatin1Char(':') + twoDigits(t.minute());
}

double formatDouble(double x)
{
    return std::round(x * 100) / 100;
}

QString formatChartValue(double value, int decimals, bool withSign)
{
    MoneyFormatOptions options;
    options.currencySign = withSign ? CoreHooks::commonCurrencySign() : QString();
    options.decimals = decimals;
    // The magnitude picks the unit while the signed value is formatted: -2500 passes -2.5 to
    // formatMoney and ends in K.
    const double magnitude = std::fabs(value);
    if (magnitude < 1000)
        return formatMoney(value, options);
    if (magnitude < 1000000)
        return formatMoney(value / 1000, options) + QLatin1Char('K');
    return formatMoney(value / 1000000, options) + QLatin1Char('M');
}

const QStringList& getWeeks()
{
    // Monday sits at index 0, so a Qt dayOfWeek, which runs from 1 to 7, needs 1 subtracted.
    static const QStringList weeks{S::week_monday(),   S::week_tuesday(), S::week_wednesday(),
                                   S::week_thursday(), S::week_friday(),  S::week_saturday(),
                                   S::week_sunday()};
    return weeks;
}

} // namespace zv
