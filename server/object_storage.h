#pragma once

#include "server/server_store.h"

#include <QAbstractHttpServer>
#include <QByteArray>
#include <QHash>
#include <QList>
#include <QJsonObject>
#include <QString>
#include <QStringList>

class QTcpSocket;

namespace zv::server {

/// The service's file storage: a loopback HTTP server of its own, without
/// the service envelope's checks.
///
/// - Uploads: a multipart POST with "token", "key" and "file". Only tokens
///   this storage issued (and did not revoke) are accepted; the bytes are
///   stored under the key and the reply names the key. Refusals are HTTP 401
///   (token) and 400 (form).
/// - Image host: a GET of "/<key>" or "/<key>!<style>" serves the stored
///   bytes (404 for unknown keys, and for files uploaded with an import
///   token: those are the service's to read).
/// - An upload above `kMaxUploadBytes` (or the cap set) is refused with HTTP
///   413, by its announced length before its body is read (`ConnectionGuard`,
///   which also closes half-sent requests and idle connections).
///
/// With a folder (`keepIn`, the local service) the stored files live there,
/// each named by the SHA-256 of its key so that no key chooses a path, and
/// the issued tokens (as their digest, for `kTokenLifetimeSec`) and the
/// user each key belongs to are kept in the service's store: a restart
/// keeps every file and every token the app holds. A key stays with the
/// user who first stored it; another user's upload under it is refused
/// (HTTP 403). Without a folder the files are kept in memory.
class ObjectStorage : public QAbstractHttpServer
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ObjectStorage)

public:
    explicit ObjectStorage(QObject* parent = nullptr);
    ~ObjectStorage() override;

    static constexpr qsizetype kMaxUploadBytes = 20 * 1024 * 1024;
    static constexpr qint64 kTokenLifetimeSec = 2 * 3600;
    /// What the upload form may add to the file's bytes.
    static constexpr qsizetype kFormBytes = 64 * 1024;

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

    /// The owner of the token the key's file was stored with; empty for a
    /// key nobody uploaded.
    QString uploaderOf(const QString& key) const;
    bool hasObject(const QString& key) const;
    /// Forgets the user's files and upload tokens; the files on disk, which
    /// the caller removes once the store's transaction is committed.
    QStringList removeUser(const QString& userId);
    QByteArray object(const QString& key) const;
    void putObject(const QString& key, const QByteArray& bytes);

protected:
    bool handleRequest(const QHttpServerRequest& request, QTcpSocket* socket) override;
    void missingHandler(const QHttpServerRequest& request, QTcpSocket* socket) override;

    /// The HTTP response to an upload request that is within the size cap.
    virtual QByteArray handleUpload(const QHttpServerRequest& request);
    /// Sends the response of an upload.
    virtual void answerUpload(QTcpSocket* socket, const QByteArray& response);
    /// Hears of every upload stored.
    virtual void stored(const QString& key, const QString& token, const QByteArray& bytes);
    /// Answers a GET of a stored key (the path without the leading "/").
    virtual void serveObject(const QString& path, QTcpSocket* socket);
    /// Whether a GET may have the key's bytes: any stored file but an imported one.
    bool isServed(const QString& key) const;
    /// An HTTP response of the storage.
    static QByteArray response(int status, const QByteArray& body, const QByteArray& contentType);
    static QByteArray jsonResponse(int status, const QJsonObject& object);

private:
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
    QHash<QString, QString> m_uploadTokens; // key -> the token of its last upload, without a folder
};

} // namespace zv::server
