#pragma once

namespace zv {

/// Points the asset routing at the detail pages of cash accounts and cards.
class AssetDetailScreens final
{
public:
    AssetDetailScreens() = delete;

    /// Fills the hooks; start-up calls it once.
    static void install();
};

} // namespace zv
