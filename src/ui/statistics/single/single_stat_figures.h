#pragma once

#include "model/billlist/abs_range_bill_list.h"
#include "model/filter/date_filter.h"
#include "ui/statistics/single/single_stat_item.h"

#include <QList>
#include <QString>

namespace zv {

/// The figures of a single-item page's header, worked out from the loaded
/// list's totals: each only when above 0; the two averages on category
/// pages only (over the counted bills, and per day of a month or per month
/// otherwise); the two flag figures tappable.
class SingleStatFigures final
{
public:
    enum class Tap
    {
        None,
        NotCount,  // the bills kept out of income and spending
        NotBudget, // the bills kept out of budgets
    };

    struct Figure
    {
        QString label;
        QString value;
        Tap tap = Tap::None;
    };

    struct Averages
    {
        double perBill = 0;
        double perPeriod = 0;
        /// Days of the month for a day-grouped list, else months.
        bool perDay = false;
    };

    SingleStatFigures() = delete;

    /// The averages of a category page's list.
    static Averages averagesOf(const Category& category, const DateFilter& date,
                               const AbsRangeBillList& list);
    static QList<Figure> build(const SingleStatItem& item, const DateFilter& date,
                               const AbsRangeBillList& list);
};

} // namespace zv
