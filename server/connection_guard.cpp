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
    if (!makeRoom()) {
        socket->abort();
        socket->deleteLater();
        return;
    }
    // Made before the HTTP server connects to the socket, so the watch sees
    // every chunk before the server's parser reads it.
    new ConnectionWatch(socket, m_limits);
    m_sockets.append(socket);
    addPendingConnection(socket);
}

bool ConnectionGuard::makeRoom()
{
    m_sockets.removeIf([](const QPointer<QTcpSocket>& s) {
        return !s || s->state() == QAbstractSocket::UnconnectedState;
    });
    if (m_sockets.size() < m_limits.maxConnections)
        return true;
    // An idle connection goes first, then a request still arriving (a slow sender); the
    // client of a request being answered is waiting for it and keeps its connection.
    QTcpSocket* longest = nullptr;
    bool longestIdle = false;
    qint64 since = 0;
    for (const QPointer<QTcpSocket>& s : std::as_const(m_sockets)) {
        const auto* watch = s->findChild<ConnectionWatch*>(QString(), Qt::FindDirectChildrenOnly);
        if (watch && watch->answering())
            continue;
        const bool idle = !watch || !watch->receivingRequest();
        const qint64 at = watch ? watch->stateSinceMs() : 0;
        if (!longest || (idle && !longestIdle) || (idle == longestIdle && at < since)) {
            longest = s;
            longestIdle = idle;
            since = at;
        }
    }
    if (!longest)
        return false;
    longest->abort();
    return true;
}

} // namespace zv::server
