#pragma once

#include "db/db_result.h"
#include "model/asset.h"

#include <QList>
#include <QSet>
#include <QString>

namespace zv {

/// The balances the device holds ahead of the service. A bill waiting for
/// the push has moved its accounts here already, while the service's
/// balance of them lacks its effect (or, when the answer to a push was
/// lost, holds it already and the bill goes out again). Until the push is
/// answered the device's own figures of those accounts are the right ones:
/// a list from the service leaves them as they are, so that a balance is
/// never taken without a waiting bill or with one counted twice.
class PendingBalances final
{
public:
    PendingBalances() = delete;

    /// The accounts (own, transfer-out, transfer-in) named by the user's
    /// bills waiting for the push, deletions included.
    static DbResult<QSet<qint64>> accountIds(const QString& userId);
    /// Gives each listed account that a waiting bill names the balance, and
    /// a debt or loan its principal and repaid sum, of its stored row; one
    /// without a stored row stays as listed.
    static DbResult<void> keepLocal(const QString& userId, QList<Asset>& listed);
};

} // namespace zv
