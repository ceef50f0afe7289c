#pragma once

// Header-only: it uses the ui layer, so only tests of ui and above include it.

#include "core/event_bus.h"
#include "core/user_api_configs.h"
#include "model/user.h"
#include "net/account_manager.h"
#include "support/api_test_fixture.h"
#include "server/asset_list_service.h"
#include "server/currency_list_service.h"
#include "support/temp_database.h"
#include "ui/namedpages/named_pages.h"

#include <memory>

namespace zv::test {

/// A signed-in user of the asset screens: the test server with its asset and
/// currency lists (CNY only, the base currency), a fresh database, an empty
/// event bus and no named pages opened. Make one per test function; check
/// `ready` before use.
class AssetScreenFixture final
{
public:
    AssetScreenFixture(const QString& userId, const QString& databaseName)
        : api(std::make_unique<ApiTestFixture>()), assets(api->server), currencies(api->server),
          db(databaseName)
    {
        currencies.setCurrencies({server::CurrencyListService::currency("CNY", 1)});
        api->signIn(userId, QStringLiteral("tok"));
        AccountManager::instance().resetForTest();
        ready = api->started && AccountManager::instance().onPreLogin(User(userId), QStringLiteral("tok"));
        UserApiConfigs::onLogout(); // base currency CNY
        EventBus::eventBus().clear();
        NamedPages::reset();
    }
    ~AssetScreenFixture()
    {
        AccountManager::instance().resetForTest();
        EventBus::eventBus().clear();
        NamedPages::reset();
    }
    Q_DISABLE_COPY_MOVE(AssetScreenFixture)

    /// Signs the user out on both sides.
    void signOut()
    {
        api->signOut();
        AccountManager::instance().resetForTest();
    }

    std::unique_ptr<ApiTestFixture> api;
    server::AssetListService assets;
    server::CurrencyListService currencies;
    TempDatabase db;
    bool ready = false;
};

} // namespace zv::test
