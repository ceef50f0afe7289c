#pragma once

#include <QDate>
#include <QDateTime>
#include <QTime>

namespace zv::test {

/// A local date-time in the zone the test runs in.
inline QDateTime localDateTime(int year, int month, int day, int hour = 0, int minute = 0, int second = 0)
{
    return QDateTime(QDate(year, month, day), QTime(hour, minute, second));
}

} // namespace zv::test
