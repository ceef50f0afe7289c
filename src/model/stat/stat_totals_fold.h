#pragma once

#include "model/bill.h"
#include "model/stat/local_day_cache.h"
#include "model/stat/stat_day_row.h"
#include "model/stat/stat_totals_row.h"

#include <QList>
#include <QString>

#include <map>
#include <optional>
#include <tuple>

namespace zv {

/// Folds bills, each with the sub-bills the statistics read with it, into
/// kept totals: a row per local month, member, category and type, a row per
/// local day and member, and the sub-bills whose change changes a bill's
/// figures. Each bill is classified as the statistics engine classifies it
/// (BillStatItem in the given base currency).
class StatTotalsFold final
{
public:
    /// A sub-bill (refund or reimbursement record) named by a bill, with
    /// that bill's book and time.
    struct Dependency
    {
        qint64 subId = 0;
        qint64 bookId = 0;
        qint64 time = 0;
    };

    explicit StatTotalsFold(std::optional<QString> currency) : m_currency(std::move(currency)) {}

    void add(const Bill& bill);

    QList<StatTotalsRow> monthRows() const;
    QList<StatDayRow> dayRows() const;
    const QList<Dependency>& dependencies() const { return m_dependencies; }

private:
    using MonthKey = std::tuple<qint64, int, QString, qint64, int>;
    using DayKey = std::tuple<qint64, int, QString>;

    std::optional<QString> m_currency;
    LocalDayCache m_days;
    std::map<MonthKey, StatTotalsRow> m_months;
    std::map<DayKey, StatDayRow> m_daysOf;
    QList<Dependency> m_dependencies;
};

} // namespace zv
