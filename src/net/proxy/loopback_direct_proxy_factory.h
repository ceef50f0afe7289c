#pragma once

#include <QNetworkProxy>
#include <QNetworkProxyFactory>

namespace zv {

/// The saved proxy for every address but this machine's own: a request to a
/// loopback address (127.0.0.0/8, ::1, "localhost") goes straight to it, so
/// the local service's requests and the token they carry never pass through
/// the proxy, in clear over plain HTTP.
class LoopbackDirectProxyFactory final : public QNetworkProxyFactory
{
public:
    explicit LoopbackDirectProxyFactory(QNetworkProxy proxy) : m_proxy(std::move(proxy)) {}

    QList<QNetworkProxy> queryProxy(const QNetworkProxyQuery& query) override;

    /// Whether the host names this machine: a loopback address or "localhost".
    static bool isLoopbackHost(const QString& host);

private:
    QNetworkProxy m_proxy;
};

} // namespace zv
