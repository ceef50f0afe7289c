#pragma once

// Header-only: it uses the ui layer, so only tests of ui and above include it.

#include "server/asset_line_init_service.h"
#include "server/asset_line_service.h"
#include "support/asset_screen_fixture.h"
#include "support/fake_clock.h"

#include <QDateTime>
#include <memory>

namespace zv::test {

/// A signed-in user of the balance history at a fixed time: the clock, the
/// asset screens' server and database, and the server's "assetline" actions.
/// Make one per test function; check `ready` before use.
struct AssetLineFixture
{
    AssetLineFixture(const QString& userId, const QString& databaseName, const QDateTime& now)
        : clock(std::make_unique<FakeClock>(now.toMSecsSinceEpoch())),
          screens(std::make_unique<AssetScreenFixture>(userId, databaseName)),
          lines(std::make_unique<server::AssetLineService>(screens->api->server)),
          lineInit(std::make_unique<server::AssetLineInitService>(screens->api->server))
    {
        ready = screens->ready;
    }
    ~AssetLineFixture()
    {
        lineInit.reset();
        lines.reset();
        screens.reset();
        clock.reset();
    }
    Q_DISABLE_COPY_MOVE(AssetLineFixture)

    std::unique_ptr<FakeClock> clock;
    std::unique_ptr<AssetScreenFixture> screens;
    std::unique_ptr<server::AssetLineService> lines;
    std::unique_ptr<server::AssetLineInitService> lineInit;
    bool ready = false;
};

} // namespace zv::test
