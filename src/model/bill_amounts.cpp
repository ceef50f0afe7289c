/*
 * Works out what a bill is worth in a currency and how much of it was refunded or reimbursed. Two
 * sources feed the sums: amounts stored in the extension, and the loaded sub-bills for the
 * statistics methods. The latter count only what has been loaded, so refundBills and baoxiaoBills
 * must be filled before getRealMoney() is asked.
 */
#include "model/bill.h"

#include "core/decimal.h"
#include "core/user_api_configs.h"

#include <cmath>

namespace zv {

double Bill::getTotalRefundMoney() const
{
    return extra ? extra->getTotalRefundMoney() : 0;
}

double Bill::getBaoXiaoedMoneyCompat() const
{
    // The current form wins when both are present, so a bill is not counted twice.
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
    // The sign is dropped, so a coupon raises the total like a fee: 100 with -5 gives 105.
    return fee == 0 ? money : money + std::fabs(fee);
}

std::optional<double> Bill::getValueFromCurrency(const std::optional<QString>& currency,
                                                 const CurrencyExtra* curr)
{
    if (!curr)
        return std::nullopt;
    if (!currency)
        return getValueFromCurrency(UserApiConfigs::getBaseCurrency(), curr);
    // Compared in place: every bill of a list is asked.
    const QString& code = *currency;
    // The order decides when codes repeat: if source and base are both "USD", the source value is
    // returned.
    if (curr->srcSymbol == code)
        return curr->srcValue;
    if (curr->targetSymbol == code)
        return curr->targetValue;
    if (curr->baseSymbol == code)
        return curr->baseValue;
    return std::nullopt;
}

double Bill::getMoneyInBase(const std::optional<QString>& currency) const
{
    const CurrencyExtra* curr = extra && extra->curr ? &*extra->curr : nullptr;
    return getValueFromCurrency(currency, curr).value_or(money);
}

double Bill::getSubBillsMoneyStat(const QList<Bill>* bills, const std::optional<QString>& currency)
{
    double total = 0;
    if (bills) {
        for (const Bill& b : *bills)
            total = Decimal::add(total, b.getMoneyInBase(currency));
    }
    return total;
}

double Bill::getTotalRefundMoneyStat(const std::optional<QString>& currency) const
{
    // The ids in the extension are the gate: a loaded list is ignored when the bill names no
    // refunds.
    if (!extra || !extra->rfds || extra->rfds->isEmpty())
        return 0;
    return getSubBillsMoneyStat(refundBills ? &*refundBills : nullptr, currency);
}

double Bill::getBaoXiaoedMoneyStat(const std::optional<QString>& currency) const
{
    if (!hasBaoxiaoEdV2())
        return 0;
    return getSubBillsMoneyStat(baoxiaoBills ? &*baoxiaoBills : nullptr, currency);
}

double Bill::getRealMoney() const
{
    // Bill and sub-bills must be measured in one currency before subtracting. Without currency
    // amounts this stays empty, which stands for the base currency.
    const std::optional<QString> currency = extra && extra->curr ? extra->curr->srcSymbol : std::nullopt;
    double value = getMoneyInBase(currency);
    // Only refunds named in rfds are subtracted; an older single refund
    // counts as refunded but has no loaded bill to subtract.
    if (hasRefunded())
        value = Decimal::sub(value, getTotalRefundMoneyStat(currency));
    if (hasBaoxiaoEdV2())
        value = Decimal::sub(value, getBaoXiaoedMoneyStat(currency));
    return value;
}

void Bill::addPackBill(const Bill& record)
{
    if (!packBills)
        packBills = QList<Bill>();
    packBills->append(record);

    const bool recordHasCurr = record.extra && record.extra->curr;
    const bool packHasCurr = extra && extra->curr;
    // The first record with currency amounts hands its whole set to the pack; later ones add only
    // their source amount, so 10 and 15 give 25.
    if (recordHasCurr && !packHasCurr)
        setCurrencyExtra(record.extra->curr);
    else if (recordHasCurr && packHasCurr)
        extra->curr->srcValue = Decimal::add(extra->curr->srcValue, record.extra->curr->srcValue);

    money = Decimal::add(money, record.getMoneyInBase());
}

} // namespace zv
