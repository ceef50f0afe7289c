#pragma once

#include "server/request_router.h"

#include <QJsonObject>
#include <QList>
#include <QQueue>
#include <QString>

#include <functional>

#include <optional>

namespace zv::server {

/// The "client/init" action of the service: records who asked, with
/// which configuration version and install mark, and answers the scripted
/// replies in order; with none left it answers code 200 with empty data.
/// The server's own checks still apply first: a "uid" must be the user of
/// the login token. With `userConfigsFor` set, a call with no scripted reply
/// left answers the caller's stored configuration as "userconfigs".
class ClientInitService final
{
public:
    /// One call as the server saw it.
    struct Call
    {
        QString uid;
        QString v;
        /// The "newinstall" field; none when it was not sent.
        std::optional<QString> newInstall;
    };

    explicit ClientInitService(RequestRouter& server);
    Q_DISABLE_COPY_MOVE(ClientInitService)

    /// Queues the reply of the next call.
    void script(const ServerReply& reply) { m_replies.enqueue(reply); }

    /// A code-200 reply whose data holds the parts given (empty objects are
    /// left out).
    static ServerReply reply(const QJsonObject& configs, const QJsonObject& userInfo = {},
                             const QJsonObject& userConfigs = {});

    const QList<Call>& calls() const { return m_calls; }

    /// The stored configuration of a signed-in user (an empty object: none).
    std::function<QJsonObject(const QString& userId)> userConfigsFor;

private:
    QQueue<ServerReply> m_replies;
    QList<Call> m_calls;
};

} // namespace zv::server
