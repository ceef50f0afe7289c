#include "model/billlist/abs_bill_group.h"

#include "core/core_hooks.h"
#include "core/format_money.h"
#include "i18n/s.h"

#include <utility>

namespace zv {

QString AbsBillGroup::getCollapseKey() const
{
    if (!m_collapseKey)
        m_collapseKey = buildCollapseKey();
    return *m_collapseKey;
}

const StatSet& AbsBillGroup::totals()
{
    if (m_totalsLoader) {
        // Cleared before the call: a loader that fails leaves empty totals
        // rather than reading again at every paint.
        const std::function<StatSet()> loader = std::exchange(m_totalsLoader, {});
        stat = loader();
    }
    return stat;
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
