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
    // Each figure after its name and the language's colon, the figures a
    // space apart: "Inc: 100.00 Exp: 12.50", never glued to their names.
    QStringList parts;
    const double income = getTotalIncome();
    if (income > 0)
        parts << S::income_short() + S::common_colon() + formatMoney(income, options);
    const double spend = getTotalSpend();
    if (spend > 0)
        parts << S::spend_short() + S::common_colon() + formatMoney(spend, options);
    if (stat.totalBaoXiao > 0)
        parts << S::baoxiao() + S::common_colon() + formatMoney(stat.totalBaoXiao, options);
    return parts.join(QLatin1Char(' '));
}

} // namespace zv
