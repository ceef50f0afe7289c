#pragma once

#include "server/request_router.h"

#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

namespace zv::server {

/// The "bill/refund2" action of the service. Each user has source bills
/// (server JSON form); a refund of one of them ("did") with the values in
/// "v" creates a refund bill, or changes the one named by "billid", notes it
/// in the source's "rfds" map and answers the updated source and the refund
/// under "list". A source the token's user does not have is refused (code
/// 1002), as is an amount that is not above 0 or a "v" that is no JSON
/// object (1001). The server's own checks apply first.
class RefundService final
{
public:
    explicit RefundService(RequestRouter& server);
    Q_DISABLE_COPY_MOVE(RefundService)

    void putSource(const QString& userId, const QJsonObject& bill);
    /// Answers the next calls with this code instead (0: normally).
    void failWith(int code) { m_failCode = code; }
    /// The "v" objects of the calls that reached the action.
    const QList<QJsonObject>& calls() const { return m_calls; }
    QJsonObject source(const QString& userId, qint64 id) const;

    /// Where the source bill (and a refund being changed) is found when set:
    /// the local service reads the user's synced bills; the bills put here
    /// otherwise.
    std::function<std::optional<QJsonObject>(const QString& userId, qint64 id)> findBill;
    /// Hears of the changed source and the new or changed refund.
    std::function<void(const QString& userId, const QJsonObject& bill)> onBill;
    /// Gives the id of a new refund bill when set (the local service keeps
    /// its counter across restarts).
    std::function<qint64()> newBillId;

private:
    QHash<QString, QHash<qint64, QJsonObject>> m_sources;
    QHash<qint64, QJsonObject> m_refunds;
    QList<QJsonObject> m_calls;
    qint64 m_nextId = 7'000'000;
    int m_failCode = 0;
};

} // namespace zv::server
