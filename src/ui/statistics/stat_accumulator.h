#pragma once

#include "db/db_result.h"
#include "model/bill.h"
#include "model/stat/category_stat.h"
#include "model/stat/member_stat.h"
#include "model/stat/stat_day_row.h"
#include "model/stat/stat_order_key.h"
#include "model/stat/stat_totals_row.h"
#include "model/stat/time_range_statistics.h"

#include <QHash>
#include <QList>
#include <QString>

#include <map>
#include <memory>
#include <optional>
#include <utility>

namespace zv {

class BookFilter;
class DateFilter;

/// The statistics of a period made of bills and of kept totals
/// (StatTotalsRow, StatDayRow) in any order and mix: the total, the day,
/// month or year series, the members and the categories.
///
/// The result is the one a walk over all the period's bills, newest first,
/// gives: entries are listed in the order their newest bill comes in the
/// bill order, a member is named after its oldest bill, and a parent
/// category no bill carried is read (or, when it is missing, shown under
/// its id with the type of its newest sub-category bill). `finish` reads
/// the categories the totals name with one statement.
class StatAccumulator final
{
public:
    enum class Series
    {
        None,
        Days,
        Months,
        Years,
    };

    /// The period, its range under the books' shared configuration and its
    /// series kind; the base currency and the signed-in user are read here.
    StatAccumulator(const DateFilter& date, const BookFilter& books);
    Q_DISABLE_COPY_MOVE(StatAccumulator)

    /// The series a date filter gives: days for a month, months for a year,
    /// years for all time, none for a range with one end, and for a range
    /// of d calendar days days up to 365, else years.
    static Series seriesOf(const DateFilter& date);

    Series series() const { return m_series; }

    /// Adds one bill (completed with its sub-bills and category).
    void add(const Bill& bill);
    /// Adds the bills and keeps them for the result's bill list.
    void add(QList<Bill>&& bills);
    /// Adds the kept totals of a month; its day rows give the day series.
    void addRow(const StatTotalsRow& row);
    /// Adds a kept day to the day series (only a day series reads them).
    void addDay(const StatDayRow& row);
    /// Adds what another accumulator of the same period and books gathered
    /// (one that read another book's rows beside this one).
    void merge(const StatAccumulator& other);

    /// The statistics; fails when the categories cannot be read. The
    /// accumulator is spent afterwards.
    DbResult<TimeRangeStatistics> finish();

private:
    struct Member
    {
        StatSet stat;
        StatOrderKey newest;
        StatOrderKey oldest;
        QString oldestName;
    };
    struct Booking
    {
        double amount = 0;
        int count = 0;
        StatOrderKey newest;
    };
    struct Period
    {
        StatSet stat;
        qint64 newestTime = 0;
    };

    Period& periodOf(qint64 time);
    Period& periodAt(qint64 start);
    void addMember(const QString& userId, const StatSet& stat, const StatOrderKey& newest,
                   const StatOrderKey& oldest, const QString& oldestName, bool merge);
    void book(qint64 cateId, int type, double amount, int count, const StatOrderKey& newest);
    DbResult<void> readCategories(QList<qint64> ids);
    QList<CategoryStat> categoryLists(bool income) const;
    void closeSeries(TimeRangeStatistics& out) const;
    void appendAverage(QList<std::shared_ptr<TimeGroupStat>>& list, std::shared_ptr<TimeGroupStat> average,
                       int n) const;

    Series m_series = Series::None;
    qint64 m_start = 0;
    qint64 m_end = 0;
    std::optional<QString> m_currency;
    QString m_userId;
    QString m_userName;

    StatSet m_total;
    std::optional<QList<Bill>> m_bills;
    /// Periods by the first second of their day, month or year.
    std::map<qint64, Period> m_periods;
    /// The bounds of the period of the last bill, so that a bill in them
    /// needs no time-zone conversion.
    qint64 m_spanFrom = 0;
    qint64 m_spanTo = -1;
    Period* m_spanPeriod = nullptr;
    /// The period of the last kept row, by its month (a month series) or
    /// year (a year series).
    Period* m_rowPeriod = nullptr;
    int m_rowPeriodKey = 0;
    QHash<QString, Member> m_members;
    Member* m_lastMember = nullptr;
    QString m_lastMemberId;
    /// What bills and totals book, by category id and bill type.
    QHash<std::pair<qint64, int>, Booking> m_bookings;
    /// Categories by id: those bills carried, then those read by finish().
    QHash<qint64, std::shared_ptr<const Category>> m_categories;
};

} // namespace zv
