#include "model/billlist/abs_bill_group.h"

#include "core/core_hooks.h"
#include "core/format_money.h"
#include "i18n/s.h"

namespace zv {

QString AbsBillGroup::getCollapseKey() const
{
    if (!m_collapseKey)
        m_collapseKey = buildCollapseKey();
    return *m_collapseKey;
}

QString AbsBillGroup::getTotal() const
{
    MoneyFormatOptions options;
    options.currencySign = CoreHooks::commonCurrencySign ? CoreHooks::commonCurrencySign() : QString();
    QString text;
    const double income = getTotalIncome();
    if (income > 0)
        text += S::income_short() + QLatin1Char(':') + formatMoney(income, options);
    const double spend = getTotalSpend();
    if (spend > 0)
        text += QLatin1Char(' ') + S::spend_short() + QLatin1Char(':') + formatMoney(spend, options);
    if (stat.totalBaoXiao > 0)
        text += QLatin1Char(' ') + S::baoxiao() + QLatin1Char(':') + formatMoney(stat.totalBaoXiao, options);
    return text;
}

} // namespace zv
