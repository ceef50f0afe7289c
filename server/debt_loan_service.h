#pragma once

#include "server/request_router.h"

#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <functional>

namespace zv::server {

/// The debt and loan actions of the service.
///
/// "asset/submit" stores the posted asset ("v") for the token's user: an
/// asset with id -1 gets the next id, the user and a creation time and, when
/// bills are on, the reply carries the opening bill the server makes for it
/// (type 6 for a debt, 7 for a loan, the absolute amount, the account of
/// "extra"'s "accountId" and its "bookid"); an asset with an id replaces the
/// stored one of that id and gets no bill. A call without "uid" or "v", or
/// with a "v" that is no JSON object, is refused (code 1001).
///
/// "asset/listloan" answers the user's stored assets of the sub-type "t" and
/// the "status", in the order they were stored; without "uid", "t" or
/// "status" it refuses with code 1001.
///
/// "asset/finish" finishes the user's stored debt or loan "did" (status 1,
/// "extra"."ftime" the start of the day "v" in seconds) when "v" is a date
/// "yyyy-MM-dd", and opens it again (status 0, "ftime" kept) without "v".
/// Without "uid" or "did", or with a "v" that is no such date, it refuses
/// with code 1001; an id the user does not hold gives code 1002.
class DebtLoanService final
{
public:
    explicit DebtLoanService(RequestRouter& server);
    Q_DISABLE_COPY_MOVE(DebtLoanService)

    /// One "asset/submit" call as it arrived.
    struct Submit
    {
        QString uid;
        QJsonObject asset;
        QJsonObject extra;
        bool hasExtra = false;
    };

    /// Stores assets (server JSON form) for a user as if submitted before.
    void addAssets(const QString& userId, const QList<QJsonObject>& assets);
    /// The user's stored assets, in order.
    QList<QJsonObject> assetsOf(const QString& userId) const { return m_assets.value(userId); }

    /// Whether a new debt or loan comes back with its opening bill (default on).
    void setMakesBills(bool on) { m_makesBills = on; }
    /// Gives the opening bill this type instead (0: 6 or 7 by the sub-type).
    void setBillType(int type) { m_billType = type; }
    /// Answers the next calls of both actions with this code (0: normally).
    void failWith(int code) { m_failCode = code; }
    /// Holds the next "asset/listloan" answers back, the first call by the
    /// first delay and so on.
    void delayListNext(const QList<int>& ms) { m_listDelays = ms; }
    /// Holds every "asset/submit" answer back this long.
    void delaySubmit(int ms) { m_submitDelay = ms; }
    /// Answers "asset/finish" with this code instead (0: normally).
    void failFinishWith(int code) { m_finishFailCode = code; }
    /// Holds every "asset/finish" answer back this long.
    void delayFinish(int ms) { m_finishDelay = ms; }

    /// Where "asset/listloan" and "asset/finish" find the user's assets when
    /// set (the local service keeps them with the other assets); the
    /// service's own list otherwise.
    std::function<QList<QJsonObject>(const QString& userId)> assetsFor;
    /// Hears of every asset "asset/finish" changed.
    std::function<void(const QString& userId, const QJsonObject& asset)> onChanged;

    const QList<Submit>& submits() const { return m_submits; }
    /// (uid, sub-type, status) of every "asset/listloan" call.
    struct ListCall
    {
        QString uid;
        int stype = -1;
        int status = -1;
    };
    const QList<ListCall>& listCalls() const { return m_listCalls; }
    /// One "asset/finish" call as it arrived.
    struct FinishCall
    {
        QString uid;
        QString assetId; // "did" as sent
        bool hasDate = false;
        QString date; // "v" as sent
    };
    const QList<FinishCall>& finishCalls() const { return m_finishCalls; }

    /// The bill a new debt or loan opens with: type 6 for a debt (sub-type
    /// 51), 7 for a loan, unless `type` names another; the absolute amount,
    /// the account of "extra"'s "accountId" and its "bookid".
    static QJsonObject openingBill(const QString& userId, const QJsonObject& asset, const QJsonObject& extra,
                                   qint64 billId, qint64 time, int type = 0);

    static constexpr qint64 kFirstAssetId = 7000;
    static constexpr qint64 kFirstBillId = 8000;
    /// Creation time of new assets (epoch seconds).
    static constexpr qint64 kCreateTime = 1700000000;

private:
    QList<QJsonObject> heldBy(const QString& userId) const;
    ServerReply submit(const ServerRequest& r);
    ServerReply listLoan(const ServerRequest& r);
    ServerReply finish(const ServerRequest& r);

    QHash<QString, QList<QJsonObject>> m_assets;
    QList<Submit> m_submits;
    QList<ListCall> m_listCalls;
    QList<FinishCall> m_finishCalls;
    QList<int> m_listDelays;
    qint64 m_nextAssetId = kFirstAssetId;
    qint64 m_nextBillId = kFirstBillId;
    bool m_makesBills = true;
    int m_billType = 0;
    int m_failCode = 0;
    int m_submitDelay = 0;
    int m_finishFailCode = 0;
    int m_finishDelay = 0;
};

} // namespace zv::server
