#pragma once

#include "model/bill.h"
#include "model/billlist/range_bill_list_day.h"

#include <QDateTime>
#include <QList>
#include <QString>

namespace zv {

/// One bar of the weekly card: the day's position in the range (from 0), the
/// kind of value ("spend", "income" or "balance"), the value and the weekday
/// of the date (1 Monday to 7 Sunday).
struct WeeklyChartPoint
{
    int index = 0;
    QString type;
    double value = 0;
    int day = 1;

    friend bool operator==(const WeeklyChartPoint&, const WeeklyChartPoint&) = default;
};

/// What the weekly card shows for one code: the bills of its range grouped
/// by day and the chart points built from them.
///
/// The phone month list keeps the loaded data current through `add`,
/// `update` and `remove`; a true answer makes it ask the card to reload.
class WeeklyEntryData final
{
public:
    /// The kinds of values of a card code.
    enum class ValueKind
    {
        None,
        Spend,
        Income,
        Balance,
    };

    /// The bills of [start, end] of the book in time order.
    WeeklyEntryData(int code, const QDateTime& start, const QDateTime& end, const QList<Bill>& bills);
    Q_DISABLE_COPY_MOVE(WeeklyEntryData)

    int code() const { return m_code; }
    QDateTime start() const { return m_start; }
    QDateTime end() const { return m_end; }
    const RangeBillListDay& list() const { return m_list; }
    const QList<WeeklyChartPoint>& chartData() const { return m_chart; }

    /// Appends a bill of the current book within the range; the chart stays
    /// as it was (the caller reloads).
    bool add(const Bill& bill);
    /// Replaces the listed bill with the same id when the bill is of the
    /// current book, and rebuilds the chart.
    bool update(const Bill& bill);
    /// Removes the listed bill with the same id, whatever its book.
    bool remove(const Bill& bill);

    static ValueKind valueKind(int code);
    /// "spend", "income", "balance" or empty.
    static QString valueType(int code);
    /// The code's total of a list: spending, income, their balance, or 0.
    static double totalOf(int code, const StatSet& stat);
    /// One point per calendar day from start to end (stepping whole days,
    /// so a day with a clock change counts once); none for a code outside
    /// the table.
    static QList<WeeklyChartPoint> chartPoints(int code, const QDateTime& start, const QDateTime& end,
                                               const AbsRangeBillList& list);

private:
    int m_code;
    QDateTime m_start;
    QDateTime m_end;
    RangeBillListDay m_list{false};
    QList<WeeklyChartPoint> m_chart;
};

} // namespace zv
