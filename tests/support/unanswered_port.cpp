#include "support/unanswered_port.h"

namespace zv::test {

UnansweredPort::UnansweredPort() = default;

bool UnansweredPort::start()
{
    // A queue of one: the filler takes the only place.
    m_server.setListenBacklogSize(0);
    if (!m_server.listen(QHostAddress::LocalHost, 0))
        return false;
    m_server.pauseAccepting();
    m_filler.connectToHost(QHostAddress::LocalHost, m_server.serverPort());
    return m_filler.waitForConnected(2000);
}

QString UnansweredPort::baseUrl() const
{
    return QStringLiteral("http://127.0.0.1:%1/").arg(port());
}

} // namespace zv::test
