#pragma once

// Header-only: it uses the ui layer, so only tests of ui and above include it.

#include "db/asset_dao.h"
#include "support/asset_screen_fixture.h"
#include "server/debt_loan_service.h"
#include "support/fake_clock.h"

#include <QDateTime>
#include <QTest>

namespace zv::test {

/// A signed-in user of the debt and loan screens: the clock at 15 December
/// 2026, 10:00 local time, the asset screens' server, database and events
/// (`AssetScreenFixture`) and the server's debt and loan actions. Make one
/// per test function; check `ready()` before use.
class DebtLoanScreenFixture final
{
public:
    DebtLoanScreenFixture(const QString& userId, const QString& databaseName)
        : clock(QDateTime(QDate(2026, 12, 15), QTime(10, 0)).toMSecsSinceEpoch()), env(userId, databaseName),
          server(env.api->server)
    {
    }
    Q_DISABLE_COPY_MOVE(DebtLoanScreenFixture)

    bool ready() const { return env.ready; }

    /// Stores the assets on the device and, for the user, on the server.
    void storeOnBothSides(const QString& userId, const QList<Asset>& assets)
    {
        for (const Asset& a : assets) {
            [&] { QVERIFY(AssetDao().insertOrReplace(a).ok()); }();
            server.addAssets(userId, {a.toJson()});
        }
    }

    FakeClock clock;
    AssetScreenFixture env;
    server::DebtLoanService server;
};

} // namespace zv::test
