#pragma once

namespace zv {

/// Registers the debt and loan forms under their page names, for screens
/// that open them without including them: "AppendDebtPage" with "asset"
/// (an `Asset`, adding to it) or "bill" (a `Bill` of type 6 or 7, editing
/// it), and "PayDebtPage" with "asset".
class DebtLoanPages final
{
public:
    DebtLoanPages() = delete;
    /// Registers the append and pay pages by name and fills the asset
    /// rows' debt editor; start-up calls it once.
    static void registerPages();
};

} // namespace zv
