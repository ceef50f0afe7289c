/*
 * Turns the totals of a loaded bill list into the labelled figures of a statistics header. build
 * goes through the list's StatSet in display order and appends a figure for each amount above
 * zero, asking averagesOf for two more when the item is a category. Nothing is kept between calls,
 * so the figures have to be built again whenever the list changes.
 */
#include "ui/statistics/single/single_stat_figures.h"

#include "core/format_money.h"
#include "i18n/s.h"
#include "model/billlist/range_bill_list_day.h"
#include "net/currency_helper.h"

namespace zv {

SingleStatFigures::Averages SingleStatFigures::averagesOf(const Category& category, const DateFilter& date,
                                                          const AbsRangeBillList& list)
{
    const StatSet& s = list.stat;
    const int count = s.spendCount + s.incomeCount;
    // Every type other than kTypeSpend takes the income total. With 300 spent over 4 bills in a
    // 30-day month, perBill is 75 and perPeriod is 10.
    const double kindTotal = category.type != Category::kTypeSpend ? s.totalIncome() : s.totalSpend();
    Averages a;
    a.perBill = count == 0 ? 0 : kindTotal / count;
    // The list's class decides the unit, so date has to be the period this list was grouped for;
    // otherwise the divisor belongs to another period.
    a.perDay = dynamic_cast<const RangeBillListDay*>(&list) != nullptr;
    const int divisor = a.perDay ? date.getDayCountOfMonthFilter() : date.getMonthCountOfYearFilter();
    a.perPeriod = divisor == 0 ? 0 : kindTotal / divisor;
    return a;
}

QList<SingleStatFigures::Figure> SingleStatFigures::build(const SingleStatItem& item, const DateFilter& date,
                                                          const AbsRangeBillList& list)
{
    const StatSet& s = list.stat;
    MoneyFormatOptions base;
    base.currencySign = CurrencyHelper::getBaseCurrencySign();
    MoneyFormatOptions common;
    common.currencySign = CurrencyHelper::getCommonCurrencySign();
    QList<Figure> figures;
    // Zero and negative values are dropped here, which also hides an average whose divisor was 0.
    // Without options the amount carries the base currency sign.
    const auto money = [&](const QString& label, double value, Tap tap = Tap::None,
                           const MoneyFormatOptions* options = nullptr) {
        if (value > 0)
            figures.append({label, formatMoney(value, options ? *options : base), tap});
    };
    const int count = s.spendCount + s.incomeCount;
    money(S::total_spend(), s.totalSpend());
    money(S::total_income(), s.totalIncome());
    if (count > 0)
        figures.append({S::total_count(), QString::number(count), Tap::None});
    if (item.isCategory()) {
        const Averages a = averagesOf(item.category, date, list);
        money(S::average_per_count(), a.perBill);
        money(a.perDay ? S::average_per_day() : S::average_per_month(), a.perPeriod);
    }
    money(S::baoxiao(), s.totalBaoXiao);
    money(S::baoxiao_income(), s.baoxiaoIncome);
    money(S::refund_title(), s.refund);
    money(S::tranfser(), s.transfer);
    money(S::credit_huankuan(), s.creditHuanKuan);
    money(S::fee(), s.transferFee, Tap::None, &common);
    money(S::coupon_short(), s.coupon, Tap::None, &common);
    money(S::refund_income_title(), s.refundIncome);
    money(S::bill_flag_not_count_short(), s.totalFlagCount(), Tap::NotCount);
    money(S::bill_flag_not_budget_short(), s.totalFlagBudget(), Tap::NotBudget);
    if (s.imageCount > 0)
        figures.append({S::image(), QString::number(s.imageCount) + S::bill_image_count_suffix(), Tap::None});
    return figures;
}

} // namespace zv
