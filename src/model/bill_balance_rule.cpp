/*
 * Turns a bill into the balance changes it causes and plays such changes on accounts. effectsOf()
 * touches no account; it lists account ids with a kind and an amount, and apply() interprets the
 * kind once the account's type and currency are known. The same change with the other direction
 * takes the effect back, so undoing an edited bill needs the changes of its old state. apply()
 * does not compare ids, so the caller has to pass the account that the change names.
 */
#include "model/bill_balance_rule.h"

#include "core/decimal.h"

#include <cmath>

namespace zv {

namespace {

using BalanceChangeKind = BillBalanceRule::Change::Kind;

void addBalanceChange(QList<BillBalanceRule::Change>& changes, qint64 assetId, BalanceChangeKind kind,
                      double amount, const std::optional<CurrencyExtra>& curr = std::nullopt)
{
    // Bills use -1 for no account; dropping such ids here lets effectsOf() pass every field
    // unchecked.
    if (assetId > 0)
        changes.append(BillBalanceRule::Change{assetId, kind, amount, curr});
}

const CurrencyExtra* currencyAmountsOf(const Bill& bill)
{
    return bill.extra && bill.extra->curr ? &*bill.extra->curr : nullptr;
}

} // namespace

// Gives the signed effect on the bill's own account; 0 for other types, whose money moves by
// separate rules.
double BillBalanceRule::ownAccountMoney(int billType, double money)
{
    switch (billType) {
    case Bill::kSpend:
    case Bill::kBaoxiao:
    case Bill::kDebtInterestOut:
        return -money;
    case Bill::kIncome:
    case Bill::kDebtInterestIn:
        return money;
    default:
        return 0;
    }
}

// A fee is paid by the sending account on top of the amount: 100 with fee 2 takes out 102. A
// coupon does not lower what is sent.
double BillBalanceRule::transferOutMoney(double money, double feeOrCoupon)
{
    return feeOrCoupon > 0 ? Decimal::add(money, feeOrCoupon) : money;
}

double BillBalanceRule::transferInMoney(const CurrencyExtra* curr, double money, double feeOrCoupon)
{
    // With currency amounts the target value is taken as it stands and no coupon is added.
    // Otherwise 100 with coupon -3 brings in 103, while the sender still loses 100.
    if (curr)
        return curr->targetValue;
    return feeOrCoupon < 0 ? Decimal::add(money, std::abs(feeOrCoupon)) : money;
}

double BillBalanceRule::subBillMoney(const std::optional<QString>& accountCurrency, double money,
                                     const CurrencyExtra* curr)
{
    if (!curr)
        return money;
    // An account in the source currency gets the plain amount. Any other account gets the target
    // value, provided it has a code and is above 0; with source USD, money 10 and target value 72,
    // a USD account gets 10 and others 72.
    const bool sameAsSource = accountCurrency && curr->srcSymbol && *accountCurrency == *curr->srcSymbol;
    if (!sameAsSource && curr->targetSymbol && curr->targetValue > 0)
        return curr->targetValue;
    return money;
}

QList<std::pair<qint64, double>> BillBalanceRule::subBillsOf(const Bill& bill)
{
    QList<std::pair<qint64, double>> subBills;
    if (!bill.canRefund() || !bill.extra)
        return subBills;
    const BillExtra& extra = *bill.extra;
    // The refund list replaces the older single refund, so one refund is not listed twice.
    // Reimbursements are added to either.
    if (extra.rfds && !extra.rfds->isEmpty())
        subBills << *extra.rfds;
    else if (extra.hasOldRefund())
        subBills.append({extra.refundid, *extra.refundv});
    if (extra.bxs)
        subBills << *extra.bxs;
    return subBills;
}

bool BillBalanceRule::isImported(const Bill& bill)
{
    // The values 0, 1, 120 and 121 are the app's own sources; any other positive value is an
    // import, for which effectsOf() lists no changes.
    return bill.platform > Bill::kSourceByHand && bill.platform != Bill::kSourceRepeatOld &&
           bill.platform != Bill::kSourceRepeat && bill.platform != Bill::kSourceInstallment;
}

QList<BillBalanceRule::Change> BillBalanceRule::effectsOf(const Bill& bill)
{
    QList<BillBalanceRule::Change> changes;
    if (isImported(bill))
        return changes;
    switch (bill.type) {
    case Bill::kSpend:
    case Bill::kIncome:
    case Bill::kDebtInterestOut:
    case Bill::kDebtInterestIn:
        addBalanceChange(changes, bill.assetid, BalanceChangeKind::Money,
                         ownAccountMoney(bill.type, bill.money));
        break;
    case Bill::kBaoxiao:
        // Reimbursed in the older form, the money came back into the account
        // the bill names as its target; into its own account that is no change.
        if (bill.hasBaoxiaoedOld() && bill.getBaoxiaoAssetIdOld() == bill.assetid) {
            // The zero change is still listed, so the result names the account although its
            // balance stays the same.
            addBalanceChange(changes, bill.assetid, BalanceChangeKind::Money, 0);
            break;
        }
        if (bill.hasBaoxiaoedOld())
            addBalanceChange(changes, bill.getBaoxiaoAssetIdOld(), BalanceChangeKind::Money, bill.money);
        addBalanceChange(changes, bill.assetid, BalanceChangeKind::Money, -bill.money);
        break;
    case Bill::kRefund:
    case Bill::kBaoxiaoRecord: {
        // The amount is left undecided here, since it depends on the account's currency; the
        // currency amounts travel with the change until apply() picks one.
        const CurrencyExtra* curr = currencyAmountsOf(bill);
        addBalanceChange(changes, bill.assetid, BalanceChangeKind::SubBill, bill.money,
                         curr ? std::optional(*curr) : std::nullopt);
        break;
    }
    case Bill::kTransfer:
    case Bill::kCreditRepay: {
        const double feeOrCoupon = bill.extra ? bill.extra->transfee : 0;
        addBalanceChange(changes, bill.fromid, BalanceChangeKind::Money,
                         -transferOutMoney(bill.money, feeOrCoupon));
        addBalanceChange(changes, bill.targetid, BalanceChangeKind::Money,
                         transferInMoney(currencyAmountsOf(bill), bill.money, feeOrCoupon));
        break;
    }
    case Bill::kDebtRepay:
    case Bill::kDebtReceive:
        // Passed without a sign, because whether it raises or lowers the balance depends on the
        // account's type, which only apply() sees.
        addBalanceChange(changes, bill.getDebtCurrentAssetId(), BalanceChangeKind::DebtPayment, bill.money);
        addBalanceChange(changes, bill.getDebtAboutAssetId(), BalanceChangeKind::Money,
                         bill.type == Bill::kDebtRepay ? -bill.money : bill.money);
        break;
    case Bill::kDebtBorrow:
    case Bill::kDebtLend: {
        // A debt is a negative balance and a loan a positive one. Borrowing 500 gives -500 on the
        // debt account and +500 on the other; lending 500 gives the reverse.
        const double owed = bill.type == Bill::kDebtBorrow ? -bill.money : bill.money;
        addBalanceChange(changes, bill.getDebtCurrentAssetId(), BalanceChangeKind::DebtMovement, owed);
        addBalanceChange(changes, bill.getDebtAboutAssetId(), BalanceChangeKind::Money, -owed);
        break;
    }
    default:
        break;
    }
    return changes;
}

void BillBalanceRule::apply(Asset& account, const Change& change, Direction direction,
                            const QString& baseCurrency)
{
    // Every balance change is multiplied by this sign, so undoing reuses the same branches.
    const double sign = direction == Direction::Apply ? 1 : -1;
    switch (change.kind) {
    case BalanceChangeKind::Money:
        account.addMoney(sign * change.amount);
        return;
    case BalanceChangeKind::SubBill: {
        // An account without a currency of its own counts as one in the base currency.
        const std::optional<QString> currency =
            account.currency ? account.currency : std::optional(baseCurrency);
        account.addMoney(sign * subBillMoney(currency, change.amount, change.curr ? &*change.curr : nullptr));
        return;
    }
    // A payment of 200 takes a debt from -500 to -300 and a loan from 500 to 300; undoing returns
    // both. Other account types keep their balance.
    case BalanceChangeKind::DebtPayment: {
        // Paying back brings a debt (below 0) and a loan (above 0) towards 0.
        if (account.stype == Asset::kSTypeDebt)
            account.addMoney(sign * change.amount);
        else if (account.stype == Asset::kSTypeLoan)
            account.addMoney(-sign * change.amount);
        if (!account.loanInfo)
            return;
        // The repaid total starts from 0 when nothing is recorded. Undoing leaves an empty total,
        // or one not above 0, unchanged.
        std::optional<double>& repaid = account.loanInfo->totalpay;
        if (direction == Direction::Apply)
            repaid = repaid.value_or(0) + change.amount;
        else if (repaid && *repaid > 0)
            repaid = *repaid - change.amount;
        return;
    }
    case BalanceChangeKind::DebtMovement:
        account.addMoney(sign * change.amount);
        // The recorded loan sum moves with the same signed amount as the balance; where none is
        // recorded, none is made up.
        if (account.loanInfo && account.loanInfo->money)
            account.loanInfo->money = *account.loanInfo->money + sign * change.amount;
        return;
    }
}

} // namespace zv
