/*
 * Counts, delays, fails and records what passes through the object storage, leaving the real work
 * to the base class. An upload is in flight from handleUpload until its reply is sent or released,
 * so the in-flight count covers held replies too. The fail count, the hold switch and the length
 * switch are plain state that a test sets beforehand.
 */
#include "support/test_object_storage.h"

#include <QHttpServerRequest>
#include <QJsonObject>
#include <QTcpSocket>

namespace zv::test {

TestObjectStorage::TestObjectStorage(QObject* parent) : ObjectStorage(parent) {}

TestObjectStorage::~TestObjectStorage() = default;

bool TestObjectStorage::handleRequest(const QHttpServerRequest& request, QTcpSocket* socket)
{
    const QString path = request.url().path();
    if (request.method() == QHttpServerRequest::Method::Post && (path.isEmpty() || path == QLatin1String("/")))
        ++m_attempts;
    return ObjectStorage::handleRequest(request, socket);
}

QByteArray TestObjectStorage::handleUpload(const QHttpServerRequest& request)
{
    ++m_inFlight;
    m_peak = qMax(m_peak, m_inFlight);
    // Checked after the in-flight count went up, so a failed upload still counts towards the peak;
    // skipping the base class keeps its bytes from being stored.
    if (m_failCount > 0) {
        --m_failCount;
        return jsonResponse(m_failStatus, QJsonObject{{"error", "storage failure"}});
    }
    return ObjectStorage::handleUpload(request);
}

void TestObjectStorage::answerUpload(QTcpSocket* socket, const QByteArray& response)
{
    if (m_hold) {
        m_held.append(Held{socket, response});
        return;
    }
    ObjectStorage::answerUpload(socket, response);
    --m_inFlight;
}

void TestObjectStorage::stored(const QString& key, const QString& token, const QByteArray& bytes)
{
    m_uploads.append(Upload{key, token, bytes});
}

void TestObjectStorage::releaseHeld(int count)
{
    // A negative count never reaches zero, so the loop then ends when the list is empty.
    while (!m_held.isEmpty() && count != 0) {
        const Held held = m_held.takeFirst();
        // The client may have gone while its reply was held, which clears the QPointer; the upload
        // still leaves the in-flight count.
        if (held.socket && held.socket->isOpen())
            held.socket->write(held.response);
        --m_inFlight;
        if (count > 0)
            --count;
    }
}

void TestObjectStorage::failNextUploads(int count, int httpStatus)
{
    m_failCount = count;
    m_failStatus = httpStatus;
}

void TestObjectStorage::serveObject(const QString& path, QTcpSocket* socket)
{
    m_gets.append(path);
    if (m_sendLength) {
        ObjectStorage::serveObject(path, socket);
        return;
    }
    // Drops whatever follows the first "!", so "a.jpg!small" looks up "a.jpg".
    const QString key = path.section(QLatin1Char('!'), 0, 0);
    if (!isServed(key)) {
        socket->write(response(404, "no such key", "text/plain"));
        return;
    }
    socket->write("HTTP/1.1 200 Storage\r\nContent-Type: image/jpeg\r\nConnection: close\r\n\r\n" + object(key));
    socket->disconnectFromHost();
}

} // namespace zv::test
