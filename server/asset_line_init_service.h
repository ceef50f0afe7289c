#pragma once

#include "server/request_router.h"

#include <QSet>
#include <QString>
#include <QStringList>

namespace zv::server {

/// "assetline/init" of the service: prepares a user's net-worth records.
/// The call records the caller as initialised (kept in the server's store, so
/// it survives a restart) and answers {"v": 1}; a second call answers the
/// same and changes nothing. The server's own checks (signature, the token
/// owning "uid") come first; a call without a signed-in caller, or without
/// "uid", is refused with 1001.
class AssetLineInitService final
{
public:
    explicit AssetLineInitService(RequestRouter& server);
    Q_DISABLE_COPY_MOVE(AssetLineInitService)

    /// Answers the next calls with this code instead (0: normally).
    void failWith(int code) { m_failCode = code; }
    /// Holds every answer back this long.
    void delayBy(int ms) { m_delayMs = ms; }

    bool isInitialised(const QString& userId) const { return m_users.contains(userId); }
    /// The "uid" of every call that reached the action.
    const QStringList& calls() const { return m_calls; }

private:
    ServerReply init(const ServerRequest& r);

    QSet<QString> m_users;
    ServerStore* m_store = nullptr;
    QStringList m_calls;
    int m_failCode = 0;
    int m_delayMs = 0;
};

} // namespace zv::server
