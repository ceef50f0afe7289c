/*
 * Answers the test server's asset list calls from lists a test has stored under a joint user and
 * status key. The handler captures this object, so it must outlive the calls.
 */
#include "support/asset_list_service.h"

#include <QJsonArray>

namespace zv::test {

namespace {

QString listKey(const QString& userId, int status)
{
    return userId + QLatin1Char('/') + QString::number(status);
}

} // namespace

AssetListService::AssetListService(TestServer& server)
{
    server.setHandler(QStringLiteral("asset"), QStringLiteral("list"), [this](const ServerRequest& r) {
        bool ok = false;
        const int status = r.field(QStringLiteral("status")).toInt(&ok);
        const QString uid = r.field(QStringLiteral("uid"));
        // Recorded before the checks, so refused calls count too; a status that is not a number is
        // noted as -1.
        m_calls.append({uid, ok ? status : -1});
        if (m_failCode != 0)
            return ServerReply::error(m_failCode, QStringLiteral("failed"));
        if (!r.hasField(QStringLiteral("uid")) || !ok || (status != 0 && status != 2))
            return ServerReply::error(1001, QStringLiteral("bad request"));
        QJsonArray items;
        // A user with no stored list gets an empty one.
        for (const QJsonObject& asset : m_lists.value(listKey(uid, status)))
            items.append(asset);
        return ServerReply::ok(QJsonObject{{QStringLiteral("list"), items}});
    });
}

void AssetListService::setAssets(const QString& userId, int status, const QList<QJsonObject>& assets)
{
    m_lists.insert(listKey(userId, status), assets);
}

} // namespace zv::test
