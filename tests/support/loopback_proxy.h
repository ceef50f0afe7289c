#pragma once

#include <QHash>
#include <QStringList>
#include <QTcpServer>

namespace zv::test {

/// A small HTTP proxy on 127.0.0.1 with a random free port, for the proxy
/// tests: it forwards plain HTTP requests given in absolute form (rewritten
/// to origin form for the target) and tunnels CONNECT requests, and it logs
/// the request line of every request that passed through it.
class LoopbackProxy final : public QTcpServer
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(LoopbackProxy)

public:
    explicit LoopbackProxy(QObject* parent = nullptr);
    ~LoopbackProxy() override;

    bool start();
    quint16 port() const { return m_port; }
    /// "127.0.0.1:<port>", the form the proxy setting takes.
    QString hostPort() const;
    /// Requests for the host name go to the address instead, so a test can
    /// address a server on this machine by a name that is not loopback.
    void mapHost(const QString& name, const QString& address) { m_hosts.insert(name.toLower(), address); }

    /// The request lines seen, in order ("POST http://127.0.0.1:1234/a/b HTTP/1.1").
    const QStringList& requestLines() const { return m_requestLines; }
    int connectionCount() const { return m_connections; }
    void clearLog()
    {
        m_requestLines.clear();
        m_connections = 0;
    }

private:
    void onNewConnection();
    void handleClientData(class ProxyConnection* conn);

    QString upstreamHost(const QString& host) const { return m_hosts.value(host.toLower(), host); }

    quint16 m_port = 0;
    QHash<QString, QString> m_hosts;
    QStringList m_requestLines;
    int m_connections = 0;
};

} // namespace zv::test
