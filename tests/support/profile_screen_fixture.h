#pragma once

// Header-only: it uses the ui layer, so only tests of ui and above include it.

#include "core/event_bus.h"
#include "model/user.h"
#include "net/account_manager.h"
#include "net/book_manager.h"
#include "server/account_service.h"
#include "support/api_test_fixture.h"
#include "support/page_host.h"
#include "support/temp_database.h"
#include "ui/kit/base_page.h"
#include "ui/kit/page_navigator.h"
#include "ui/namedpages/named_pages.h"
#include "ui/namedpages/unavailable_page.h"

#include <memory>

namespace zv::test {

/// The profile screens' world: the test server with its account service, a
/// fresh database, an empty event bus, and a window whose page stack has a
/// placeholder root. `signIn` makes a user known to the server and signs it in
/// locally with the given login kind. Make one per test function; check
/// `ready` before use.
class ProfileScreenFixture final
{
public:
    explicit ProfileScreenFixture(const QString& databaseName, QSize window = {1280, 800})
        : api(std::make_unique<ApiTestFixture>()), db(databaseName)
    {
        accounts = std::make_unique<server::AccountService>(api->server);
        AccountManager::instance().resetForTest();
        AccountManager::installHooks();
        BookManager::instance().init();
        EventBus::eventBus().clear();
        NamedPages::reset();
        root = BasePage::create<UnavailablePage>(QStringLiteral("Host"));
        host = std::make_unique<PageHost>(root, window);
        ready = api->started;
    }
    ~ProfileScreenFixture()
    {
        host.reset();
        EventBus::eventBus().clear();
        NamedPages::reset();
        AccountManager::instance().resetForTest();
    }
    Q_DISABLE_COPY_MOVE(ProfileScreenFixture)

    /// Signs the server's user in locally as the given login kind, with a
    /// login record of this device; the user as stored.
    User signIn(const QString& userId, int platform, const QString& token = QStringLiteral("tok-profile"))
    {
        api->server.addUser(userId, token);
        QJsonObject json = accounts->user(userId);
        json.insert(QStringLiteral("platform"), platform);
        const User user = *User::fromJson(json);
        [&] { QVERIFY(AccountManager::instance().onPreLogin(user, token)); }();
        [&] { QVERIFY(AccountManager::instance().updateInfo(user, false)); }();
        return user;
    }

    PageNavigator* navigator() const { return PageNavigator::of(root); }
    QWidget* top() const { return navigator()->top(); }
    void push(QWidget* page) const { navigator()->push(page); }

    std::unique_ptr<ApiTestFixture> api;
    TempDatabase db;
    std::unique_ptr<server::AccountService> accounts;
    QWidget* root = nullptr;
    std::unique_ptr<PageHost> host;
    bool ready = false;
};

} // namespace zv::test
