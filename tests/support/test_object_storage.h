#pragma once

#include "server/object_storage.h"

#include <QList>
#include <QPointer>
#include <QStringList>

namespace zv::test {

/// The service's file storage as the tests drive it, with what only tests
/// need on top: every accepted upload and every GET recorded, uploads in
/// flight (received, reply not yet sent) and their peak tracked, upload
/// replies held until released, the next uploads made to fail, and GET
/// replies without a length.
class TestObjectStorage final : public server::ObjectStorage
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TestObjectStorage)

public:
    struct Upload
    {
        QString key;
        QString token;
        QByteArray bytes;
    };

    explicit TestObjectStorage(QObject* parent = nullptr);
    ~TestObjectStorage() override;

    /// Accepted uploads in the order they arrived.
    const QList<Upload>& uploads() const { return m_uploads; }
    /// Every upload request that arrived, refused ones included.
    int uploadAttempts() const { return m_attempts; }

    int inFlight() const { return m_inFlight; }
    int peakInFlight() const { return m_peak; }

    /// While on, upload replies wait until released.
    void setHoldUploads(bool on) { m_hold = on; }
    int heldCount() const { return static_cast<int>(m_held.size()); }
    /// Sends the oldest held replies; all of them for a negative count.
    void releaseHeld(int count = -1);
    /// The next uploads fail with the HTTP status and are not stored.
    void failNextUploads(int count, int httpStatus = 500);

    /// GETs received, and their paths (without the leading "/").
    int getCount() const { return static_cast<int>(m_gets.size()); }
    const QStringList& getPaths() const { return m_gets; }
    /// When off, GET replies carry no Content-Length and end by closing the connection.
    void setSendContentLength(bool on) { m_sendLength = on; }

protected:
    bool handleRequest(const QHttpServerRequest& request, QTcpSocket* socket) override;
    QByteArray handleUpload(const QHttpServerRequest& request) override;
    void answerUpload(QTcpSocket* socket, const QByteArray& response) override;
    void stored(const QString& key, const QString& token, const QByteArray& bytes) override;
    void serveObject(const QString& path, QTcpSocket* socket) override;

private:
    struct Held
    {
        QPointer<QTcpSocket> socket;
        QByteArray response;
    };

    QList<Upload> m_uploads;
    int m_attempts = 0;
    int m_inFlight = 0;
    int m_peak = 0;
    bool m_hold = false;
    QList<Held> m_held;
    int m_failCount = 0;
    int m_failStatus = 500;
    QStringList m_gets;
    bool m_sendLength = true;
};

} // namespace zv::test
