/*
 * Registers one handler that answers a catalogue request from `listFor` when it is set and from
 * the stored list otherwise, with a forced failure code taking precedence over both.
 */
#include "server/currency_list_service.h"

#include <QJsonArray>

namespace zv::server {

CurrencyListService::CurrencyListService(RequestRouter& server)
{
    // The lambda captures `this`, so the object must stay alive while the router can still call
    // the handler.
    server.setHandler(QStringLiteral("currency"), QStringLiteral("listv2"), [this](const ServerRequest& r) {
        // Counted before the checks, so forced failures and calls without "uid" count too.
        ++m_calls;
        if (m_failCode != 0)
            return ServerReply::error(m_failCode, QStringLiteral("failed")).after(m_delayMs);
        if (!r.hasField(QStringLiteral("uid")))
            return ServerReply::error(1001, QStringLiteral("bad request"));
        QJsonArray items;
        for (const QJsonObject& c : listFor ? listFor(r) : m_list)
            items.append(c);
        return ServerReply::ok(QJsonObject{{QStringLiteral("list"), items}}).after(m_delayMs);
    });
}

QJsonObject CurrencyListService::currency(const QString& symbol, double basePrice, const QString& sign)
{
    return QJsonObject{{QStringLiteral("symbol"), symbol},
                       {QStringLiteral("name"), symbol},
                       {QStringLiteral("sign"), sign.isEmpty() ? symbol : sign},
                       {QStringLiteral("baseprice"), basePrice},
                       {QStringLiteral("pricetime"), 1700000000}};
}

} // namespace zv::server
