#pragma once

// Header-only: it uses the net layer, so only tests of net and the layers
// above include it.

#include "core/configs.h"
#include "core/core_hooks.h"
#include "core/deployment_config.h"
#include "core/image_host_config.h"
#include "core/kv.h"
#include "core/server_host_config.h"
#include "net/abs_request.h"
#include "net/net_hooks.h"
#include "net/offline_notice.h"
#include "net/proxy/proxy_http_overrides.h"
#include "support/test_environment.h"
#include "support/test_server.h"
#include "support/toast_recorder.h"

#include <QCoroTask>

namespace zv::test {

/// Everything a server test needs: a fresh settings store, a running test
/// server that the client is pointed at, the same signing keys on both
/// sides, a toast recorder and a sign-out counter. Create one per test
/// function (init/cleanup) so every test starts with no shared HTTP client.
class ApiTestFixture final
{
public:
    ApiTestFixture()
    {
        CoreHooks::reset();
        NetHooks::reset();
        DeploymentConfig::reset();
        KV::initAt(TestEnvironment::newFolder(QStringLiteral("api")));
        ServerHostConfig::clearCaches();
        ImageHostConfig::clearCaches();
        Configs::resetCaches();
        ProxyHttpOverrides::install();
        AbsRequest::dropSharedClient();
        OfflineNotice::reset();

        keys.applyToClient();
        server.setKeys(keys);
        // The pages start from books on the device; on the service they are their user's.
        server.booksOfFirstCaller = true;
        started = server.start();
        ServerHostConfig::updateSelectHost(server.baseUrl());
        NetHooks::signOut = [this] { ++signOuts; };
    }

    ~ApiTestFixture()
    {
        AbsRequest::dropSharedClient();
        CoreHooks::reset();
        NetHooks::reset();
        DeploymentConfig::reset();
    }
    Q_DISABLE_COPY_MOVE(ApiTestFixture)

    /// Signs a user in on both sides: the server knows the token, the client
    /// sends it and the user id.
    void signIn(const QString& userId, const QString& token)
    {
        server.addUser(userId, token);
        CoreHooks::userId = [userId] { return userId; };
        NetHooks::userToken = [token] { return std::optional<QString>(token); };
    }

    void signOut()
    {
        CoreHooks::userId = [] { return QString(); };
        NetHooks::userToken = [] { return std::optional<QString>(); };
    }

    /// Posts and waits for the result (tests only: this runs the event loop).
    static APIResult run(const AbsRequest& request, std::optional<int> timeOutInSec = std::nullopt)
    {
        return QCoro::waitFor(request.post(timeOutInSec));
    }

    server::SigningKeys keys;
    TestServer server;
    ToastRecorder toasts;
    int signOuts = 0;
    bool started = false;
};

} // namespace zv::test
