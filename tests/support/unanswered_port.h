#pragma once

#include <QTcpServer>
#include <QTcpSocket>

namespace zv::test {

/// A port on 127.0.0.1 where a connection never completes: the listening
/// socket's queue is full and nothing accepts, so the system drops every new
/// connection attempt and the client waits as it would for a host that does
/// not answer.
class UnansweredPort final
{
public:
    UnansweredPort();
    Q_DISABLE_COPY_MOVE(UnansweredPort)

    /// Listens and fills the queue; false when that could not be done.
    bool start();
    quint16 port() const { return m_server.serverPort(); }
    /// "http://127.0.0.1:<port>/".
    QString baseUrl() const;

private:
    QTcpServer m_server;
    QTcpSocket m_filler;
};

} // namespace zv::test
