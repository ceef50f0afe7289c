#pragma once

namespace zv {

/// The platform's home-screen tile (widget) of the application, which can
/// be asked to redraw itself with fresh figures. A desktop has no such tile:
/// the desktop form does nothing. Tests install a recorder.
class HomeTile
{
public:
    virtual ~HomeTile() = default;

    /// Asks the platform to refresh the tile; returns at once.
    virtual void refresh() = 0;

    static HomeTile& instance();
    /// Replaces the tile service; nullptr restores the desktop one. The caller keeps ownership.
    static void setInstance(HomeTile* tile);
};

/// Asks the platform to refresh the application's home-screen tile.
void refreshHomeTile();

} // namespace zv
