/*
 * Keeps each user's configuration in memory and, when the router has a store, in its rows as well.
 * The constructor does the wiring: it loads the stored rows, follows user removal, and sets the
 * handler that records, checks, merges and saves a call.
 */
#include "server/user_config_service.h"

#include <QJsonDocument>
#include <QJsonParseError>

namespace zv::server {

namespace {

const QString kConfigKind = QStringLiteral("userconfig");
const QString kConfigKey = QStringLiteral("config");

} // namespace

UserConfigService::UserConfigService(RequestRouter& server) : m_store(server.store())
{
    // A removed user leaves both the memory and the store, so a later start does not load the
    // configuration again.
    server.access().onUserRemoved([this](const QString& userId) {
        m_configs.remove(userId);
        if (m_store)
            m_store->removeOwned(kConfigKind, userId);
    });
    if (m_store) {
        for (const ServerStore::Row& row : m_store->rows(kConfigKind))
            m_configs.insert(row.owner, row.body);
    }
    server.setHandler(QStringLiteral("user"), QStringLiteral("updateconfig"), [this](const ServerRequest& r) {
        QJsonParseError error;
        const QJsonDocument doc = QJsonDocument::fromJson(r.field(QStringLiteral("v")).toUtf8(), &error);
        // Recorded ahead of the checks; text that does not parse is recorded as an empty object.
        m_calls.append({r.userId, doc.object()});
        if (m_failCode != 0)
            return ServerReply::error(m_failCode, QStringLiteral("failed")).after(m_delayMs);
        // The server's check has already refused a "uid" that is not the token's user.
        if (r.userId.isEmpty() || !r.hasField(QStringLiteral("uid")))
            return ServerReply::error(1001, QStringLiteral("not signed in"));
        if (error.error != QJsonParseError::NoError || !doc.isObject() || doc.object().isEmpty())
            return ServerReply::error(1001, QStringLiteral("bad request"));
        // The merge is by top-level name: {"a":1,"b":2} with {"b":3} becomes {"a":1,"b":3}, and a
        // nested object is replaced whole.
        QJsonObject stored = m_configs.value(r.userId);
        const QJsonObject v = doc.object();
        for (auto it = v.constBegin(); it != v.constEnd(); ++it)
            stored.insert(it.key(), it.value());
        // The store is written first, so after a failed write the memory still holds the old
        // configuration.
        if (m_store && !m_store->put(kConfigKind, r.userId, kConfigKey, stored))
            return ServerReply::error(500, QStringLiteral("storage failure, nothing was saved"));
        m_configs.insert(r.userId, stored);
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

} // namespace zv::server
