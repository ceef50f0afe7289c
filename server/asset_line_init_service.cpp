/*
 * Remembers which users have made the "assetline/init" call. The constructor loads them from the
 * store, hooks user removal and registers the handler; init() adds a user on the first call and
 * gives the same answer on later ones. Lookups go to the in-memory set, and the store, when there
 * is one, mirrors it.
 */
#include "server/asset_line_init_service.h"

#include <QJsonObject>

namespace zv::server {

namespace {

const QString kKind = QStringLiteral("assetline_init");

} // namespace

AssetLineInitService::AssetLineInitService(RequestRouter& server) : m_store(server.store())
{
    server.access().onUserRemoved([this](const QString& userId) {
        m_users.remove(userId);
        if (m_store)
            m_store->removeOwned(kKind, userId);
    });
    if (m_store) {
        for (const ServerStore::Row& row : m_store->rows(kKind))
            m_users.insert(row.owner);
    }
    server.setHandler(QStringLiteral("assetline"), QStringLiteral("init"),
                      [this](const ServerRequest& r) { return init(r); });
}

ServerReply AssetLineInitService::init(const ServerRequest& r)
{
    m_calls << r.field(QStringLiteral("uid"));
    if (m_failCode != 0)
        return ServerReply::error(m_failCode, QStringLiteral("failed")).after(m_delayMs);
    // The server's check has already refused a "uid" that is not the token's user.
    if (r.userId.isEmpty() || !r.hasField(QStringLiteral("uid")))
        return ServerReply::error(1001, QStringLiteral("not signed in"));
    // The record is written before the set is changed, so after a failed write the user still
    // counts as new and the next call tries again.
    if (!m_users.contains(r.userId)) {
        if (m_store && !m_store->put(kKind, r.userId, r.userId, QJsonObject{{QStringLiteral("v"), 1}}))
            return ServerReply::error(500, QStringLiteral("storage failure, nothing was saved"));
        m_users.insert(r.userId);
    }
    return ServerReply::ok(QJsonObject{{QStringLiteral("v"), 1}}).after(m_delayMs);
}

} // namespace zv::server
