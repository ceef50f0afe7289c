#pragma once

// Header-only: it uses the net layer, so only tests of net and the layers
// above include it.

#include "core/deployment_config.h"
#include "core/server_host_config.h"
#include "net/abs_request.h"
#include "server/local_server.h"

#include <QJsonObject>

namespace zv::test {

/// Points the client at a local service run in the test's own process: its
/// deployment values (signing, hosts, storage) and its address, with a new
/// shared HTTP client.
inline void pointClientAt(server::LocalServer& server)
{
    const QJsonObject values = server.deployment();
    for (auto it = values.begin(); it != values.end(); ++it) {
        if (it->isString())
            DeploymentConfig::set(it.key(), it->toString());
    }
    ServerHostConfig::updateSelectHost(server.baseUrl());
    AbsRequest::dropSharedClient();
}

} // namespace zv::test
