#pragma once

#include "server/request_router.h"

#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QPair>
#include <QString>

namespace zv::server {

/// The "user/updateconfig" action of the service: "v" is a JSON object
/// of configuration names to values, merged into the calling user's stored
/// configuration. Every call that reaches the action is recorded with its
/// user. The server's own checks (signature, the token owning "uid") apply
/// first; a call without a signed-in user or without "uid" is then refused
/// (code 1001), as is a "v" that is no JSON object or an empty one.
///
/// With the server's store every user's configuration is kept there, so it
/// survives a restart; `config` answers it for the client's start-up call.
class UserConfigService final
{
public:
    explicit UserConfigService(RequestRouter& server);
    Q_DISABLE_COPY_MOVE(UserConfigService)

    /// Answers the next calls with this code instead (0: answer normally).
    void failWith(int code) { m_failCode = code; }
    /// Holds every answer back this long.
    void delayBy(int ms) { m_delayMs = ms; }

    /// (user id, "v") of every call that reached the action, refused ones included.
    const QList<QPair<QString, QJsonObject>>& calls() const { return m_calls; }
    /// The "v" objects of the calls only.
    QList<QJsonObject> values() const;
    /// What the user's configuration holds after the accepted calls.
    QJsonObject config(const QString& userId) const { return m_configs.value(userId); }

private:
    QHash<QString, QJsonObject> m_configs;
    ServerStore* m_store = nullptr;
    QList<QPair<QString, QJsonObject>> m_calls;
    int m_failCode = 0;
    int m_delayMs = 0;
};

} // namespace zv::server
