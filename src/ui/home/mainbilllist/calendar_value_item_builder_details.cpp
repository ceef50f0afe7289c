/*
 * Turns a day's totals into the text and colour of its calendar cell's lines, spending first. Each
 * call builds the list anew from the group, the selected flag and the current theme, so a theme
 * change shows at the next call.
 */
#include "ui/home/mainbilllist/calendar_value_item_builder_details.h"

#include "core/format_money.h"
#include "model/bill.h"
#include "model/billlist/bill_group_day.h"
#include "ui/kit/page_helpers.h"
#include "ui/theme/font_configs.h"
#include "ui/theme/theme_helper.h"

namespace zv {

namespace {

// Adds no sign: lines() puts it in front and calls this only with totals above 0.
QString amount(double value)
{
    MoneyFormatOptions options;
    options.keepInt = true;
    return formatMoney(value, options);
}

} // namespace

QFont CalendarValueItemBuilderDetails::font()
{
    return FontConfigs::font(kPointSize);
}

QList<CalendarValueItemBuilder::Line> CalendarValueItemBuilderDetails::lines(const BillGroupDay* group,
                                                                           bool selected) const
{
    if (!group)
        return {};
    const ThemeData& theme = ThemeHelper::currentTheme();
    const bool dark = theme.isDark();
    QList<Line> out;
    const double spend = group->getTotalSpend();
    const double income = group->getTotalIncome();
    // Spending of 30 with no income gives a single line starting with "-"; two zero totals give an
    // empty list.
    if (spend > 0)
        out.append({QStringLiteral("-") + amount(spend),
                    selected ? theme.scheme.secondary : getBillColor(Bill::kSpend, dark)});
    if (income > 0)
        out.append({QStringLiteral("+") + amount(income),
                    selected ? theme.scheme.secondary : getBillColor(Bill::kIncome, dark)});
    return out;
}

} // namespace zv
