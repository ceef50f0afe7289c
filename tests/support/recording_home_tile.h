#pragma once

#include "core/home_tile.h"

#include <QtGlobal>

namespace zv::test {

/// Counts the refresh requests of the home-screen tile; installs itself for its lifetime.
class RecordingHomeTile final : public HomeTile
{
public:
    RecordingHomeTile() { HomeTile::setInstance(this); }
    ~RecordingHomeTile() override { HomeTile::setInstance(nullptr); }
    Q_DISABLE_COPY_MOVE(RecordingHomeTile)

    void refresh() override { ++refreshes; }

    int refreshes = 0;
};

} // namespace zv::test
