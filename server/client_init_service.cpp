/*
 * Answers client/init by recording the call and then taking the first reply that applies: the next
 * scripted one, the signed-in caller's stored configuration, or a plain success.
 */
#include "server/client_init_service.h"

namespace zv::server {

ClientInitService::ClientInitService(RequestRouter& server)
{
    server.setHandler(QStringLiteral("client"), QStringLiteral("init"), [this](const ServerRequest& r) {
        Call call;
        call.uid = r.field(QStringLiteral("uid"));
        call.v = r.field(QStringLiteral("v"));
        if (r.hasField(QStringLiteral("newinstall")))
            call.newInstall = r.field(QStringLiteral("newinstall"));
        // Recorded before a reply is chosen, so calls answered with a scripted error are listed
        // too.
        m_calls.append(call);
        if (!m_replies.isEmpty())
            return m_replies.dequeue();
        // Goes by the request's userId, not the "uid" field.
        if (userConfigsFor && !r.userId.isEmpty())
            return reply({}, {}, userConfigsFor(r.userId));
        return ServerReply::ok();
    });
}

ServerReply ClientInitService::reply(const QJsonObject& configs, const QJsonObject& userInfo,
                                     const QJsonObject& userConfigs)
{
    QJsonObject data;
    if (!configs.isEmpty())
        data.insert(QStringLiteral("configs"), configs);
    if (!userInfo.isEmpty())
        data.insert(QStringLiteral("userinfo"), userInfo);
    if (!userConfigs.isEmpty())
        data.insert(QStringLiteral("userconfigs"), userConfigs);
    return ServerReply::ok(data);
}

} // namespace zv::server
