/*
 * Keeps each user's months in memory, keyed by data id, and mirrors them in the store when there
 * is one. The constructor fills the map from the stored rows and registers three handlers, which
 * list, add or replace, and remove months of the signed-in user. submit() checks the whole array
 * before it keeps a month, then writes the store and after it the map. The failure code and the
 * delay are shared by all three handlers.
 */
#include "server/asset_line_service.h"

#include "server/amount_limits.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>

#include <cmath>

namespace zv::server {

namespace {

const QString kKind = QStringLiteral("assetline");

/// A whole number sent as a number or as its text; none otherwise.
std::optional<qint64> wholeNumber(const QJsonValue& value)
{
    if (value.isString()) {
        bool ok = false;
        // The whole text must be a number: "12" gives 12, while "12a" and an empty text give none.
        const qint64 n = value.toString().toLongLong(&ok);
        return ok ? std::optional<qint64>(n) : std::nullopt;
    }
    if (!value.isDouble())
        return std::nullopt;
    const double d = value.toDouble();
    // A fraction is refused, not rounded: 12.5 differs from its floor 12 and gives none, 12.0
    // equals it and gives 12.
    if (!std::isfinite(d) || d != std::floor(d))
        return std::nullopt;
    return value.toInteger();
}

QJsonArray arrayOf(const ServerRequest& r, bool* ok)
{
    QJsonParseError error;
    // Text that does not parse, or parses to an object, clears *ok and returns an empty array, so
    // callers must look at *ok to tell that from a sent "[]".
    const QJsonDocument doc = QJsonDocument::fromJson(r.field(QStringLiteral("v")).toUtf8(), &error);
    *ok = error.error == QJsonParseError::NoError && doc.isArray();
    return doc.array();
}

} // namespace

AssetLineService::AssetLineService(RequestRouter& server) : m_store(server.store())
{
    server.access().onUserRemoved([this](const QString& userId) {
        m_months.remove(userId);
        if (m_store)
            m_store->removeOwned(kKind, userId);
    });
    if (m_store) {
        // A row's owner is the user, its key the data id and its body the month exactly as it is
        // listed.
        for (const ServerStore::Row& row : m_store->rows(kKind))
            m_months[row.owner].insert(row.key, row.body);
    }
    const QString controller = QStringLiteral("assetline");
    server.setHandler(controller, QStringLiteral("list"), [this](const ServerRequest& r) {
        if (m_failCode != 0)
            return ServerReply::error(m_failCode, QStringLiteral("failed")).after(m_delayMs);
        if (r.userId.isEmpty() || !r.hasField(QStringLiteral("uid")))
            return ServerReply::error(1001, QStringLiteral("not signed in"));
        QJsonArray list;
        // The map is sorted by data id as text, so months come in that order and not by number:
        // "1020240131" stands before "920240131". A user without months gets an empty list.
        for (const QJsonObject& month : m_months.value(r.userId))
            list.append(month);
        return ServerReply::ok(QJsonObject{{QStringLiteral("list"), list}}).after(m_delayMs);
    });
    server.setHandler(controller, QStringLiteral("submit"), [this](const ServerRequest& r) { return submit(r); });
    server.setHandler(controller, QStringLiteral("reset"), [this](const ServerRequest& r) { return reset(r); });
}

ServerReply AssetLineService::submit(const ServerRequest& r)
{
    // Noted before the checks, so refused calls and calls answered with the failure code are in
    // the list too.
    m_submitCalls << r.field(QStringLiteral("v"));
    if (m_failCode != 0)
        return ServerReply::error(m_failCode, QStringLiteral("failed")).after(m_delayMs);
    // The server's check has already refused a "uid" that is not the token's user.
    if (r.userId.isEmpty() || !r.hasField(QStringLiteral("uid")))
        return ServerReply::error(1001, QStringLiteral("not signed in"));
    bool ok = false;
    const QJsonArray values = arrayOf(r, &ok);
    if (!ok || values.isEmpty())
        return ServerReply::error(1001, QStringLiteral("bad request"));
    static const QRegularExpression date(QStringLiteral("^\\d{8}$"));
    // Checked months are gathered here first, so a bad third month refuses the call while the
    // first two are still unstored.
    QList<QJsonObject> months;
    for (const QJsonValue& value : values) {
        const QJsonObject in = value.toObject();
        const auto assetId = wholeNumber(in.value(QStringLiteral("assetid")));
        const auto time = wholeNumber(in.value(QStringLiteral("time")));
        const QString dataId = in.value(QStringLiteral("dataid")).toString();
        const QJsonValue amount = in.value(QStringLiteral("value"));
        if (!value.isObject() || !assetId || !time || !amount.isDouble() || !AmountLimits::fits(amount.toDouble()))
            return ServerReply::error(1001, QStringLiteral("bad month"));
        // The data id is split by the asset id's own length. For asset 12, "1220240131" leaves
        // "20240131", which is eight digits and passes; for asset 1 the same text leaves nine
        // digits and is refused. The digits are not checked to be a real date.
        const QString prefix = QString::number(*assetId);
        if (!dataId.startsWith(prefix) || !date.match(dataId.mid(prefix.size())).hasMatch())
            return ServerReply::error(1001, QStringLiteral("bad data id"));
        // Asked only once the month's form is good, so a malformed month answers 1001 even when
        // its asset is unknown.
        if (ownsAsset && !ownsAsset(r.userId, *assetId))
            return ServerReply::error(1002, QStringLiteral("no such asset"));
        // The month is built anew from the checked values, so other fields the caller sent are
        // dropped, and an asset id or time sent as text is kept as a number.
        months << QJsonObject{{QStringLiteral("dataid"), dataId},
                              {QStringLiteral("userid"), r.userId},
                              {QStringLiteral("assetid"), *assetId},
                              {QStringLiteral("time"), *time},
                              {QStringLiteral("value"), amount.toDouble()}};
    }
    if (m_store) {
        for (const QJsonObject& month : std::as_const(months)) {
            if (!m_store->put(kKind, r.userId, month.value(QStringLiteral("dataid")).toString(), month))
                return ServerReply::error(500, QStringLiteral("storage failure, nothing was saved"));
        }
    }
    QJsonArray list;
    for (const QJsonObject& month : std::as_const(months)) {
        // A data id sent twice in one call ends as one month in the map, the later one, while the
        // answer lists both.
        m_months[r.userId].insert(month.value(QStringLiteral("dataid")).toString(), month);
        list.append(month);
    }
    return ServerReply::ok(QJsonObject{{QStringLiteral("list"), list}}).after(m_delayMs);
}

ServerReply AssetLineService::reset(const ServerRequest& r)
{
    m_resetCalls << r.field(QStringLiteral("v"));
    if (m_failCode != 0)
        return ServerReply::error(m_failCode, QStringLiteral("failed")).after(m_delayMs);
    if (r.userId.isEmpty() || !r.hasField(QStringLiteral("uid")))
        return ServerReply::error(1001, QStringLiteral("not signed in"));
    bool ok = false;
    const QJsonArray ids = arrayOf(r, &ok);
    // Unlike submit, an empty array is accepted here: the loop does nothing and the call succeeds.
    if (!ok)
        return ServerReply::error(1001, QStringLiteral("bad request"));
    // This makes an empty map for a user who has none. The reference holds through the loop
    // because no other user is added to m_months meanwhile.
    QMap<QString, QJsonObject>& mine = m_months[r.userId];
    for (const QJsonValue& id : ids) {
        const QString dataId = id.toString();
        if (!mine.contains(dataId))
            continue; // another user's month, or none
        // The record goes before the month in memory, so a failed removal leaves this month in
        // both. Months handled earlier in the loop stay removed.
        if (m_store && !m_store->remove(kKind, r.userId, dataId))
            return ServerReply::error(500, QStringLiteral("storage failure"));
        mine.remove(dataId);
    }
    return ServerReply::okWithoutData().after(m_delayMs);
}

// Writes one month to the store and then to the map, replacing a month with the same data id. A
// failed write returns false with the map as it was; without a store only the map is changed.
bool AssetLineService::store(const QString& userId, const QJsonObject& month)
{
    const QString dataId = month.value(QStringLiteral("dataid")).toString();
    if (m_store && !m_store->put(kKind, userId, dataId, month))
        return false;
    m_months[userId].insert(dataId, month);
    return true;
}

void AssetLineService::put(const QString& userId, const QJsonObject& month)
{
    QJsonObject stored = month;
    // The owner is set over whatever the month carries, as submit does. None of submit's other
    // checks run here, so the month must already have a proper "dataid", which becomes its key.
    stored.insert(QStringLiteral("userid"), userId);
    store(userId, stored);
}

} // namespace zv::server
