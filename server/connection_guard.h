#pragma once

#include <QList>
#include <QPointer>
#include <QTcpServer>

class QTcpSocket;

namespace zv::server {

/// The listening socket of the service's HTTP servers. It watches every
/// connection before Qt's HTTP parsing reads a byte of it, so that no client
/// can make the service hold more than a shared service should:
///
/// - a request whose announced body is above `maxBodyBytes`, or whose head
///   is above `maxHeadBytes`, is answered with HTTP 413 (a body without an
///   announced length with 411) and its connection closed before the body is
///   read;
/// - a request must arrive whole within `requestMs` of its first byte, and a
///   connection may wait at most `idleMs` between requests; either is closed
///   when its time is up;
/// - at most `maxConnections` are open at once: a new one closes the one that
///   has waited longest for a request, else the one whose request has been
///   arriving longest; a connection whose request is being answered is never
///   closed for room (with every one of them answering, the new one is).
class ConnectionGuard final : public QTcpServer
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ConnectionGuard)

public:
    struct Limits
    {
        qint64 maxBodyBytes = 4 * 1024 * 1024;
        int maxHeadBytes = 64 * 1024;
        int requestMs = 30'000;
        // Longer than a client keeps an idle connection, so the client is the one that closes it.
        int idleMs = 300'000;
        int maxConnections = 256;
    };

    explicit ConnectionGuard(const Limits& limits, QObject* parent = nullptr);
    ~ConnectionGuard() override;

    /// Connections open now.
    int openConnections() const;

protected:
    void incomingConnection(qintptr handle) override;

private:
    /// Closes a connection when the open ones are at the cap; false when none may be closed.
    bool makeRoom();

    Limits m_limits;
    QList<QPointer<QTcpSocket>> m_sockets;
};

} // namespace zv::server
