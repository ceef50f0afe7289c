#pragma once

#include <QDateTime>
#include <QLocale>
#include <QString>

namespace zv {

/// Locale-formatted date texts in the application's language (Chinese or
/// English; the language loader makes it the default QLocale). Chinese
/// patterns are used for a Chinese locale, English ones for any other.
class DateTimeExtension final
{
public:
    DateTimeExtension() = delete;

    /// The year: "2025" / "2025年".
    static QString formattedYear(const QDateTime& dateTime, const QLocale& locale = QLocale());
    /// Year and numeric month: "2/2025" / "2025/2".
    static QString formattedMonth(const QDateTime& dateTime, const QLocale& locale = QLocale());
    /// Year, numeric month and day: "2/3/2025" / "2025/2/3".
    static QString formattedDate(const QDateTime& dateTime, const QLocale& locale = QLocale());
    /// Numeric month and day: "2/3" in both languages.
    static QString formattedMonthDate(const QDateTime& dateTime, const QLocale& locale = QLocale());
    /// The short month name: "Feb" / "2月".
    static QString formattedMonthShort(const QDateTime& dateTime, const QLocale& locale = QLocale());
    /// The year and the full month name: "February 2025" / "2025年2月".
    static QString formattedYearMonth(const QDateTime& dateTime, const QLocale& locale = QLocale());
    /// The day of the month: "3" / "3日".
    static QString formattedDayOfMonth(const QDateTime& dateTime, const QLocale& locale = QLocale());
};

} // namespace zv
