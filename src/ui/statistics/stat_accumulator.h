#pragma once

#include "db/db_result.h"
#include "model/bill.h"
#include "model/stat/category_stat.h"
#include "model/stat/day_stat.h"
#include "model/stat/member_stat.h"
#include "model/stat/month_stat.h"
#include "model/stat/time_range_statistics.h"
#include "model/stat/year_stat.h"

#include <QHash>
#include <QList>
#include <QString>

#include <memory>
#include <optional>

namespace zv {

class BookFilter;
class DateFilter;

/// The one pass of a statistics run over newest-first bills: the total, the
/// day, month or year series, the members and the categories. Bills may be
/// handed over in several parts (the months of a long run, newest first);
/// the result is the same as for one list. `finish` reads the parent
/// categories no bill carried with one statement and closes the series.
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
    // It keeps a pointer into its own member table.
    Q_DISABLE_COPY_MOVE(StatAccumulator)

    /// The series a date filter gives: days for a month, months for a year,
    /// years for all time, none for a range with one end, and for a range
    /// of d calendar days days up to 365, else years.
    static Series seriesOf(const DateFilter& date);

    Series series() const { return m_series; }

    /// Room for the bills a run will add, when it knows their number.
    void reserveBills(qsizetype count);
    /// Walks the bills in their order and keeps them for the result.
    void add(QList<Bill>&& bills);
    /// The list the bills are kept in, for a reading that appends to it in
    /// place; addAppended(from) then walks the bills from that position.
    QList<Bill>& keptBills() { return m_bills; }
    void addAppended(qsizetype from);

    /// The statistics; fails when the parent categories cannot be read.
    /// The accumulator is spent afterwards.
    DbResult<TimeRangeStatistics> finish();

private:
    /// The top-level and sub-category entries of spending or of income.
    struct Side
    {
        QHash<qint64, CategoryStat> top;
        QList<qint64> topOrder;
        QHash<qint64, QHash<qint64, CategoryStat>> subs;
        QHash<qint64, QList<qint64>> subOrder;
        /// Parent entries whose category no bill carried: parent id -> the
        /// type of the bill that made the entry.
        QHash<qint64, int> pendingParents;
    };

    /// A running day, month or year with the bounds of its local period.
    template <typename T> struct Running
    {
        std::shared_ptr<T> entry;
        qint64 from = 0;
        qint64 to = -1;

        bool holds(qint64 time) const { return entry && time >= from && time <= to; }
    };

    void walk(const Bill& bill);
    void openPeriod(qint64 time);
    void addMember(const Bill& bill, const StatSet& item);
    void bookCategory(const Bill& bill, double amount);
    CategoryStat& bookSingle(QHash<qint64, CategoryStat>& map, QList<qint64>& order, qint64 id,
                             const Bill& bill, double amount, bool pendingTopLevel);
    static void addAmount(CategoryStat& entry, const Bill& bill, double amount);
    DbResult<void> resolveParents();
    static QList<CategoryStat> output(Side& side);
    void closeSeries(TimeRangeStatistics& out);
    void appendAverage(QList<std::shared_ptr<TimeGroupStat>>& list, std::shared_ptr<TimeGroupStat> average,
                       int n) const;

    Series m_series = Series::None;
    qint64 m_start = 0;
    qint64 m_end = 0;
    std::optional<QString> m_currency;
    QString m_userId;
    QString m_userName;

    StatSet m_total;
    QList<Bill> m_bills;
    Running<DayStat> m_day;
    Running<MonthStat> m_month;
    Running<YearStat> m_year;
    QList<std::shared_ptr<TimeGroupStat>> m_periods;
    QHash<QString, MemberStat> m_members;
    /// The entry of the last bill's member (see addMember).
    MemberStat* m_lastMember = nullptr;
    const QString m_noName;
    const QString m_none = QStringLiteral("None");
    QList<QString> m_memberOrder;
    Side m_spend;
    Side m_income;
};

} // namespace zv
