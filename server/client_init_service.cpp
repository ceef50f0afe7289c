#include "server/client_init_service.h"

namespace zv::test {

ClientInitService::ClientInitService(TestServer& server)
{
    server.setHandler(QStringLiteral("client"), QStringLiteral("init"), [this](const ServerRequest& r) {
        Call call;
        call.uid = r.field(QStringLiteral("uid"));
        call.v = r.field(QStringLiteral("v"));
        if (r.hasField(QStringLiteral("newinstall")))
            call.newInstall = r.field(QStringLiteral("newinstall"));
        m_calls.append(call);
        return m_replies.isEmpty() ? ServerReply::ok() : m_replies.dequeue();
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

} // namespace zv::test
