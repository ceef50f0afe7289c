#pragma once

#include "model/asset.h"
#include "model/bill.h"
#include "model/currency_extra.h"

#include <QList>
#include <QString>
#include <optional>
#include <utility>

namespace zv {

/// What a bill does to the balances of the accounts it names. The device
/// applies it when a bill is saved or deleted there, and the bookkeeping
/// service when a bill reaches its store, changes or leaves it, so that on
/// both sides every account stands at its opening balance plus the effects
/// of its bills.
///
/// The effect by bill type ("+" raises the balance):
///
/// | type | account | change |
/// |---|---|---|
/// | 0 spending, 10 interest paid | `assetid` | - money |
/// | 1 income, 11 interest received | `assetid` | + money |
/// | 5 reimbursable | `assetid` | - money |
/// | 5, reimbursed in the older form | `targetid` (the account it was reimbursed into) | + money |
/// | 20 refund, 21 reimbursement record | `assetid` | + the amount in the account's currency |
/// | 2 transfer, 3 credit-card repayment | `fromid`; `targetid` | - what leaves; + what arrives |
/// | 9 repayment, 4 receipt | the debt or loan | debt (51) + money, loan (52) - money; repaid sum + money |
/// | 9; 4 | `fromid` pays; `targetid` receives | - money; + money |
/// | 6 borrowing, 7 lending | the debt or loan | 6 - money, 7 + money, on balance and principal |
/// | 6; 7 | `targetid` receives; `fromid` pays | + money; - money |
///
/// An imported bill (`isImported`) changes nothing: an import links
/// bills to accounts without moving their balances, so neither editing nor
/// deleting one moves them either.
///
/// Undoing reverses each change. Balances move by plain floating-point
/// addition of these amounts; only the two transfer amounts are summed
/// through `Decimal`. An account id below 1 names no account.
class BillBalanceRule final
{
public:
    BillBalanceRule() = delete;

    enum class Direction
    {
        Apply,
        Undo
    };

    /// One account's part of a bill's effect.
    struct Change
    {
        enum class Kind
        {
            Money,        // the balance moves by `amount`
            SubBill,      // a refund or reimbursement record of `amount` in `curr`
            DebtPayment,  // a debt repaid or a loan paid back by `amount`
            DebtMovement, // balance and principal of a debt or loan move by `amount`
        };
        qint64 assetId = -1;
        Kind kind = Kind::Money;
        double amount = 0;
        std::optional<CurrencyExtra> curr;

        bool operator==(const Change&) const = default;
    };

    /// Whether the bill came in by an import: its source (`platform`) is an
    /// import platform's id, not a source of the app's own (by hand,
    /// recurring, installment).
    static bool isImported(const Bill& bill);

    /// The bill's changes, in the order the accounts are to be written; none
    /// for an imported bill.
    static QList<Change> effectsOf(const Bill& bill);

    /// Applies or undoes one change on the account, in memory. A refund or
    /// reimbursement record counts in the account's currency, the base
    /// currency when it has none. A payment changes the balance of a debt or
    /// loan only, and the repaid sum only when the account has loan data:
    /// applied, a missing sum counts as 0; undone, only a sum above 0
    /// changes. A movement changes the principal only when there is one.
    static void apply(Asset& account, const Change& change, Direction direction, const QString& baseCurrency);

    /// The signed change a spending, income, interest or reimbursable bill
    /// makes on its own account; 0 for any other type.
    static double ownAccountMoney(int billType, double money);
    /// What a transfer takes from its transfer-out account: money plus a fee
    /// (fee-or-coupon above 0), else money.
    static double transferOutMoney(double money, double feeOrCoupon);
    /// What reaches the transfer-in account: the converted amount when the
    /// bill has currency amounts, else money plus a coupon (fee-or-coupon
    /// below 0), else money.
    static double transferInMoney(const CurrencyExtra* curr, double money, double feeOrCoupon);
    /// A refund or reimbursement record's amount in its account's currency:
    /// the converted `tv` when the record was entered in another currency
    /// (absent codes count as different) and converted into a target
    /// currency with an amount above 0; else its money.
    static double subBillMoney(const std::optional<QString>& accountCurrency, double money,
                               const CurrencyExtra* curr);
    /// The refunds and reimbursement records that go when a refundable bill
    /// (spending, reimbursable spending) goes, with the amounts the bill
    /// notes: its refund map, else the one refund of the older form, then its
    /// reimbursement records. Empty for other types.
    static QList<std::pair<qint64, double>> subBillsOf(const Bill& bill);
};

} // namespace zv
