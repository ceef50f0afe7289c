#pragma once

#include <QCoroTask>
#include <QString>

namespace zv {

/// The check behind the proxy form's "Test" button: after a short pause, one
/// GET of the public currency list on the API host, through the proxy under
/// test on a client of its own, so no other request of the application ever
/// passes through a proxy that was only being tried.
class ProxyConnectionTest final
{
public:
    ProxyConnectionTest() = delete;

    static constexpr int kTimeoutSec = 5;
    static constexpr int kWaitMs = 300;
    static QString path() { return QStringLiteral("clientweb/currencylist"); }

    /// Whether the API host at `baseUrl` answered through the proxy
    /// ("host:port") with a status from 200 to 400. A malformed proxy text, a
    /// refused connection, a time-out or any other status is a failure.
    static QCoro::Task<bool> run(QString proxy, QString baseUrl);
};

} // namespace zv
