#pragma once

// Header-only: it uses the net layer, so only tests of net and the layers
// above include it.

#include "server/local_server.h"
#include "support/api_test_fixture.h"
#include "support/local_server_client.h"
#include "support/test_environment.h"

#include <QDir>

namespace zv::test {

/// The app's client against the bookkeeping service it ships with (the
/// zelvik-server code, in the test's process), as a user of `./run.sh` has
/// it: a fresh settings store, the service on a data folder of its own and
/// the client pointed at it with the deployment it writes. Create one per
/// test function.
class LocalServiceFixture final
{
public:
    LocalServiceFixture()
    {
        folder =
            QDir(TestEnvironment::newFolder(QStringLiteral("service"))).filePath(QStringLiteral("server"));
        started = server.start(folder);
        if (!started)
            return;
        pointClientAt(server);
    }
    Q_DISABLE_COPY_MOVE(LocalServiceFixture)

    // The settings store, hooks and toast recorder of a server test; its own
    // scripted server stays unused.
    ApiTestFixture api;
    zv::server::LocalServer server;
    QString folder;
    bool started = false;
};

} // namespace zv::test
