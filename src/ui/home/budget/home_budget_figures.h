#pragma once

#include "model/book_config.h"

#include <QDate>
#include <QString>

#include <optional>

namespace zv {

class BudgetSetV2;
class DateFilter;
class HomePageDataList;
class UserBudget;

/// What the phone budget card shows.
struct PhoneBudgetFigures
{
    /// "Left:…" or "Exceeded:…", with the daily average appended when shown.
    QString leftText;
    /// The left text without the daily average.
    QString leftTextPlain;
    QString rightText;
    /// Remaining share of the limit, or used share when over budget.
    double ratio = 0;
    bool overBudget = false;
    /// Shown only inside the period of the home month.
    std::optional<double> dailyAverage;

    /// The bar is full (in the spending colour) past the limit.
    bool full() const { return ratio > 1; }
    double progress() const { return full() ? 1.0 : ratio; }
    /// "Total Budget" + " " + plain left text + two blanks + right text.
    QString accessibleText() const;
};

/// What the desktop budget card shows.
struct DesktopBudgetFigures
{
    /// The period has a total budget; without one nothing is over budget.
    bool hasBudget = false;
    double limit = 0;
    double used = 0;
    /// The home month is today's calendar month.
    bool currentMonth = false;
    /// Today's spending in the desktop month list.
    double todaySpend = 0;
    /// What may be spent each remaining day of the month, today included.
    double dailyAverage = 0;
};

/// What a budget ring shows: the remainder against the limit.
struct BudgetRingFigures
{
    double remaining = 0;
    bool overBudget = false;
    /// Filled share of the ring, over 1 when past the limit.
    double ratio = 0;
    bool full() const { return ratio > 1; }
    /// |remaining|, whole amounts without decimals.
    QString amountText() const;
};

/// The figures of the home budget cards, apart from their drawing.
class HomeBudgetFigures final
{
public:
    HomeBudgetFigures() = delete;

    /// The total budget's use: the whole book's budget-counted spending when
    /// its limit is above the category limits, else only the spending in the
    /// budgeted categories (they cover the whole limit).
    static double usedOfTotal(const UserBudget& total);

    static PhoneBudgetFigures phone(const BudgetSetV2& set, const DateFilter& homeMonth,
                                    const std::optional<BookConfig>& config, qint64 nowSec);
    /// `today` is the calendar day; `data` the desktop month list (may be null).
    static DesktopBudgetFigures desktop(const BudgetSetV2& set, const DateFilter& homeMonth,
                                        const HomePageDataList* data, const QDate& today);
    static BudgetRingFigures ring(double used, double limit);
};

} // namespace zv
