/*
 * Builds localised date texts: each public method hands a Chinese and an English pattern to one
 * helper, which picks by the locale's language and renders with a fixed locale's names. Only the
 * date part of the QDateTime is used, in the zone it carries; nothing is converted to local time
 * first.
 */
#include "core/date_time_extension.h"

namespace zv {

namespace {

// Compares the language alone, so Chinese locales of other regions, such as zh_TW, count as
// Chinese too.
bool isChinese(const QLocale& locale)
{
    return locale.language() == QLocale::Chinese;
}

/// The locale that supplies month names: the two languages the application
/// speaks, whatever region the default locale carries.
QLocale namesLocale(const QLocale& locale)
{
    return isChinese(locale) ? QLocale(QLocale::Chinese, QLocale::China)
                             : QLocale(QLocale::English, QLocale::UnitedStates);
}

QString formatted(const QDateTime& dateTime, const QLocale& locale, const char* zh, const char* en)
{
    // The patterns are decoded as UTF-8 because the Chinese ones contain 年, 月 and 日, which are not
    // format fields and are copied unchanged.
    return namesLocale(locale).toString(dateTime.date(), QString::fromUtf8(isChinese(locale) ? zh : en));
}

} // namespace

QString DateTimeExtension::formattedYear(const QDateTime& dateTime, const QLocale& locale)
{
    return formatted(dateTime, locale, "yyyy年", "yyyy");
}

QString DateTimeExtension::formattedMonth(const QDateTime& dateTime, const QLocale& locale)
{
    return formatted(dateTime, locale, "yyyy/M", "M/yyyy");
}

QString DateTimeExtension::formattedDate(const QDateTime& dateTime, const QLocale& locale)
{
    return formatted(dateTime, locale, "yyyy/M/d", "M/d/yyyy");
}

QString DateTimeExtension::formattedMonthDate(const QDateTime& dateTime, const QLocale& locale)
{
    return formatted(dateTime, locale, "M/d", "M/d");
}

QString DateTimeExtension::formattedMonthShort(const QDateTime& dateTime, const QLocale& locale)
{
    // One pattern serves both languages, since MMM takes its text from the names locale.
    return formatted(dateTime, locale, "MMM", "MMM");
}

QString DateTimeExtension::formattedYearMonth(const QDateTime& dateTime, const QLocale& locale)
{
    return formatted(dateTime, locale, "yyyy年M月", "MMMM yyyy");
}

QString DateTimeExtension::formattedDayOfMonth(const QDateTime& dateTime, const QLocale& locale)
{
    return formatted(dateTime, locale, "d日", "d");
}

} // namespace zv
