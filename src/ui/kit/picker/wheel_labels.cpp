/*
 * Turns the padded number of a wheel row into its label. The text is parsed to an int, then either
 * formatted by the date extension, through a date built just for that, or written out between two
 * blanks.
 */
#include "ui/kit/picker/wheel_labels.h"

#include "core/date_time_extension.h"
#include "core/date_utils.h"
#include "model/bill_extra.h"

#include <QDateTime>

namespace zv {

namespace {

int number(const QString& paddedNumber)
{
    return int(BillExtra::parseAsInt(QJsonValue(paddedNumber)));
}

QDateTime on(int year, int month, int day)
{
    return QDateTime(QDate(year, month, day), QTime(0, 0));
}

QString spaced(const QString& text)
{
    return QLatin1Char(' ') + text + QLatin1Char(' ');
}

} // namespace

QString WheelLabels::year(const QString& paddedNumber)
{
    return DateTimeExtension::formattedYear(on(number(paddedNumber), 1, 1));
}

QString WheelLabels::month(const QString& paddedNumber)
{
    return DateTimeExtension::formattedMonthShort(on(2000, number(paddedNumber), 1));
}

// January has 31 days, so each day from 1 to 31 makes a valid date here; a shorter month would
// fail for the last ones.
QString WheelLabels::day(const QString& paddedNumber)
{
    return DateTimeExtension::formattedDayOfMonth(on(2000, 1, number(paddedNumber)));
}

QString WheelLabels::hour(const QString& paddedNumber)
{
    return spaced(QString::number(number(paddedNumber)));
}

QString WheelLabels::minute(const QString& paddedNumber)
{
    return spaced(twoDigits(number(paddedNumber)));
}

} // namespace zv
