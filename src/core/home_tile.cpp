/*
 * Routes refreshes through one process-wide pointer that is never null: it starts at the
 * do-nothing desktop tile and returns there on nullptr.
 */
#include "core/home_tile.h"

namespace zv {

namespace {

class DesktopHomeTile final : public HomeTile
{
public:
    void refresh() override {}
};

DesktopHomeTile g_desktop;
HomeTile* g_tile = &g_desktop;

} // namespace

HomeTile& HomeTile::instance()
{
    return *g_tile;
}

void HomeTile::setInstance(HomeTile* tile)
{
    g_tile = tile ? tile : &g_desktop;
}

void refreshHomeTile()
{
    HomeTile::instance().refresh();
}

} // namespace zv
