/*
 * Turns one received amount into a JSON object with a part for each bill, keyed by bill id. The
 * bills are sorted first, then go to one of two helpers, depending on whether conversion values
 * were passed. Both helpers walk the list once, carry the unshared rest from bill to bill and
 * close with the last bill, so the order decides who is paid first.
 */
#include "ui/baoxiao/baoxiao_split.h"

#include "core/decimal.h"
#include "model/currency_extra.h"

#include <algorithm>

namespace zv {

namespace {

double openAmount(const Bill& bill)
{
    // A negative real amount counts as 0, so such a bill takes nothing and the rest passes on
    // unchanged.
    return std::max(0.0, bill.getRealMoney());
}

QJsonObject splitOneCurrency(const QList<Bill>& bills, double amount)
{
    QJsonObject out;
    double rest = amount;
    for (qsizetype i = 0; i < bills.size(); ++i) {
        const Bill& bill = bills.at(i);
        double part = 0;
        if (i + 1 < bills.size()) {
            // With open amounts 30, 50 and 40, an amount of 60 gives 30, 30 and 0, while 200 gives
            // 30, 50 and 120.
            part = std::max(0.0, std::min(openAmount(bill), rest));
            rest = Decimal::sub(rest, part);
        } else {
            // The last part is not capped by the bill's open amount, so any surplus lands here.
            part = std::max(0.0, rest);
        }
        out.insert(QString::number(bill.id), QJsonObject{{QStringLiteral("money"), part}});
    }
    return out;
}

QJsonObject splitSeveralCurrencies(const QList<Bill>& bills, const CurrencyValues& values)
{
    QJsonObject out;
    double srcRest = values.srcValue;
    double targetRest = values.targetValue;
    double baseRest = values.baseValue;
    // Nothing received in the source currency leaves nothing to share.
    const double targetRatio = values.srcValue != 0 ? values.targetValue / values.srcValue : 0;
    const double baseRatio = values.srcValue != 0 ? values.baseValue / values.srcValue : 0;
    for (qsizetype i = 0; i < bills.size(); ++i) {
        const Bill& bill = bills.at(i);
        CurrencyExtra part;
        part.srcSymbol = values.srcSymbol;
        part.targetSymbol = values.targetSymbol;
        part.baseSymbol = values.baseSymbol;
        if (i + 1 < bills.size()) {
            part.srcValue = std::max(0.0, std::min(openAmount(bill), srcRest));
            // With source 100 and target 700 the ratio is 7, so a bill taking 30 gets 210 and a
            // last bill after it gets 70 and 490.
            part.targetValue = Decimal::multiple(part.srcValue, targetRatio);
            part.baseValue = Decimal::multiple(part.srcValue, baseRatio);
            srcRest = Decimal::sub(srcRest, part.srcValue);
            baseRest = Decimal::sub(baseRest, part.baseValue);
            targetRest = Decimal::sub(targetRest, part.targetValue);
        } else {
            part.srcValue = std::max(0.0, srcRest);
            // Taken from the rest instead of the ratio, so rounding differences of the earlier
            // bills end up here.
            part.targetValue = targetRest;
            part.baseValue = baseRest;
        }
        // A converted rest below 0 (rounding over many bills) is no part to send.
        if (part.srcValue < 0 || part.targetValue < 0 || part.baseValue < 0)
            continue;
        out.insert(QString::number(bill.id), QJsonObject{{QStringLiteral("curr"), part.toJson()}});
    }
    return out;
}

} // namespace

QList<Bill> BaoxiaoSplit::ordered(QList<Bill> bills)
{
    Bill::sortByTime(bills, false);
    return bills;
}

QJsonObject BaoxiaoSplit::build(const QList<Bill>& bills, double amount, const CurrencyValues* values)
{
    // An empty list gives an empty object, as neither helper's loop runs.
    const QList<Bill> inOrder = ordered(bills);
    return values ? splitSeveralCurrencies(inOrder, *values) : splitOneCurrency(inOrder, amount);
}

} // namespace zv
