/*
 * Turns a book's month option into dates, second ranges and display text. setRangeValue keeps the
 * option text and the start day in step, and the constructor and fromJson both go through it. The
 * static functions then work from monthStartDay, taking day 1 where there is no configuration.
 * They get their month bounds from rolledDate, so the end of one book month and the start of the
 * next rest on the same calculation.
 */
#include "model/book_config.h"

#include "core/date_time_extension.h"
#include "model/filter/date_filter.h"
#include "model/json_read.h"

#include <QDate>
#include <QLocale>

namespace zv {

namespace {

// Day `day` of (year, month), with months and days past the end rolling
// into the following months (month 13 is January of the next year, 31
// February is 2 or 3 March).
QDate rolledDate(int year, int month, int day)
{
    // Starting from 1 January means addMonths lands on the first of a month, which every month
    // has, so no day is clamped before addDays carries the excess. For (2023, 2, 31), 1 February
    // plus 30 days is 3 March.
    return QDate(year, 1, 1).addMonths(month - 1).addDays(day - 1);
}

QString shortDate(const QDate& date)
{
    const QLocale locale;
    if (locale.language() == QLocale::Chinese)
        return locale.toString(date, QStringLiteral("M月d日"));
    return locale.toString(date, QStringLiteral("MMM d"));
}

} // namespace

BookConfig::BookConfig(const std::optional<QString>& range)
{
    setRangeValue(range);
}

ReadResult<BookConfig> BookConfig::fromJson(const QJsonObject& json)
{
    if (json.isEmpty())
        return ReadResult<BookConfig>::none();
    JsonReader r(json, "BookConfig");
    // An unknown option text does not fail the read: the constructor passes it to setRangeValue,
    // which clears it to calendar months.
    const auto range = r.textOrNull(QStringLiteral("range"));
    return r.finish(BookConfig(range));
}

std::optional<QJsonObject> BookConfig::toJson() const
{
    // The start day is not written, since setRangeValue derives it again from the text.
    if (!range || range->isEmpty())
        return std::nullopt;
    return QJsonObject{{QStringLiteral("range"), *range}};
}

void BookConfig::setRangeValue(const std::optional<QString>& text)
{
    if (!text || text->isEmpty()) {
        range.reset();
        monthStartDay = 1;
        return;
    }
    if (*text == QLatin1String("y")) {
        range = *text;
        monthStartDay = 1;
        return;
    }
    if (!text->startsWith(QLatin1Char('m'))) {
        range.reset();
        monthStartDay = 1;
        return;
    }
    // An "m" text without a usable day leaves the option as it was, start
    // day included, so range and start day always agree.
    bool ok = false;
    // "m5" gives day 5, while "m", "mx" and "m1" do not pass the test below.
    const int day = text->mid(1).toInt(&ok);
    if (ok && day >= 2) {
        range = *text;
        monthStartDay = day;
    }
}

bool BookConfig::isCustomMonth() const
{
    return range && range->startsWith(QLatin1Char('m'));
}

std::optional<QString> BookConfig::buildRangeValue(int day)
{
    if (day > 1)
        return QStringLiteral("m%1").arg(day);
    return std::nullopt;
}

std::array<qint64, 2> BookConfig::getTimeRangeInSec(int year, int month,
                                                    const std::optional<BookConfig>& config)
{
    const int day = config ? config->monthStartDay : 1;
    const qint64 start = rolledDate(year, month, day).startOfDay().toSecsSinceEpoch();
    // The last second is taken from the start of the next book month, so neighbouring months meet
    // exactly, whatever their length or clock changes. With "m5", (2026, 1) runs from 5 January
    // 00:00:00 to 4 February 23:59:59.
    const qint64 end = rolledDate(year, month + 1, day).startOfDay().toSecsSinceEpoch() - 1;
    return {start, end};
}

std::array<qint64, 2> BookConfig::getTimeRangeByDateFilter(const DateFilter& filter,
                                                           const std::optional<BookConfig>& config)
{
    if (filter.year > 0 && filter.month > 0)
        return getTimeRangeInSec(filter.year, filter.month, config);
    return {filter.getStartDayInSec(), filter.getEndDayInSec()};
}

std::optional<QString> BookConfig::getRangDisplay(const std::optional<BookConfig>& config, int year,
                                                  int month, bool simply)
{
    if (!config || !config->isCustomMonth())
        return std::nullopt;
    const int day = config->monthStartDay;
    const QDate first = rolledDate(year, month, day);
    // A custom month has a start day of at least 2, so day - 1 is a real day of the following
    // month. With "m5", (2026, 12) ends at month 13, day 4, which is 4 January 2027.
    const QDate last = rolledDate(year, month + 1, day - 1);
    if (simply)
        return shortDate(first) + QStringLiteral(" ~ ") + shortDate(last);
    return DateTimeExtension::formattedDate(first.startOfDay()) + QStringLiteral(" ~ ") +
           DateTimeExtension::formattedDate(last.startOfDay());
}

} // namespace zv
