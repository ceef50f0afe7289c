#pragma once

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

    quint16 m_port = 0;
    QStringList m_requestLines;
    int m_connections = 0;
};

} // namespace zv::test
