#pragma once

#include <QAbstractHttpServer>
#include <QByteArray>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>

class QTcpSocket;

namespace zv::test {

/// The cloud object storage as the tests see it: a loopback HTTP server of
/// its own, without the server envelope's checks.
///
/// - Uploads: a multipart POST with "token", "key" and "file". Only tokens
///   this storage issued (and did not revoke) are accepted; the bytes are
///   stored under the key and the reply names the key. Refusals are HTTP 401
///   (token) and 400 (form).
/// - Uploads in flight (received, reply not yet sent) and their peak are
///   tracked. Replies can be held until released, and the next uploads can
///   be made to fail.
/// - Image host: a GET of "/<key>" or "/<key>!<style>" serves the stored
///   bytes (404 for unknown keys); GETs are counted.
class FakeObjectStorage final : public QAbstractHttpServer
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FakeObjectStorage)

public:
    struct Upload
    {
        QString key;
        QString token;
        QByteArray bytes;
    };

    explicit FakeObjectStorage(QObject* parent = nullptr);
    ~FakeObjectStorage() override;

    bool start();
    quint16 port() const { return m_port; }
    /// "http://127.0.0.1:<port>/".
    QString baseUrl() const;

    /// A new token the storage accepts, issued to the owner (a free text).
    QString issueToken(const QString& owner);
    QString ownerOf(const QString& token) const { return m_tokens.value(token); }
    /// Refuses every token issued so far, as when they expire.
    void revokeTokens() { m_tokens.clear(); }

    /// Accepted uploads in the order they arrived.
    const QList<Upload>& uploads() const { return m_uploads; }
    /// Every upload request that arrived, refused ones included.
    int uploadAttempts() const { return m_attempts; }
    bool hasObject(const QString& key) const { return m_objects.contains(key); }
    QByteArray object(const QString& key) const { return m_objects.value(key); }
    void putObject(const QString& key, const QByteArray& bytes) { m_objects.insert(key, bytes); }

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
    void missingHandler(const QHttpServerRequest& request, QTcpSocket* socket) override;

private:
    struct Held
    {
        QPointer<QTcpSocket> socket;
        QByteArray response;
    };

    QByteArray handleUpload(const QHttpServerRequest& request);
    void serveObject(const QString& path, QTcpSocket* socket);

    quint16 m_port = 0;
    QHash<QString, QString> m_tokens; // token -> owner
    int m_nextToken = 1;
    QHash<QString, QByteArray> m_objects;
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
