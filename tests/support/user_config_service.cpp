/*
 * Answers a test server's "updateconfig" requests from memory. Each request is recorded first,
 * then refused or merged into the sender's stored settings, and values() returns the recorded
 * objects in order of arrival.
 */
#include "support/user_config_service.h"

#include <QJsonDocument>
#include <QJsonParseError>

namespace zv::test {

UserConfigService::UserConfigService(TestServer& server)
{
    server.setHandler(QStringLiteral("user"), QStringLiteral("updateconfig"), [this](const ServerRequest& r) {
        QJsonParseError error;
        const QJsonDocument doc = QJsonDocument::fromJson(r.field(QStringLiteral("v")).toUtf8(), &error);
        m_calls.append({r.userId, doc.object()});
        // The forced failure comes after the record and before the merge, so a call refused here
        // still shows in values() but changes no stored setting.
        if (m_failCode != 0)
            return ServerReply::error(m_failCode, QStringLiteral("failed")).after(m_delayMs);
        if (r.userId.isEmpty() || r.field(QStringLiteral("uid")) != r.userId)
            return ServerReply::error(1001, QStringLiteral("not signed in"));
        if (error.error != QJsonParseError::NoError || !doc.isObject())
            return ServerReply::error(1001, QStringLiteral("bad request"));
        QJsonObject& stored = m_configs[r.userId];
        const QJsonObject v = doc.object();
        // Keys missing from v survive: stored {a:1, b:2} with v {b:3} gives {a:1, b:3}.
        for (auto it = v.constBegin(); it != v.constEnd(); ++it)
            stored.insert(it.key(), it.value());
        return ServerReply::okWithoutData().after(m_delayMs);
    });
}

QList<QJsonObject> UserConfigService::values() const
{
    QList<QJsonObject> out;
    for (const auto& call : m_calls)
        out.append(call.second);
    return out;
}

} // namespace zv::test
