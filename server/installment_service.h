#pragma once

#include "server/request_router.h"

#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <functional>

namespace zv::server {

/// The "installment/submit" action: a signed-in user's new credit-card
/// installment plan. The server's own check has refused a "uid" that is
/// not the token's user; this action needs a caller and refuses (code 1001)
/// a "v" that is no plan: no JSON object, an id (plans are only created
/// here), a blank name or one over 20 characters, no account, periods
/// outside 1 to 9999, a principal not above 0, a negative interest, a start
/// that is no time, executed periods outside 0 to the periods or lying
/// ahead of now, an unknown remainder or interest rule, a flag outside the
/// two bits, no category with an id and a book, a book the caller may not
/// use (the router's `AccessRule`), and a principal or interest beyond what
/// the app can enter. An account that is not the user's credit card is
/// refused with 1002 (when `isCreditCard` is set). Ids come from the router's
/// id sequences.
///
/// The saved plan gets the next id and pack id, the caller as user, now as
/// creation and update time; the executed periods, and every later one
/// dated up to today (a plan that starts today), are booked at once as
/// spending bills of the category's book on the card, carrying the pack id,
/// the plan's remark, images and flags and the amounts of the shared
/// schedule, and the plan keeps what is still to repay (status -1 when every
/// period is booked). The reply holds "install" and "bills". With a store
/// the plans are kept on disk; a failed write answers 500.
///
/// "installment/list" answers the caller's plans as {"list"}, ordered by the
/// "sort" of "flts" (creation, status, principal, principal left, start,
/// periods left; creation time descending when absent or unreadable).
/// "installment/delete" ("did") removes one of the caller's plans; an id
/// the caller does not own is refused with 1002 and nothing changes. The
/// plan's bills are the user's and stay. Both need "uid" to be the token's user.
class InstallmentService final
{
public:
    explicit InstallmentService(RequestRouter& server);
    Q_DISABLE_COPY_MOVE(InstallmentService)

    /// The user's saved plans, in the order they were made.
    QList<QJsonObject> plans(const QString& userId) const;
    /// Answers the next calls with this code instead (0: normally).
    void failWith(int code) { m_failCode = code; }
    /// The "v" texts of the calls that reached the action.
    const QList<QString>& calls() const { return m_calls; }

    /// Whether the account is one of the user's credit cards; every account
    /// passes when not set.
    std::function<bool(const QString& userId, qint64 assetId)> isCreditCard;
    /// Hears of every bill booked for a plan (the local service syncs them).
    std::function<void(const QString& userId, const QJsonObject& bill)> onBill;
    /// Gives the id of a new bill when set (the local service keeps its
    /// counter across restarts).
    std::function<qint64()> newBillId;
    /// "Now" in epoch seconds; the shared clock when not set.
    std::function<qint64()> now;

private:
    ServerReply submit(const ServerRequest& r);
    ServerReply list(const ServerRequest& r);
    ServerReply remove(const ServerRequest& r);

    ServerStore* m_store = nullptr;
    AccessRule& m_access;
    IdSequences& m_ids;
    QHash<QString, QList<QJsonObject>> m_plans;
    QList<QString> m_calls;
    int m_failCode = 0;
};

} // namespace zv::server
