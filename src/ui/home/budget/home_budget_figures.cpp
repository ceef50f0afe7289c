/*
 * Computes the numbers and texts of the budget cards from a budget set, without touching any
 * widget. The phone and desktop paths both take the use of the total from usedOfTotal, then derive
 * a daily average by different rules: the phone divides what is left now over the book's period,
 * the desktop divides what was left when today began over the calendar month. Ratios are computed
 * only for a limit above zero, so nothing divides by zero.
 */
#include "ui/home/budget/home_budget_figures.h"

#include "core/decimal.h"
#include "core/format_money.h"
#include "i18n/s.h"
#include "model/billlist/bill_group_day.h"
#include "model/billlist/home_page_data_list.h"
#include "model/budget/budget_set_v2.h"
#include "model/filter/date_filter.h"

#include <QDateTime>

#include <cmath>

namespace zv {

QString PhoneBudgetFigures::accessibleText() const
{
    return S::budget_total() + QLatin1Char(' ') + leftTextPlain + QStringLiteral("  ") + rightText;
}

QString BudgetRingFigures::amountText() const
{
    MoneyFormatOptions options;
    options.keepInt = remaining != 0;
    return formatMoney(std::abs(remaining), options);
}

double HomeBudgetFigures::usedOfTotal(const UserBudget& total)
{
    // With a total of 1000 and category limits adding up to 600, the overall use counts. With
    // category limits of 1000 as well, the comparison fails and only the categories' use counts.
    return total.money > total.totalCateLimit ? total.used : total.totalCateUsed;
}

PhoneBudgetFigures HomeBudgetFigures::phone(const BudgetSetV2& set, const DateFilter& homeMonth,
                                            const std::optional<BookConfig>& config, qint64 nowSec)
{
    PhoneBudgetFigures out;
    const auto total = set.getFullBudget();
    if (!total) {
        out.leftText = out.leftTextPlain = out.rightText = S::budget_not_set();
        return out;
    }
    const double limit = total->money;
    const double used = usedOfTotal(*total);
    const double remaining = Decimal::sub(limit, used);
    out.overBudget = remaining < 0;
    // Limit 200 and used 50 give 150 / 200 = 0.75, the share left. Used 300 gives 300 / 200 = 1.5,
    // the share used, and a value over 1 is what full() tests.
    if (limit > 0)
        out.ratio = out.overBudget ? used / limit : remaining / limit;
    out.leftTextPlain = (out.overBudget ? S::budget_money_overflow() : S::budget_money_left()) +
                        QLatin1Char(':') + formatMoney(std::abs(remaining));
    out.rightText = S::budget_total_prefix() + QLatin1Char(':') + formatMoney(limit);
    out.leftText = out.leftTextPlain;
    if (limit > 0 && homeMonth.isMonthFilter()) {
        const auto range = BookConfig::getTimeRangeInSec(homeMonth.year, homeMonth.month, config);
        if (nowSec >= range[0] && nowSec <= range[1]) {
            // The running day counts as a whole one: with 200000 seconds to the end of the period,
            // 200000 / 86400 is 2, plus 1 makes 3 days. The result is at least 1, so the division
            // below is sound.
            const qint64 days = (range[1] - nowSec) / 86400 + 1;
            out.dailyAverage = out.overBudget ? 0.0 : std::abs(Decimal::div(remaining, double(days)));
            out.leftText += QStringLiteral(" | ") + S::budget_left_average() + QLatin1Char(':') +
                            formatMoney(*out.dailyAverage);
        }
    }
    return out;
}

DesktopBudgetFigures HomeBudgetFigures::desktop(const BudgetSetV2& set, const DateFilter& homeMonth,
                                                const HomePageDataList* data, const QDate& today)
{
    DesktopBudgetFigures out;
    if (const auto total = set.getFullBudget()) {
        out.hasBudget = true;
        out.limit = total->money;
        if (out.limit > 0)
            out.used = usedOfTotal(*total);
    }
    out.currentMonth = homeMonth.year == today.year() && homeMonth.month == today.month();
    // For another month todaySpend and dailyAverage stay 0; the limit and the use are already
    // filled in.
    if (!out.currentMonth)
        return out;
    if (data && data->list) {
        for (const BillListRow& row : data->list->rows) {
            // Rows may hold other kinds of group; the cast gives null for those and they are
            // passed over.
            const auto* day = dynamic_cast<const BillGroupDay*>(row.group.get());
            if (day && QDateTime::fromSecsSinceEpoch(day->time).date() == today) {
                out.todaySpend = day->getTotalSpend();
                break;
            }
        }
    }
    // Today is included: on the 21st of a 30-day month this is 30 - 21 + 1 = 10.
    const int days = today.daysInMonth() - today.day() + 1;
    // The month's use already holds today's spending, which the ring takes
    // off the average again: the average is what was left when today began.
    const double usedBeforeToday = Decimal::sub(out.used, out.todaySpend);
    // Limit 1000, used 450, of which 50 today: 1000 - 400 = 600 over 10 days gives 60, and the
    // today ring then shows 60 - 50 = 10 left. If the limit was already used up before today, the
    // average stays 0.
    if (days > 0 && out.limit > usedBeforeToday)
        out.dailyAverage = Decimal::div(Decimal::sub(out.limit, usedBeforeToday), double(days));
    return out;
}

BudgetRingFigures HomeBudgetFigures::ring(double used, double limit)
{
    BudgetRingFigures out;
    out.remaining = Decimal::sub(limit, used);
    out.overBudget = out.remaining < 0;
    if (limit > 0)
        out.ratio = out.overBudget ? used / limit : out.remaining / limit;
    return out;
}

} // namespace zv
