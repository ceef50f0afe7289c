#pragma once

#include "server/bill_sync_server.h"

#include <QJsonObject>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

namespace zv::server {

class AssetListService;

/// Keeps the service's accounts following their bills: every change of a
/// user's bill store (a bill synced in, one the service itself makes, an
/// edit, a deletion) moves the balances of the accounts the bill names by
/// `BillBalanceRule`, the rule the app applies on the device. An edited
/// bill's old effect is undone before its new one is applied; an edit that
/// leaves the effect as it was (a remark, a category, a book) moves
/// nothing. A refundable bill that is deleted takes its refunds and
/// reimbursement records with it, as the app does on the device.
///
/// It listens to the bill store from construction on. The changes are
/// written through `Accounts` while the request that changed the bill runs,
/// so they share its transaction; changes told together write each account
/// once, after the last of them. A bill or account that cannot be read, or
/// an account id the user does not hold, moves nothing.
class BalanceLedger final
{
public:
    /// How the ledger reads and writes a user's accounts (server JSON form).
    struct Accounts
    {
        std::function<std::optional<QJsonObject>(const QString& userId, qint64 id)> find;
        std::function<void(const QString& userId, const QJsonObject& account)> store;
    };

    BalanceLedger(BillSyncServer& bills, Accounts accounts);
    ~BalanceLedger();
    Q_DISABLE_COPY_MOVE(BalanceLedger)

    /// Accounts kept only in the asset lists.
    static Accounts over(AssetListService& lists);

    /// The user's base currency, in which an account without a currency of
    /// its own counts a refund; "CNY" when unset or empty.
    std::function<QString(const QString& userId)> baseCurrencyOf;

    /// A bill of the user changed: `before` none for a new bill, `after` none
    /// for a deleted one.
    void billChanged(const QString& userId, const std::optional<QJsonObject>& before,
                     const std::optional<QJsonObject>& after);
    /// Bills of the user changed, in this order: each account they move is
    /// read and written once for the lot (an import's chunk moves the same
    /// few accounts hundreds of times).
    void billsChanged(const QString& userId, const QList<BillSyncServer::BillChange>& changes);

private:
    BillSyncServer& m_bills;
    Accounts m_accounts;
};

} // namespace zv::server
