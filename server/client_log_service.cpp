/*
 * Files client/log reports per caller, in memory and, if the router has one, in the store. m_keys
 * keeps the order and m_texts the texts under joined keys, so the two must change together. The
 * constructor reloads both from the store before it registers the handler.
 */
#include "server/client_log_service.h"

namespace zv::server {

namespace {

const QString kLogKind = QStringLiteral("clientlog");

QString textKey(const QString& userId, const QString& key)
{
    return userId + QLatin1Char('|') + key;
}

} // namespace

ClientLogService::ClientLogService(RequestRouter& server) : m_store(server.store())
{
    server.access().onUserRemoved([this](const QString& userId) {
        for (const QString& key : m_keys.take(userId))
            m_texts.remove(textKey(userId, key));
        if (m_store)
            m_store->removeOwned(kLogKind, userId);
    });
    if (m_store) {
        for (const ServerStore::Row& row : m_store->rows(kLogKind)) {
            m_keys[row.owner] << row.key;
            m_texts.insert(textKey(row.owner, row.key), row.body.value(QStringLiteral("text")).toString());
            // Numbering resumes after the highest stored key: "41:abc" makes the next number 42,
            // so new keys cannot collide with kept ones.
            m_next = std::max(m_next, row.key.section(QLatin1Char(':'), 0, 0).toLongLong() + 1);
        }
    }
    server.setHandler(QStringLiteral("client"), QStringLiteral("log"),
                      [this](const ServerRequest& r) { return handle(r); });
}

QStringList ClientLogService::reports(const QString& userId) const
{
    QStringList out;
    for (const QString& key : m_keys.value(userId))
        out << m_texts.value(textKey(userId, key));
    return out;
}

ServerReply ClientLogService::handle(const ServerRequest& r)
{
    const QString logId = r.field(QStringLiteral("did")).trimmed();
    const QString text = r.field(QStringLiteral("v"));
    if (logId.isEmpty() || text.isEmpty())
        return ServerReply::error(1001, QStringLiteral("bad request: a report needs \"did\" and \"v\""));
    if (text.size() > kMaxTextChars)
        return ServerReply::error(1001, QStringLiteral("bad request: the report is too long"));
    // The app may send one log twice; a running number keeps both apart.
    const QString key = QString::number(m_next++) + QLatin1Char(':') + logId.left(64);
    const QJsonObject body{{QStringLiteral("id"), logId.left(64)}, {QStringLiteral("text"), text}};
    // The store comes first: when it fails, the lists in memory stay unchanged and only the number
    // is used up.
    if (m_store && !m_store->put(kLogKind, r.userId, key, body))
        return ServerReply::error(500, QStringLiteral("storage failure, nothing was saved"));
    QStringList& keys = m_keys[r.userId];
    keys << key;
    m_texts.insert(textKey(r.userId, key), text);
    // The new report is already counted, so the 101st pushes out the oldest from the list, the
    // texts and the store.
    while (keys.size() > kKeptPerCaller) {
        const QString oldest = keys.takeFirst();
        m_texts.remove(textKey(r.userId, oldest));
        if (m_store)
            m_store->remove(kLogKind, r.userId, oldest);
    }
    return ServerReply::ok();
}

} // namespace zv::server
