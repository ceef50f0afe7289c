#include "ui/kit/picker/wheel_labels.h"

#include "core/date_time_extension.h"
#include "core/date_utils.h"
#include "i18n/s.h"
#include "model/bill_extra.h"

#include <QDateTime>

namespace zv {

namespace {

int number(const QString& paddedNumber)
{
    return int(BillExtra::parseAsInt(QJsonValue(paddedNumber)));
}

QDateTime firstOf(int year, int month)
{
    return QDateTime(QDate(year, month, 1), QTime(0, 0));
}

QString spaced(const QString& text)
{
    return QLatin1Char(' ') + text + QLatin1Char(' ');
}

} // namespace

QString WheelLabels::year(const QString& paddedNumber)
{
    return DateTimeExtension::formattedYear(firstOf(number(paddedNumber), 1));
}

QString WheelLabels::month(const QString& paddedNumber)
{
    return DateTimeExtension::formattedMonthShort(firstOf(2000, number(paddedNumber)));
}

QString WheelLabels::day(const QString& paddedNumber)
{
    return QString::number(number(paddedNumber)) + S::wheel_day_suffix();
}

QString WheelLabels::hour(const QString& paddedNumber)
{
    return spaced(QString::number(number(paddedNumber)) + S::wheel_hour_suffix());
}

QString WheelLabels::minute(const QString& paddedNumber)
{
    return spaced(twoDigits(number(paddedNumber)) + S::wheel_minute_suffix());
}

} // namespace zv
