/*
 * Turns a repetition rule and its end into display text and works out a preview of the next run
 * date. getNextRepeatTime picks a base day and hands it to the helper for the rule's kind; the
 * helpers answer with plain dates, which become local midnight only at the end. The month and year
 * helpers build their dates through rolloverDate, so a day too large for its month moves into the
 * next one. No state is kept between calls.
 */
#include "ui/cycle/repeattask/repeat_task_utils.h"

#include "core/clock.h"
#include "core/date_utils.h"
#include "i18n/s.h"
#include "model/bill_extra.h"

#include <QJsonValue>
#include <QStringList>
#include <algorithm>

namespace zv {

namespace {

const QString kRepeatDay = QStringLiteral("day");
const QString kRepeatWeek = QStringLiteral("week");
const QString kRepeatMonth = QStringLiteral("month");
const QString kRepeatYear = QStringLiteral("year");
const QString kRepeatStep = QStringLiteral("bystep");
// Stands in a month rule for the last day of the month; being above 31, it cannot clash with a
// real day.
constexpr int kRepeatMonthEnd = 32;

// The English pieces carry blanks at their edges and some pieces are empty
// in one language: each is trimmed and one blank joins those left.
QString repeatPiecesJoined(const QStringList& pieces)
{
    QStringList kept;
    for (const QString& piece : pieces) {
        if (const QString trimmed = piece.trimmed(); !trimmed.isEmpty())
            kept << trimmed;
    }
    return kept.join(QLatin1Char(' '));
}

qint64 repeatValueAsInt(const QString& value)
{
    return BillExtra::parseAsInt(QJsonValue(value));
}

std::optional<QDateTime> repeatMidnight(const QDate& date)
{
    if (!date.isValid())
        return std::nullopt;
    // Where a clock change skips midnight, this is the first moment that exists on that day and
    // not 00:00.
    return date.startOfDay();
}

std::optional<QDate> readRepeatStart(const QString& text)
{
    const QString trimmed = text.trimmed();
    QDate date = QDate::fromString(trimmed, Qt::ISODate);
    // The ISO form wants two-digit months and days; this second try also takes texts such as
    // 2024-3-5.
    if (!date.isValid())
        date = QDate::fromString(trimmed, QStringLiteral("yyyy-M-d"));
    if (!date.isValid())
        return std::nullopt;
    return date;
}

// Takes the first listed weekday after base's own, otherwise the first entry in the following
// week, so the values must be in ascending order. With the values 1 and 5, a Wednesday (3) gives 5
// - 3 = 2 days on, the Friday; a Friday (5) finds none later and gives 1 - 5 + 7 = 3 days on, the
// Monday.
std::optional<QDate> nextRepeatDateForWeek(const QDate& base, const QStringList& values)
{
    if (values.isEmpty())
        return std::nullopt;
    const int weekday = base.dayOfWeek();
    for (const QString& value : values) {
        const qint64 day = repeatValueAsInt(value);
        if (day > weekday)
            return base.addDays(day - weekday);
    }
    // Base itself is never the answer: its own weekday comes round a week on.
    return base.addDays(repeatValueAsInt(values.first()) - weekday + 7);
}

// Tries each listed day in base's month and falls back to the first entry in the month after. The
// first match wins, so this too needs ascending values. A 31 tried in April becomes 1 May through
// rolloverDate.
std::optional<QDate> nextRepeatDateForMonth(const QDate& base, const QDate& today, const QStringList& values)
{
    if (values.isEmpty())
        return std::nullopt;
    for (const QString& value : values) {
        qint64 day = repeatValueAsInt(value);
        if (day == kRepeatMonthEnd)
            day = base.daysInMonth();
        const QDate candidate = rolloverDate(base.year(), base.month(), day);
        if (!candidate.isValid())
            continue;
        // A future start that is one of the chosen days runs on that day;
        // today has already had its run.
        if (candidate > base || (candidate == base && base != today))
            return candidate;
    }
    const qint64 first = repeatValueAsInt(values.first());
    // Day 0 of the month after next is the last day of next month: from today, 31 January, month 3
    // with day 0 gives 28 or 29 February.
    if (first == kRepeatMonthEnd)
        return rolloverDate(base.year(), base.month() + 2, 0);
    // In December this asks for month 13, which rolloverDate turns into January of the next year.
    return rolloverDate(base.year(), base.month() + 1, first);
}

// Works out the next date for each month-day pair and keeps the earliest, so the order of the
// values does not matter. If base is today, 15 March 2024, then 3-15 moves to 2025 while 12-1
// stays in 2024 and is the answer. An empty list leaves no date.
std::optional<QDate> nextRepeatDateForYear(const QDate& base, const QDate& today, const QStringList& values)
{
    std::optional<QDate> best;
    for (const QString& value : values) {
        const QStringList parts = value.split(QLatin1Char('-'));
        const qint64 month = repeatValueAsInt(parts.value(0));
        const qint64 day = repeatValueAsInt(parts.value(1));
        const bool sameDay = month == base.month() && day == base.day();
        // A pair that falls on base counts as passed only when base is today; on a future start
        // that day is itself the next run.
        const bool passed =
            month < base.month() || (month == base.month() && day < base.day()) || (sameDay && base == today);
        const QDate candidate = rolloverDate(base.year() + (passed ? 1 : 0), month, day);
        if (!candidate.isValid())
            continue;
        if (!best || candidate < *best)
            best = candidate;
    }
    return best;
}

std::optional<QDate> nextRepeatDateForStep(const QDate& start, const QStringList& values)
{
    if (values.isEmpty())
        return std::nullopt;
    // Raised to at least 1, because a 0 would divide by zero below and a negative step would run
    // backwards.
    const qint64 step = std::max<qint64>(1, repeatValueAsInt(values.first()));
    const QDateTime now = Clock::instance().now();
    // Whole steps already covered are skipped and one more is added. With a start on 1 May, a step
    // of 7 and today 10 May, 9 days hold 1 run, so the answer is 14 days after the start, 15 May.
    // On 8 May, itself a run day, the answer is 15 May as well.
    if (start.startOfDay() < now) {
        const qint64 days = start.daysTo(now.date());
        const qint64 runs = days / step;
        // runs * step never exceeds days, so this cannot overflow.
        return start.addDays(runs * step + step);
    }
    return start.addDays(step);
}

} // namespace

QDate rolloverDate(qint64 year, qint64 month, qint64 day)
{
    // Floor division keeps month 0 as December of the year before.
    qint64 monthIndex = month - 1;
    // C++ division rounds towards zero, so a negative remainder needs one year less. Month 0 has
    // index -1, which gives a shift of -1 and index 11, December of the year before. Month 14 has
    // index 13, which gives a shift of 1 and index 1, February of the next year.
    qint64 yearShift = monthIndex / 12;
    if (monthIndex % 12 < 0)
        --yearShift;
    monthIndex -= yearShift * 12;
    const qint64 y = year + yearShift;
    // Checked before the cast, so the year is known to fit into an int.
    if (y < -9999 || y > 999999)
        return {};
    const QDate first(int(y), int(monthIndex + 1), 1);
    // Qt's calendar has no year 0, which passes the range test above and is caught here.
    if (!first.isValid())
        return {};
    // Counting from the first of the month makes the days roll over by themselves: day 0 steps
    // back one day, and day 31 in April lands on 1 May.
    return first.addDays(day - 1);
}

QString getRepeatDescription(const RepeatConfig& config)
{
    const QStringList& values = config.value;
    if (config.type == kRepeatStep) {
        if (values.isEmpty())
            return S::repeattask_repeat_bystep();
        // A step rule uses only its first value, the number of days between runs.
        return S::repeattask_repeat_bystep_prefix() + QLatin1Char(' ') + values.first() + QLatin1Char(' ') +
               S::repeattask_repeat_bystep_suffix();
    }
    QString word;
    if (config.type == kRepeatDay)
        word = S::repeattask_repeat_day();
    else if (config.type == kRepeatWeek)
        word = S::repeattask_repeat_week();
    else if (config.type == kRepeatMonth)
        word = S::repeattask_repeat_month();
    else if (config.type == kRepeatYear)
        word = S::repeattask_repeat_year();
    if (values.isEmpty())
        return word;

    QStringList parts;
    const QStringList weeks = getWeeks();
    for (const QString& value : values) {
        if (config.type == kRepeatMonth) {
            const qint64 day = repeatValueAsInt(value);
            parts.append(day == kRepeatMonthEnd ? S::last_date_of_month() : QString::number(day));
        } else if (config.type == kRepeatWeek) {
            const qint64 day = repeatValueAsInt(value);
            // 5 reads entry 4, the Friday; a number outside the week is shown as it was stored.
            parts.append(day >= 1 && day <= weeks.size() ? weeks.at(int(day - 1)) : value);
        } else {
            parts.append(value);
        }
    }
    return word + S::common_money_space() + QLatin1Char('(') + parts.join(S::common_comma()) + QLatin1Char(')');
}

QString getRepeatEnd(const std::optional<RepeatEnd>& end)
{
    if (!end)
        return S::repeattask_end_never();
    // A positive count wins over a date; a count of 0 or less is treated as not set.
    if (end->count > 0) {
        return repeatPiecesJoined(
            {S::repeattask_end_by_count_prefix(), QString::number(end->count), S::repeattask_end_by_count_suffix()});
    }
    // Reading the date below relies on byDate() being true only when a date is present.
    if (end->byDate())
        return repeatPiecesJoined({S::repeattask_end_by_date_prefix(), *end->date, S::repeattask_end_by_date_suffix()});
    return S::not_support();
}

std::optional<QDateTime> getNextRepeatTime(const RepeatConfig& config, const QString& start)
{
    const std::optional<QDate> startDate = readRepeatStart(start);
    if (!startDate)
        return std::nullopt;
    const QDate today = Clock::instance().now().date();
    // The later of today and the start, so a future start is not given a run before it begins. The
    // step kind is passed the start instead, because its runs are counted from there.
    const QDate base = today < *startDate ? *startDate : today;

    std::optional<QDate> next;
    if (config.type == kRepeatDay)
        next = base.addDays(1);
    else if (config.type == kRepeatWeek)
        next = nextRepeatDateForWeek(base, config.value);
    else if (config.type == kRepeatMonth)
        next = nextRepeatDateForMonth(base, today, config.value);
    else if (config.type == kRepeatYear)
        next = nextRepeatDateForYear(base, today, config.value);
    else if (config.type == kRepeatStep)
        next = nextRepeatDateForStep(*startDate, config.value);
    if (!next)
        return std::nullopt;
    return repeatMidnight(*next);
}

} // namespace zv
