#pragma once

#include "model/asset.h"
#include "model/currency_extra.h"

namespace zv::test {

/// The account made a debt (sub-type 51) or loan (52) with its principal
/// and repaid sum.
inline Asset withLoan(Asset account, int stype, double principal, double repaid)
{
    account.type = Asset::kTypeDebtLoan;
    account.stype = stype;
    account.loanInfo = LoanInfo();
    account.loanInfo->money = principal;
    account.loanInfo->totalpay = repaid;
    return account;
}

/// A bill's amounts entered in `from` and converted into `to`.
inline CurrencyExtra convertedAmounts(const QString& from, double fromValue, const QString& to, double toValue)
{
    CurrencyExtra c;
    c.srcSymbol = from;
    c.srcValue = fromValue;
    c.targetSymbol = to;
    c.targetValue = toValue;
    return c;
}

} // namespace zv::test
