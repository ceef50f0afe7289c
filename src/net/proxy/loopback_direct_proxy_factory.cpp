/*
 * Chooses the proxy per request from the host text alone, without a name lookup: NoProxy for this
 * machine, the saved proxy for other hosts.
 */
#include "net/proxy/loopback_direct_proxy_factory.h"

#include <QHostAddress>
#include <QUrl>

namespace zv {

QList<QNetworkProxy> LoopbackDirectProxyFactory::queryProxy(const QNetworkProxyQuery& query)
{
    if (isLoopbackHost(query.peerHostName()))
        return {QNetworkProxy(QNetworkProxy::NoProxy)};
    return {m_proxy};
}

bool LoopbackDirectProxyFactory::isLoopbackHost(const QString& host)
{
    QString name = host.trimmed().toLower();
    // A fully qualified name may end in a dot, so "localhost." has to match too.
    if (name.endsWith(QLatin1Char('.')))
        name.chop(1);
    if (name == QLatin1String("localhost") || name.endsWith(QLatin1String(".localhost")))
        return true;
    // QHostAddress does not parse brackets, so "[::1]" is cut to "::1" first.
    if (name.startsWith(QLatin1Char('[')) && name.endsWith(QLatin1Char(']')))
        name = name.mid(1, name.size() - 2);
    const QHostAddress address(name);
    // Null here means an ordinary host name, which is not resolved.
    if (address.isNull())
        return false;
    if (address.isLoopback())
        return true;
    // An IPv4 address written in the IPv6 form (::ffff:127.0.0.1).
    bool mapped = false;
    const quint32 v4 = address.toIPv4Address(&mapped);
    return mapped && QHostAddress(v4).isLoopback();
}

} // namespace zv
