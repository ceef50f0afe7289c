#pragma once

namespace zv {

/// Connects the asset type chooser, the asset editor and the grace-period
/// entry to the screens that open them without including them: the asset
/// lists' add actions (the named "ChooseAssetTypeSheetWidget"), the editor of
/// an account ("SubmitAssetCommonWidget"), the account chooser's "Add" and
/// the credit-card group.
class AssetEditorScreens final
{
public:
    AssetEditorScreens() = delete;

    /// Registers the names and fills the hooks; start-up calls it once.
    static void install();
};

} // namespace zv
