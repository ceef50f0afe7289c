#include "ui/statistics/stat_detail_row_widget.h"

#include "core/format_money.h"
#include "model/stat/day_stat.h"
#include "model/stat/month_stat.h"
#include "model/stat/year_stat.h"
#include "net/currency_helper.h"
#include "ui/kit/amount_fit_group.h"
#include "ui/kit/amount_label.h"
#include "ui/kit/kit_styles.h"
#include "ui/kit/page_helpers.h"
#include "ui/theme/theme_helper.h"

#include <QHBoxLayout>
#include <QLabel>

#include <cmath>

namespace zv {

namespace {

QString periodTitleOf(const TimeGroupStat& entry)
{
    if (const auto* day = dynamic_cast<const DayStat*>(&entry))
        return day->title;
    if (const auto* month = dynamic_cast<const MonthStat*>(&entry))
        return month->title;
    if (const auto* year = dynamic_cast<const YearStat*>(&entry))
        return year->title;
    return {};
}

bool isPeriodEntry(const TimeGroupStat* entry)
{
    return dynamic_cast<const DayStat*>(entry) || dynamic_cast<const MonthStat*>(entry) ||
           dynamic_cast<const YearStat*>(entry);
}

AmountLabel* periodCell(const QString& text, const QString& name, const TextStyle& style, QWidget* parent)
{
    // An amount label: a long amount shrinks in its column, whole and in
    // line with the others, rather than running into its neighbour.
    auto* label = new AmountLabel(text, parent);
    label->setObjectName(name);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    applyTextStyle(label, style);
    return label;
}

} // namespace

QString StatDetailRowWidget::getValue(double x)
{
    MoneyFormatOptions options;
    options.currencySign = CurrencyHelper::getCommonCurrencySign();
    // In full, as every amount of the report: the amount is the point of the
    // row, and "2.50M" over "833373.33" reads as two kinds of number.
    return formatMoney(x, options);
}

QString StatDetailRowWidget::balanceText(double balance)
{
    return (balance > 0 ? QStringLiteral("+") : QString()) + getValue(balance);
}

void StatDetailRowWidget::addColumns(QBoxLayout* row, QWidget* first, QWidget* income, QWidget* spend,
                                     QWidget* balance)
{
    // The first column is wide enough for its longest title ("Average") at
    // a phone's width; the gap keeps right-aligned amounts from reading as
    // one number.
    row->setSpacing(10);
    row->addWidget(first, 5);
    row->addWidget(income, 6);
    row->addWidget(spend, 6);
    row->addWidget(balance, 6);
    row->addSpacing(16);
}

StatDetailRowWidget::StatDetailRowWidget(std::shared_ptr<const TimeGroupStat> entry,
                                         std::function<void()> onTap, bool isLast, QWidget* parent)
    : TapSurface(parent)
{
    setObjectName(QStringLiteral("StatDetailRowWidget"));
    if (isLast)
        setCorners(buildOptionBgBottom());
    else
        setBottomLine(0.5);
    if (!entry || !isPeriodEntry(entry.get()))
        return;
    const ThemeData& theme = ThemeHelper::currentTheme();
    const StatSet& set = entry->stat;
    const double balance = set.jieYu();
    TextStyle balanceStyle = theme.bodyMedium;
    // A period that came out even is neither a gain nor a loss.
    if (balance != 0)
        balanceStyle.color = getBillColor(balance > 0 ? 1 : 0);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 12, 0, 12);
    m_amounts = {
        periodCell(getValue(set.totalIncome()), QStringLiteral("StatDetailIncome"), theme.bodyMedium, this),
        periodCell(getValue(set.totalSpend()), QStringLiteral("StatDetailSpend"), theme.bodyMedium, this),
        periodCell(balanceText(balance), QStringLiteral("StatDetailBalance"), balanceStyle, this)};
    addColumns(row, periodCell(periodTitleOf(*entry), QStringLiteral("StatDetailTitle"), theme.bodyMedium, this),
               m_amounts[0], m_amounts[1], m_amounts[2]);
    if (onTap)
        setOnTap(std::move(onTap));
}

void StatDetailRowWidget::joinFitGroup(AmountFitGroup* group)
{
    for (AmountLabel* amount : std::as_const(m_amounts))
        amount->setFitGroup(group);
}

} // namespace zv
