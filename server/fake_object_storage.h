#pragma once

#include "server/server_store.h"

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
/// - An upload above `kMaxUploadBytes` (or the cap set) is refused with HTTP 413.
///
/// With a folder (`keepIn`, the local service) the stored files live there,
/// each named by the SHA-256 of its key so that no key chooses a path, and
/// the issued tokens (as their digest, for `kTokenLifetimeSec`) and the
/// user each key belongs to are kept in the service's store: a restart
/// keeps every file and every token the app holds. A key stays with the
/// user who first stored it; another user's upload under it is refused
/// (HTTP 403). A long-running service records no uploads or GETs
/// (`uploads`, `getPaths` stay empty).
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

    static constexpr qsizetype kMaxUploadBytes = 20 * 1024 * 1024;
    static constexpr qint64 kTokenLifetimeSec = 2 * 3600;

    /// Keeps files in the folder and tokens and key owners in the store;
    /// false when the folder cannot be made.
    bool keepIn(const QString& folder, ServerStore* store);

    /// Refuses uploads above this many bytes instead (`kMaxUploadBytes` by default).
    void setMaxUploadBytes(qsizetype bytes) { m_maxUploadBytes = bytes; }

    /// Listens on 127.0.0.1: the port asked for, else any free one.
    bool start(quint16 port = 0);
    quint16 port() const { return m_port; }
    /// "http://127.0.0.1:<port>/".
    QString baseUrl() const;

    /// A new token the storage accepts, issued to the owner (a free text).
    QString issueToken(const QString& owner);
    QString ownerOf(const QString& token) const;
    /// Refuses every token issued so far, as when they expire.
    void revokeTokens();

    /// Accepted uploads in the order they arrived.
    const QList<Upload>& uploads() const { return m_uploads; }
    /// Every upload request that arrived, refused ones included.
    int uploadAttempts() const { return m_attempts; }
    /// The owner of the token the key's file was stored with; empty for a
    /// key nobody uploaded.
    QString uploaderOf(const QString& key) const;
    bool hasObject(const QString& key) const;
    QByteArray object(const QString& key) const;
    void putObject(const QString& key, const QByteArray& bytes);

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
    /// The file of a key in the folder.
    QString filePath(const QString& key) const;
    /// The user part of a token's owner ("uid/kind/location").
    static QString userOf(const QString& owner);
    bool tokenValid(const QString& token) const;
    /// Writes the bytes of a key to its file; false when they could not be kept.
    bool writeFile(const QString& key, const QByteArray& bytes);

    quint16 m_port = 0;
    QHash<QString, QString> m_tokens; // digest of the token -> owner
    QHash<QString, qint64> m_issued;  // digest of the token -> issue time (seconds), with a folder only
    QString m_folder;
    ServerStore* m_store = nullptr;
    qsizetype m_maxUploadBytes = kMaxUploadBytes;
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
