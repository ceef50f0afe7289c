#include "server/connection_watch.h"

#include <QTcpSocket>

#include <chrono>

namespace zv::server {

namespace {

// Bounds the abort of a refused connection whose client does not read the refusal.
constexpr int kCloseAfterRefusalMs = 2000;

// One clock for every connection, so that the guard can compare their states' ages.
qint64 steadyMs()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

} // namespace

ConnectionWatch::ConnectionWatch(QTcpSocket* socket, const ConnectionGuard::Limits& limits)
    : QObject(socket), m_socket(socket), m_limits(limits)
{
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, [this] { m_socket->abort(); });
    connect(socket, &QIODevice::readyRead, this, &ConnectionWatch::onReadyRead);
    connect(socket, &QIODevice::bytesWritten, this, &ConnectionWatch::onBytesWritten);
    waitForRequest();
}

ConnectionWatch::~ConnectionWatch() = default;

void ConnectionWatch::waitForRequest()
{
    // A request that has just arrived whole is being answered until its answer is written.
    m_answering = m_answering || m_inRequest;
    m_inRequest = false;
    m_head.clear();
    m_bodyLeft = 0;
    m_stateSinceMs = steadyMs();
    m_timer.start(m_limits.idleMs);
}

void ConnectionWatch::onBytesWritten()
{
    if (!m_answering || m_socket->bytesToWrite() > 0)
        return;
    // Answered: the connection waits from now on.
    m_answering = false;
    if (!m_inRequest) {
        m_stateSinceMs = steadyMs();
        m_timer.start(m_limits.idleMs);
    }
}

void ConnectionWatch::receiving()
{
    m_inRequest = true;
    m_stateSinceMs = steadyMs();
    m_timer.start(m_limits.requestMs);
}

void ConnectionWatch::onReadyRead()
{
    if (m_refused) {
        m_socket->readAll();
        return;
    }
    // The HTTP server reads every chunk after this watch: what is available
    // now is exactly what arrived since the last call.
    take(m_socket->peek(m_socket->bytesAvailable()));
}

bool ConnectionWatch::take(const QByteArray& chunk)
{
    qsizetype at = 0;
    while (at < chunk.size()) {
        if (!m_inRequest)
            receiving();
        if (m_bodyLeft > 0) {
            const qint64 used = std::min<qint64>(m_bodyLeft, chunk.size() - at);
            m_bodyLeft -= used;
            at += used;
            if (m_bodyLeft == 0)
                waitForRequest();
            continue;
        }
        // The head's end may straddle two chunks: look again from the last three bytes held.
        const qsizetype before = m_head.size();
        m_head += chunk.mid(at);
        at = chunk.size();
        const qsizetype ended = m_head.indexOf("\r\n\r\n", std::max<qsizetype>(0, before - 3));
        if (ended < 0) {
            if (m_head.size() > m_limits.maxHeadBytes) {
                refuse(431, "request head too large");
                return false;
            }
            continue;
        }
        // Bytes after the head belong to the body (or the next request).
        at -= m_head.size() - (ended + 4);
        m_head.truncate(ended + 4);
        if (m_head.size() > m_limits.maxHeadBytes) {
            refuse(431, "request head too large");
            return false;
        }
        if (!headEnded())
            return false;
    }
    return true;
}

bool ConnectionWatch::headEnded()
{
    qint64 length = 0;
    bool lengthSeen = false;
    bool chunked = false;
    const QList<QByteArray> lines = m_head.split('\n');
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray line = lines.at(i).trimmed();
        const qsizetype colon = line.indexOf(':');
        if (colon <= 0)
            continue;
        const QByteArray name = line.left(colon).trimmed().toLower();
        const QByteArray value = line.mid(colon + 1).trimmed();
        if (name == "content-length") {
            bool ok = false;
            const qint64 announced = value.toLongLong(&ok);
            // Two lengths that differ leave the body's end to whichever
            // reader is asked: refused, as a proxy in front would read it
            // otherwise than the service.
            if (!ok || announced < 0 || (lengthSeen && announced != length)) {
                refuse(400, "bad content length");
                return false;
            }
            length = announced;
            lengthSeen = true;
        } else if (name == "transfer-encoding" && value.toLower() != "identity") {
            chunked = true;
        }
    }
    if (chunked) {
        refuse(411, "a body needs its length announced");
        return false;
    }
    if (length > m_limits.maxBodyBytes) {
        refuse(413, "request body too large");
        return false;
    }
    m_head.clear();
    m_bodyLeft = length;
    if (length == 0)
        waitForRequest();
    return true;
}

void ConnectionWatch::refuse(int status, const QByteArray& reason)
{
    m_refused = true;
    // The HTTP server's reading stops here; what still comes is read and dropped.
    QObject::disconnect(m_socket, &QIODevice::readyRead, nullptr, nullptr);
    if (m_socket->isTransactionStarted())
        m_socket->rollbackTransaction();
    m_socket->readAll();
    connect(m_socket, &QIODevice::readyRead, this, &ConnectionWatch::onReadyRead);
    m_socket->write("HTTP/1.1 " + QByteArray::number(status) + ' ' + reason +
                    "\r\nContent-Type: text/plain\r\nConnection: close\r\nContent-Length: " +
                    QByteArray::number(reason.size()) + "\r\n\r\n" + reason);
    m_socket->disconnectFromHost();
    m_timer.start(kCloseAfterRefusalMs);
}

} // namespace zv::server
