#include "server/connection_guard.h"

#include "server/connection_watch.h"

#include <QTcpSocket>

namespace zv::server {

ConnectionGuard::ConnectionGuard(const Limits& limits, QObject* parent) : QTcpServer(parent), m_limits(limits) {}

ConnectionGuard::~ConnectionGuard() = default;

int ConnectionGuard::openConnections() const
{
    int open = 0;
    for (const QPointer<QTcpSocket>& socket : m_sockets)
        open += socket && socket->state() == QAbstractSocket::ConnectedState ? 1 : 0;
    return open;
}

void ConnectionGuard::incomingConnection(qintptr handle)
{
    auto* socket = new QTcpSocket(this);
    if (!socket->setSocketDescriptor(handle)) {
        delete socket;
        return;
    }
    makeRoom();
    // Made before the HTTP server connects to the socket, so the watch sees
    // every chunk before the server's parser reads it.
    new ConnectionWatch(socket, m_limits);
    m_sockets.append(socket);
    addPendingConnection(socket);
}

void ConnectionGuard::makeRoom()
{
    m_sockets.removeIf([](const QPointer<QTcpSocket>& s) {
        return !s || s->state() == QAbstractSocket::UnconnectedState;
    });
    if (m_sockets.size() < m_limits.maxConnections)
        return;
    QTcpSocket* longest = nullptr;
    qint64 since = 0;
    for (const QPointer<QTcpSocket>& s : std::as_const(m_sockets)) {
        const auto* watch = s->findChild<ConnectionWatch*>(QString(), Qt::FindDirectChildrenOnly);
        const qint64 at = watch ? watch->stateSinceMs() : 0;
        if (!longest || at < since) {
            longest = s;
            since = at;
        }
    }
    if (longest)
        longest->abort();
}

} // namespace zv::server
