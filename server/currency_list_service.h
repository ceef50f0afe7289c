#pragma once

#include "server/request_router.h"

#include <QJsonObject>
#include <QList>
#include <QString>

namespace zv::server {

/// The "currency/listv2" action of the service: the catalogue with its
/// current prices, answered as the server's "list". A call without "uid" is
/// refused (code 1001) after the server's own checks.
class CurrencyListService final
{
public:
    explicit CurrencyListService(RequestRouter& server);
    Q_DISABLE_COPY_MOVE(CurrencyListService)

    /// The currencies (server JSON form) the next calls answer.
    void setCurrencies(const QList<QJsonObject>& currencies) { m_list = currencies; }
    /// The currencies for one request (by its language); `setCurrencies`'s when unset.
    std::function<QList<QJsonObject>(const ServerRequest&)> listFor;
    /// Answers the next calls with this code instead (0: answer normally).
    void failWith(int code) { m_failCode = code; }
    /// Holds every answer back this long.
    void delayBy(int ms) { m_delayMs = ms; }

    /// How many calls reached the action.
    int calls() const { return m_calls; }

    /// A catalogue entry: code and price against the common reference.
    static QJsonObject currency(const QString& symbol, double basePrice, const QString& sign = QString());

private:
    QList<QJsonObject> m_list;
    int m_calls = 0;
    int m_failCode = 0;
    int m_delayMs = 0;
};

} // namespace zv::server
