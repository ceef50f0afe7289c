#include "model/bill.h"

#include "core/decimal.h"

#include <cmath>

namespace zv {

double Bill::getTotalRefundMoney() const
{
    return extra ? extra->getTotalRefundMoney() : 0;
}

double Bill::getBaoXiaoedMoneyCompat() const
{
    if (hasBaoxiaoEdV2()) {
        double total = 0;
        for (const auto& e : *extra->bxs)
            total = Decimal::add(total, e.second);
        return total;
    }
    if (hasBaoxiaoedOld())
        return extra->baoxiaov >= 0 ? extra->baoxiaov : money;
    return 0;
}

double Bill::getBillTotalMoney() const
{
    if (extra && extra->curr)
        return extra->curr->srcValue;
    const double fee = extra ? extra->transfee : 0;
    return fee == 0 ? money : money + std::fabs(fee);
}

} // namespace zv
