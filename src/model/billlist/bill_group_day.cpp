/*
 * Builds a day group's title and collapse key from the local calendar date of its time. The title
 * is the date, led by the year when showYear is set, then a relative-day word or else the weekday.
 */
#include "model/billlist/bill_group_day.h"

#include "core/date_utils.h"
#include "i18n/s.h"

#include <QDateTime>

namespace zv {

QString BillGroupDay::getTitle() const
{
    const QDate date = QDateTime::fromSecsSinceEpoch(time).date();
    QString text;
    if (showYear)
        text += QString::number(date.year()) + QLatin1Char('.');
    text += twoDigits(date.month()) + QLatin1Char('.') + twoDigits(date.day()) + QLatin1Char(' ');
    if (isToday(time))
        return text + S::date_today();
    if (isYesterday(time))
        return text + S::date_yesterday();
    if (isTheDayBeforeYesterday(time))
        return text + S::date_qiantian();
    // dayOfWeek runs from 1 for Monday to 7 for Sunday, so a Wednesday reads index 2.
    return text + getWeeks().at(date.dayOfWeek() - 1);
}

QString BillGroupDay::buildCollapseKey() const
{
    const QDate date = QDateTime::fromSecsSinceEpoch(time).date();
    return QStringLiteral("d%1_%2_%3").arg(date.year()).arg(date.month()).arg(date.day());
}

} // namespace zv
