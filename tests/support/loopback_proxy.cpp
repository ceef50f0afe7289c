/*
 * Accepts client connections and pairs each with one upstream socket held by a ProxyConnection.
 * Client bytes collect in its buffer, where handleClientData cuts out whole requests, logs their
 * first lines and rewrites them for the target. A CONNECT request switches the connection to a
 * tunnel, after which bytes pass through unparsed. Upstream replies are copied back to the client
 * unchanged, and a disconnect on either side closes both.
 */
#include "support/loopback_proxy.h"

#include <QPointer>
#include <QTcpSocket>
#include <QUrl>

namespace zv::test {

/// One client connection and its upstream connection.
class ProxyConnection final : public QObject
{
public:
    explicit ProxyConnection(QTcpSocket* client, QObject* parent) : QObject(parent), client(client)
    {
        // The socket arrives as a child of the server; taking it over makes it die with this
        // connection.
        client->setParent(this);
    }

    void connectUpstream(const QString& host, quint16 port)
    {
        // Only the first call connects; later requests on the same client connection use that
        // socket.
        if (upstream)
            return;
        upstream = new QTcpSocket(this);
        connect(upstream, &QTcpSocket::connected, this, [this] {
            // Queued bytes go out first, then the CONNECT reply is sent to the client through
            // afterConnect.
            upstream->write(pending);
            pending.clear();
            if (afterConnect)
                afterConnect();
        });
        connect(upstream, &QTcpSocket::readyRead, this, [this] {
            if (client)
                client->write(upstream->readAll());
        });
        connect(upstream, &QTcpSocket::disconnected, this, &ProxyConnection::close);
        connect(upstream, &QTcpSocket::errorOccurred, this,
                [this](QAbstractSocket::SocketError) { close(); });
        upstream->connectToHost(host, port);
    }

    // Data that comes before the upstream is connected waits in pending and keeps its order.
    void toUpstream(const QByteArray& data)
    {
        if (upstream && upstream->state() == QAbstractSocket::ConnectedState)
            upstream->write(data);
        else
            pending += data;
    }

    void close()
    {
        if (closing)
            return;
        // Set before the disconnects, because they can emit disconnected at once and lead back
        // into this method.
        closing = true;
        if (client)
            client->disconnectFromHost();
        if (upstream)
            upstream->disconnectFromHost();
        deleteLater();
    }

    QPointer<QTcpSocket> client;
    QPointer<QTcpSocket> upstream;
    QByteArray buffer;
    QByteArray pending;
    std::function<void()> afterConnect;
    bool tunnel = false;
    bool closing = false;
};

LoopbackProxy::LoopbackProxy(QObject* parent) : QTcpServer(parent)
{
    connect(this, &QTcpServer::newConnection, this, &LoopbackProxy::onNewConnection);
}

LoopbackProxy::~LoopbackProxy() = default;

bool LoopbackProxy::start()
{
    // Port 0 lets the system pick a free port, so the number is known only after listening.
    if (!listen(QHostAddress::LocalHost, 0))
        return false;
    m_port = serverPort();
    return true;
}

QString LoopbackProxy::hostPort() const
{
    return QStringLiteral("127.0.0.1:%1").arg(m_port);
}

void LoopbackProxy::onNewConnection()
{
    // One signal can stand for several waiting connections, so the queue is emptied.
    while (QTcpSocket* socket = nextPendingConnection()) {
        ++m_connections;
        auto* conn = new ProxyConnection(socket, this);
        connect(socket, &QTcpSocket::readyRead, conn, [this, conn] { handleClientData(conn); });
        connect(socket, &QTcpSocket::disconnected, conn, &ProxyConnection::close);
    }
}

void LoopbackProxy::handleClientData(ProxyConnection* conn)
{
    conn->buffer += conn->client->readAll();
    if (conn->tunnel) {
        conn->toUpstream(conn->buffer);
        conn->buffer.clear();
        return;
    }
    // Forward complete requests one by one so each request line is seen.
    for (;;) {
        // An incomplete head or body stays in the buffer until the next readyRead brings more.
        const qsizetype headEnd = conn->buffer.indexOf("\r\n\r\n");
        if (headEnd < 0)
            return;
        const QByteArray head = conn->buffer.left(headEnd);
        QList<QByteArray> lines = head.split('\n');
        for (auto& l : lines)
            l = l.trimmed();
        qsizetype contentLength = 0;
        for (qsizetype i = 1; i < lines.size(); ++i) {
            if (lines[i].toLower().startsWith("content-length:"))
                contentLength = lines[i].mid(15).trimmed().toLongLong();
        }
        // The 4 is the blank line's "\r\n\r\n": a head of 100 bytes with a content length of 20
        // takes 124 bytes.
        const qsizetype total = headEnd + 4 + contentLength;
        if (conn->buffer.size() < total)
            return;
        const QByteArray body = conn->buffer.mid(headEnd + 4, contentLength);
        conn->buffer.remove(0, total);

        const QList<QByteArray> parts = lines.value(0).split(' ');
        if (parts.size() < 3) {
            conn->close();
            return;
        }
        m_requestLines << QString::fromLatin1(lines.value(0));
        const QByteArray method = parts[0];
        if (method == "CONNECT") {
            const QByteArray authority = parts[1];
            // The last colon splits host from port: "example.test:443" gives "example.test" and
            // 443.
            const qsizetype colon = authority.lastIndexOf(':');
            conn->tunnel = true;
            QPointer<ProxyConnection> guard(conn);
            conn->afterConnect = [guard] {
                if (guard && guard->client)
                    guard->client->write("HTTP/1.1 200 Connection established\r\n\r\n");
            };
            // Whatever follows the CONNECT head already belongs to the tunnel, so it is queued for
            // the upstream instead of being parsed as a request.
            conn->pending += conn->buffer;
            conn->buffer.clear();
            conn->connectUpstream(upstreamHost(QString::fromLatin1(authority.left(colon))),
                                  authority.mid(colon + 1).toUShort());
            return;
        }
        const QUrl target(QString::fromLatin1(parts[1]));
        QByteArray originForm = target.path(QUrl::FullyEncoded).toLatin1();
        if (originForm.isEmpty())
            originForm = "/";
        if (target.hasQuery())
            originForm += "?" + target.query(QUrl::FullyEncoded).toLatin1();
        QByteArray forwarded = method + ' ' + originForm + ' ' + parts[2] + "\r\n";
        for (qsizetype i = 1; i < lines.size(); ++i) {
            // These headers are meant for the proxy itself, so the target does not see them.
            if (lines[i].toLower().startsWith("proxy-"))
                continue;
            forwarded += lines[i] + "\r\n";
        }
        forwarded += "\r\n" + body;
        conn->connectUpstream(upstreamHost(target.host()), quint16(target.port(80)));
        conn->toUpstream(forwarded);
    }
}

} // namespace zv::test
