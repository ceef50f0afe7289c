#pragma once

#include "server/connection_guard.h"

#include <QByteArray>
#include <QObject>
#include <QTimer>

class QTcpSocket;

namespace zv::server {

/// Follows the requests of one connection of a `ConnectionGuard` (a child of
/// the socket): where each request's head ends, how long its body is, and
/// how long the connection has waited; refuses and closes as the guard's
/// limits say.
class ConnectionWatch final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ConnectionWatch)

public:
    ConnectionWatch(QTcpSocket* socket, const ConnectionGuard::Limits& limits);
    ~ConnectionWatch() override;

    /// When the connection came into its present state (waiting for a
    /// request, or receiving one), on a monotonic clock.
    qint64 stateSinceMs() const { return m_stateSinceMs; }
    /// Whether a request has arrived whole and its answer is not written yet.
    bool answering() const { return m_answering; }
    /// Whether a request is arriving.
    bool receivingRequest() const { return m_inRequest; }

private:
    void onReadyRead();
    /// Reads one chunk; false when the connection was refused.
    bool take(const QByteArray& chunk);
    bool headEnded();
    void refuse(int status, const QByteArray& reason);
    void waitForRequest();
    void receiving();
    void onBytesWritten();

    QTcpSocket* m_socket;
    ConnectionGuard::Limits m_limits;
    QTimer m_timer;
    qint64 m_stateSinceMs = 0;
    bool m_inRequest = false;
    bool m_answering = false;
    bool m_refused = false;
    QByteArray m_head;
    qint64 m_bodyLeft = 0;
};

} // namespace zv::server
