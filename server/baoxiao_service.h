#pragma once

#include "server/request_router.h"

#include <QHash>
#include <QJsonObject>
#include <QSet>
#include <QList>
#include <QString>

namespace zv::server {

class AssetListService;
class BillSyncServer;

/// The reimbursement actions of the server ("baoxiao"). The bills are the
/// user's bills of the bill store, so what a reimbursement writes reaches
/// the user's other devices by the next pull; accounts are those of the
/// asset lists. The server has already checked that "uid" is the token's
/// user; a call without "uid" gets 1001.
///
/// - "baoxiao": "v" a JSON object from ids of the user's reimbursable bills
///   (type 5) to {"money": part} or {"curr": {ss, sv, ts, tv, bs, bv}};
///   "bxtime" whole epoch seconds; "did" an account of the user, optional.
///   Writes one reimbursement record (type 21, "bxsid" the bill) per member,
///   notes it in the bill's "bxs" and answers {"asset", "bills"} (the
///   updated bills, then the records). The records move the account as
///   every bill does (`BalanceLedger` on the bill store), and "asset" is the
///   account after them.
///   A bill or account the user does not have refuses the whole call with
///   1002, a malformed "v", a part below 0 or a missing "bxtime" with 1001.
/// - "cancelbaoxiao": "v" a JSON array of the user's reimbursable bills;
///   removes every record of those bills (named in "bxs" or naming the bill
///   in "bxsid"), which takes their parts off their accounts, empties "bxs" and
///   answers {"list": the ids}.
/// - "upgradev2": answers {"v": `upgradeAnswer`} and notes the user as
///   upgraded when it is 1.
/// With the server's store the record counter and the upgraded users are kept there.
class BaoxiaoService final
{
public:
    BaoxiaoService(RequestRouter& server, BillSyncServer& bills, AssetListService* assets);
    Q_DISABLE_COPY_MOVE(BaoxiaoService)

    static constexpr qint64 kFirstRecordId = 8'100'000'000'000'000'000LL;

    /// What "upgradev2" answers as "v".
    int upgradeAnswer = 1;
    bool isUpgraded(const QString& userId) const { return m_upgraded.contains(userId); }

    /// Answers the next calls of the action with this code (0: normally).
    void failWith(const QString& action, int code) { m_fail[action] = code; }
    /// The "v" objects of the "baoxiao" calls that were accepted, in order.
    const QList<QJsonObject>& splits() const { return m_splits; }
    int calls(const QString& action) const { return m_calls.value(action); }

private:
    ServerReply baoxiao(const ServerRequest& r);
    ServerReply cancel(const ServerRequest& r);
    ServerReply upgrade(const ServerRequest& r);
    std::optional<ServerReply> refused(const QString& action, const ServerRequest& r);
    qint64 nextRecordId();

    RequestRouter& m_server;
    BillSyncServer& m_bills;
    AssetListService* m_assets;
    QHash<QString, int> m_fail;
    QHash<QString, int> m_calls;
    QList<QJsonObject> m_splits;
    QSet<QString> m_upgraded;
    qint64 m_nextId = kFirstRecordId;
};

} // namespace zv::server
