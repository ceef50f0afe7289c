#pragma once

#include "support/test_server.h"

#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QPair>
#include <QString>

namespace zv::test {

/// The "asset/list" action of the test server: per user, a list of shown
/// (status 0) and one of hidden (status 2) assets, answered as the server's
/// "list". Another status is refused (code 1001), as is a call whose "uid"
/// is missing. The server's own checks apply first (the "uid" must be the
/// token's user).
class AssetListService final
{
public:
    explicit AssetListService(TestServer& server);
    Q_DISABLE_COPY_MOVE(AssetListService)

    /// The assets (server JSON form) the user has with that status.
    void setAssets(const QString& userId, int status, const QList<QJsonObject>& assets);
    /// Answers the next calls with this code instead (0: answer normally).
    void failWith(int code) { m_failCode = code; }

    /// (uid, status) of every call that reached the action.
    const QList<QPair<QString, int>>& calls() const { return m_calls; }

private:
    QHash<QString, QList<QJsonObject>> m_lists; // "<uid>/<status>"
    QList<QPair<QString, int>> m_calls;
    int m_failCode = 0;
};

} // namespace zv::test
