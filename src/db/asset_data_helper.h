#pragma once

#include "db/db_result.h"
#include "model/asset.h"
#include "model/bill.h"
#include "model/currency_extra.h"

#include <QList>
#include <optional>

namespace zv {

/// The account amounts of a transfer or repayment bill. A bill keeps one
/// fee-or-coupon value: above 0 a fee the transfer-out account pays on top,
/// below 0 a coupon that makes the transfer-in account receive more than the
/// money that left.
class AssetDataHelper final
{
public:
    AssetDataHelper() = delete;

    /// What leaves the transfer-out account: money plus a fee, else money.
    static double getTransferFromAssetMoney(double money, double feeOrCoupon);
    /// What reaches the transfer-in account: the converted amount when the
    /// bill has currency amounts, else money plus a coupon, else money.
    static double getTransferTargetAssetMoney(const CurrencyExtra* extra, double money, double feeOrCoupon);

    // ---- Debt and loan bills (asset_data_helper_debt.cpp) ----
    // Types: 4 a loan paid back, 6 borrowing, 7 lending, 9 paying back a
    // debt, 10 interest paid, 11 interest received.

    /// The effect of a debt bill of `money` on its debt or loan asset, in
    /// memory only; `previousMoney` is what an edited bill held before.
    /// Borrowing and lending change the principal (`LoanInfo.money`) by the
    /// difference and the balance follows (principal plus repaid for a debt,
    /// minus received for a loan); a repayment or receipt moves the balance
    /// and the repaid sum. Sums go through Decimal; a missing principal or
    /// repaid sum counts as 0. Nothing for no asset or another type.
    static void handleDebtCurrentAssetData(int billType, double money, std::optional<Asset>& asset,
                                           double previousMoney);
    /// The effect on the account the money went through and, for an edited
    /// borrowing or lending, on the account it went through before: a
    /// repayment (9) takes money + interest from the account, a receipt (4)
    /// adds it; borrowing (6) adds money to the account and takes the
    /// previous money off the previous account, lending (7) the opposite
    /// (one write when both are the same account). Plain floating-point
    /// sums. Changed accounts are written with `AssetDao::update`; the
    /// written accounts are answered in write order.
    static DbResult<QList<Asset>> handleDebtAboutAssetData(int billType, double money, double interest,
                                                           std::optional<Asset>& account,
                                                           std::optional<Asset> previousAccount,
                                                           double previousMoney);
    /// The description of a debt bill when both accounts are given: "debt
    /// name->account name" for 4 and 6, "account name->debt name" for 7 and
    /// 9, the account's name for 10 and 11; unchanged otherwise.
    static void handleDebtBillDesc(Bill& bill, const std::optional<Asset>& debt,
                                   const std::optional<Asset>& account);
};

} // namespace zv
