#pragma once

namespace zv {

/// Registers the home cards by page name: the phone budget card of the
/// month list and the cards of the desktop dashboard's slots.
class HomeDashboards final
{
public:
    HomeDashboards() = delete;

    static void registerPages();
};

} // namespace zv
