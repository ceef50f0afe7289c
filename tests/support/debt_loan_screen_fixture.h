#pragma once

// Header-only: it uses the ui layer, so only tests of ui and above include it.

#include "support/asset_screen_fixture.h"
#include "support/debt_loan_service.h"
#include "support/fake_clock.h"

#include <QDateTime>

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

    FakeClock clock;
    AssetScreenFixture env;
    DebtLoanService server;
};

} // namespace zv::test
