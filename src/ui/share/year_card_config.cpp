/*
 * Reduces a year's statistics, bills and instalment plans to the figures on the card, then turns
 * these into display items. The figures are made first, the plans may then raise the largest
 * expense, and the items are built last from the finished fields. The balance of the two totals
 * picks the verdict that closes the list.
 */
#include "ui/share/year_card_config.h"

#include "core/date_utils.h"
#include "core/decimal.h"
#include "core/format_money.h"
#include "i18n/counted_text.h"
#include "i18n/s.h"
#include "model/stat/bill_stat_item.h"
#include "model/user.h"

#include <cmath>

namespace zv {

namespace {

// A balance has to leave the band around zero set by this margin before the verdict turns rich or
// poor.
constexpr double kVerdictMargin = 10000;
constexpr double kCompactAbove = 1000000;

} // namespace

YearCardConfig YearCardConfig::fromTimeRangeStat(int year, const TimeRangeStatistics& statistics, User user)
{
    YearCardConfig config(year);
    config.totalSpend = statistics.getTotalSpend();
    config.totalIncome = statistics.getTotalIncome();
    // Statistics without a bill list still give a config, but its bill count, day count and
    // expense extremes all stay 0.
    config.billCount = statistics.bills ? int(statistics.bills->size()) : 0;
    // Largest and smallest are read from the two ends, so this relies on the list's order. With a
    // single category both ends are the same one.
    if (statistics.spendCateStats && !statistics.spendCateStats->isEmpty()) {
        config.maxCategory = statistics.spendCateStats->first().category;
        config.minCategory = statistics.spendCateStats->last().category;
    }
    config.usedDayCount = user.dayCount();
    config.regTime = user.time.value_or(0);

    double maxSpend = 0;
    // No expense yet: a starting sentinel would leak onto the card for a
    // year without spending.
    std::optional<double> minSpend;
    // A set, so that several bills on one date count as one day: three bills on two dates give 2.
    QSet<QString> days;
    if (statistics.bills) {
        for (const Bill& bill : *statistics.bills) {
            if (bill.isAllSpend()) {
                const double expense = BillStatItem::fromBill2(bill, false).stat.totalSpend();
                // An expense of 0 or less takes no part; otherwise it could become the smallest
                // expense.
                if (expense > 0) {
                    maxSpend = std::max(maxSpend, expense);
                    minSpend = minSpend ? std::min(*minSpend, expense) : expense;
                }
            }
            // Outside the spending test on purpose: a day with nothing but income is still a
            // recorded day.
            days.insert(time2Date(bill.time));
        }
    }
    config.maxSpend = maxSpend;
    config.minSpend = minSpend.value_or(0);
    config.recordDayCount = int(days.size());
    return config;
}

// Call this after the bill figures are in place, since it compares with the largest expense found
// there and can only raise it. With 500 from the bills, a plan of 1000 plus a fee of 20 makes it
// 1020, while a plan of 300 changes nothing. The smallest expense is not touched.
void YearCardConfig::applyInstallments(const QList<Installment>& plans, const QSet<qint64>& bookIds)
{
    std::optional<double> largest;
    for (const Installment& plan : plans) {
        if (!plan.data || !plan.data->category)
            continue;
        // A category without a ledger id cannot be matched to the card's ledgers, so its plan is
        // passed over too.
        const std::optional<qint64> bookId = plan.data->category->bookId;
        if (!bookId || !bookIds.contains(*bookId))
            continue;
        const double sum = Decimal::add(plan.totalMoney, plan.totalFee);
        if (!largest || sum > *largest)
            largest = sum;
    }
    if (largest && *largest > maxSpend)
        maxSpend = *largest;
}

// The largest expense, the smallest expense and the verdict are always present; the other items
// depend on the data. A full card has nine items, or seven with the totals hidden.
QList<CardDataItem> YearCardConfig::getItems() const
{
    QList<CardDataItem> items;
    // The fields start at -1, meaning not set, so a total of 0 is still shown.
    if (totalSpend >= 0 && dataMode == kShowTotals)
        items.append({QStringLiteral("assets/share/year_card_spend.png"), beautyValue(totalSpend),
                      S::total_spend(), true});
    if (totalIncome >= 0 && dataMode == kShowTotals)
        items.append({QStringLiteral("assets/share/year_card_income.png"), beautyValue(totalIncome),
                      S::total_income(), true});
    // A category without a name keeps its item, with an empty value.
    if (maxCategory)
        items.append({QStringLiteral("assets/share/year_card_max_category3.png"),
                      maxCategory->name.value_or(QString()), S::share_card_max_category()});
    if (minCategory)
        items.append({QStringLiteral("assets/share/year_card_min_category2.png"),
                      minCategory->name.value_or(QString()), S::share_card_min_category()});
    items.append({QStringLiteral("assets/share/year_card_max_spend.png"), beautyValue(maxSpend),
                  S::share_card_max_spend(), true});
    items.append({QStringLiteral("assets/share/year_card_min_spend.png"), beautyValue(minSpend),
                  S::share_card_min_spend(), true});
    if (billCount > 0)
        items.append({QStringLiteral("assets/share/year_card_count.png"),
                      countedText(billCount, S::search_page_count_suffix_one(), S::search_page_count_suffix()),
                      S::share_card_bill_count()});
    if (recordDayCount > 0)
        items.append({QStringLiteral("assets/share/year_card_record2.png"),
                      countedText(recordDayCount, S::common_money_space() + S::register_day_suffix_1(),
                                  S::common_money_space() + S::register_day_suffix()),
                      S::share_card_record_daycount()});
    const Verdict verdict = getType();
    items.append({verdict.icon, verdict.name, verdict.hint});
    return items;
}

YearCardConfig::Verdict YearCardConfig::getType() const
{
    // Income 50000 and spending 38000 leave 12000, above the margin, so the verdict is rich.
    const double balance = Decimal::sub(totalIncome, totalSpend);
    if (balance > kVerdictMargin)
        return {QStringLiteral("assets/share/year_card_type_rich.png"), S::share_card_type_rich(),
                S::share_card_type_rich_hint()};
    // The lower bound is inclusive and the upper one is not: -10000 is already poor, while 10000
    // still falls through to the zero verdict.
    if (balance <= -kVerdictMargin)
        return {QStringLiteral("assets/share/year_card_type_poor.png"), S::share_card_type_poor(),
                S::share_card_type_poor_hint()};
    return {QStringLiteral("assets/share/year_card_type_zero.png"), S::share_card_type_zero(),
            S::share_card_type_zero_hint()};
}

QString YearCardConfig::beautyValue(double amount)
{
    // The size is compared without its sign, so a large negative amount is shortened too. Exactly
    // 1,000,000 keeps the full money text.
    if (std::abs(amount) > kCompactAbove)
        return formatChartValue(amount, 1, false);
    return formatMoney(amount);
}

} // namespace zv
