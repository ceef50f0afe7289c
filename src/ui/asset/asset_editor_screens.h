#pragma once

namespace zv {

/// Connects the asset type chooser, the asset editor and the grace-period
/// entry to the screens that open them without including them: the asset
/// list's add action, the account chooser's "Add" and the credit-card group.
class AssetEditorScreens final
{
public:
    AssetEditorScreens() = delete;

    /// Fills the hooks; start-up calls it once.
    static void install();
};

} // namespace zv
