#pragma once

namespace zv {

/// Registers the debt and loan pages under their page names, for screens
/// that open them without including them: "DebtLoanHomePage" with "stype"
/// (51 or 52) and "status" (0 open, 1 finished), "DebtAssetDetailPage" with
/// "asset", "AppendDebtPage" with "asset" (an `Asset`, adding to it) or
/// "bill" (a `Bill` of type 6 or 7, editing it), and "PayDebtPage" with
/// "asset".
class DebtLoanPages final
{
public:
    DebtLoanPages() = delete;
    /// Registers the pages by name and fills the asset
    /// rows' debt editor; start-up calls it once.
    static void registerPages();
};

} // namespace zv
