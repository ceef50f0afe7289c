#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace zv {

class Bill;

/// The texts of a bill's amount as lists and the preview show them.
struct BillMoneyItems
{
    QString totalMoneyStr;                  // the whole amount, with the bill's own type
    int displayType = 0;                    // type giving the sign and colour of moneyStr
    QString moneyStr;                       // the amount still in effect
    std::optional<QString> currencyMoneyStr; // "≈ base" or "= target" line
    QStringList detailStrs;                 // refunded, reimbursed, fee or coupon, actual amount
};

/// Turns a bill into the money texts shown for it. Reads only the bill, the
/// currency signs and the texts.
class BillDataHelper final
{
public:
    BillDataHelper() = delete;

    /// With `withReal` the details end with the actual-amount line whenever a
    /// fee, coupon, refund or reimbursement moves the amount.
    static BillMoneyItems getDisplayMoney(const Bill& bill, bool withReal = false);
};

} // namespace zv
