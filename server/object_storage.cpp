/*
 * Runs a small HTTP file store on the loopback address: a POST to the root uploads a multipart
 * form, a GET on a key returns the object. Without a folder, objects and the token of each upload
 * live in memory; after `keepIn`, bytes go to files named by the key's digest, and a store, if
 * given, holds rows for tokens and objects. An upload is accepted only with a token from
 * `issueToken`, whose owner string begins with the user id. `keepIn` has to come before the tokens
 * are issued, as their age is recorded only once a folder is set.
 */
#include "server/object_storage.h"

#include "core/clock.h"
#include "server/connection_guard.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QHttpServerRequest>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QSaveFile>
#include <QTcpSocket>

namespace zv::server {

namespace {

struct FormPart
{
    QByteArray name;
    QByteArray fileName;
    QByteArray body;
};

// Returns the text between the quotes after `attribute=`, so `form-data; name="key"` asked for
// `name` gives `key`. A missing attribute or closing quote gives an empty value.
QByteArray dispositionValue(const QByteArray& disposition, const QByteArray& attribute)
{
    const QByteArray marker = attribute + "=\"";
    const qsizetype start = disposition.indexOf(marker);
    if (start < 0)
        return {};
    const qsizetype from = start + marker.size();
    const qsizetype end = disposition.indexOf('"', from);
    return end < 0 ? QByteArray() : disposition.mid(from, end - from);
}

// A small reader of multipart/form-data bodies: enough for what the
// uploader sends, strict about the framing.
QList<FormPart> parseMultipart(const QByteArray& contentType, const QByteArray& body)
{
    QList<FormPart> parts;
    const qsizetype b = contentType.indexOf("boundary=");
    if (!contentType.startsWith("multipart/form-data") || b < 0)
        return parts;
    QByteArray boundary = contentType.mid(b + 9).trimmed();
    if (boundary.startsWith('"') && boundary.endsWith('"'))
        boundary = boundary.mid(1, boundary.size() - 2);
    const QByteArray delimiter = "--" + boundary;
    qsizetype pos = body.indexOf(delimiter);
    // Each round starts with `pos` on a delimiter; one followed by `--` closes the form.
    while (pos >= 0) {
        pos += delimiter.size();
        if (body.mid(pos, 2) == "--")
            break;
        pos += 2; // CRLF after the delimiter
        const qsizetype headerEnd = body.indexOf("\r\n\r\n", pos);
        if (headerEnd < 0)
            return {};
        // The line break before a delimiter belongs to the framing, not to the file. With
        // `headerEnd` 100 and `next` 154 the body is the 50 bytes from 104, and `pos` moves to
        // 156, where the next delimiter starts. If none follows, the whole form is dropped, so a
        // cut-off file is not taken for a complete one.
        const qsizetype next = body.indexOf("\r\n" + delimiter, headerEnd + 4);
        if (next < 0)
            return {};
        FormPart part;
        for (const QByteArray& line : body.mid(pos, headerEnd - pos).split('\n')) {
            const QByteArray header = line.trimmed();
            if (header.toLower().startsWith("content-disposition:")) {
                part.name = dispositionValue(header, "name");
                part.fileName = dispositionValue(header, "filename");
            }
        }
        part.body = body.mid(headerEnd + 4, next - headerEnd - 4);
        parts.append(part);
        pos = next + 2;
    }
    return parts;
}

// Token rows are filed under their owner with the token's digest as key; object rows have an empty
// owner and the digest of the object's key.
const QString kTokenKind = QStringLiteral("storagetoken");
const QString kObjectKind = QStringLiteral("object");

QString sha256(const QString& text)
{
    return QString::fromLatin1(QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Sha256).toHex());
}

} // namespace

ObjectStorage::ObjectStorage(QObject* parent) : QAbstractHttpServer(parent) {}

QByteArray ObjectStorage::response(int status, const QByteArray& body, const QByteArray& contentType)
{
    return "HTTP/1.1 " + QByteArray::number(status) + " Storage\r\nContent-Type: " + contentType +
           "\r\nContent-Length: " + QByteArray::number(body.size()) + "\r\n\r\n" + body;
}

QByteArray ObjectStorage::jsonResponse(int status, const QJsonObject& object)
{
    return response(status, QJsonDocument(object).toJson(QJsonDocument::Compact), "application/json");
}

ObjectStorage::~ObjectStorage() = default;

// Tries the port asked for, then 0, which lets the system pick a free one; asked for 0, it tries
// just once. The guard is bound only when it already listens, which `bind` expects of a server.
bool ObjectStorage::start(quint16 port)
{
    // Refused by the announced length before a byte of the body is read; the
    // form around the file adds a little to it.
    ConnectionGuard::Limits limits;
    limits.maxBodyBytes = m_maxUploadBytes + kFormBytes;
    for (const quint16 tried : {port, quint16(0)}) {
        auto* guard = new ConnectionGuard(limits, this);
        if (guard->listen(QHostAddress::LocalHost, tried)) {
            bind(guard);
            m_port = guard->serverPort();
            return true;
        }
        delete guard;
        if (port == 0)
            break;
    }
    return false;
}

// Switches from memory to files and reloads the tokens of earlier runs, so they stay usable after
// a restart. Without a store the files are still kept, but tokens last only as long as the object.
bool ObjectStorage::keepIn(const QString& folder, ServerStore* store)
{
    if (!QDir().mkpath(folder))
        return false;
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    m_folder = folder;
    m_store = store;
    if (!m_store)
        return true;
    const qint64 now = Clock::instance().nowSec();
    for (const ServerStore::Row& row : m_store->rows(kTokenKind)) {
        const qint64 issued = row.body.value(QStringLiteral("time")).toInteger();
        // A token is still good in the second its lifetime ends, the same limit as in
        // `tokenValid`; older ones are deleted from the store here.
        if (issued + kTokenLifetimeSec < now) {
            m_store->remove(kTokenKind, row.owner, row.key);
            continue;
        }
        m_tokens.insert(row.key, row.owner);
        m_issued.insert(row.key, issued);
    }
    return true;
}

// Hashing makes any key a flat name of 64 hex digits: `a/b.jpg` needs no subfolder, and a long key
// still fits a file name.
QString ObjectStorage::filePath(const QString& key) const
{
    return QDir(m_folder).filePath(sha256(key));
}

// The first section of an owner string: `7/3` gives `7`.
QString ObjectStorage::userOf(const QString& owner)
{
    return owner.section(QLatin1Char('/'), 0, 0);
}

// Looks up by digest, since the plain token is not in the map. An unknown token gives an empty
// owner; age is not checked here.
QString ObjectStorage::ownerOf(const QString& token) const
{
    return m_tokens.value(sha256(token));
}

void ObjectStorage::revokeTokens()
{
    // The rows go first because the map supplies their owner and key; rows left behind would be
    // loaded again by the next `keepIn`.
    if (m_store) {
        for (auto it = m_tokens.cbegin(); it != m_tokens.cend(); ++it)
            m_store->remove(kTokenKind, it.value(), it.key());
    }
    m_tokens.clear();
    m_issued.clear();
}

bool ObjectStorage::tokenValid(const QString& token) const
{
    const QString digest = sha256(token);
    if (!m_tokens.contains(digest))
        return false;
    // In memory mode tokens do not expire. With a folder, a token without a recorded time counts
    // as issued at 0 and so is refused.
    return m_folder.isEmpty() || m_issued.value(digest) + kTokenLifetimeSec >= Clock::instance().nowSec();
}

// With a folder and a store the owner is read from the object's row, so it outlives the token;
// otherwise it is found through the token used for the upload.
QString ObjectStorage::uploaderOf(const QString& key) const
{
    if (m_store && !m_folder.isEmpty())
        return m_store->get(kObjectKind, QString(), sha256(key)).value(QStringLiteral("owner")).toString();
    const auto it = m_uploadTokens.constFind(key);
    return it == m_uploadTokens.cend() ? QString() : ownerOf(*it);
}

// Drops the user's object rows, in-memory objects and tokens. Files on disk are not deleted: their
// paths are returned for the caller to deal with.
QStringList ObjectStorage::removeUser(const QString& userId)
{
    QStringList files;
    if (m_store && !m_folder.isEmpty()) {
        for (const ServerStore::Row& row : m_store->rows(kObjectKind)) {
            if (row.body.value(QStringLiteral("user")).toString() != userId)
                continue;
            // The row's key is already the digest, so it is joined to the folder directly;
            // `filePath` would hash it a second time.
            files << QDir(m_folder).filePath(row.key);
            m_store->remove(kObjectKind, row.owner, row.key);
        }
    }
    // Must run before the tokens are erased below: the owner of an in-memory object is found
    // through `m_tokens`.
    for (auto it = m_uploadTokens.begin(); it != m_uploadTokens.end();) {
        if (userOf(ownerOf(*it)) == userId) {
            m_objects.remove(it.key());
            it = m_uploadTokens.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = m_tokens.begin(); it != m_tokens.end();) {
        if (userOf(it.value()) != userId) {
            ++it;
            continue;
        }
        if (m_store)
            m_store->remove(kTokenKind, it.value(), it.key());
        m_issued.remove(it.key());
        it = m_tokens.erase(it);
    }
    return files;
}

bool ObjectStorage::hasObject(const QString& key) const
{
    return m_folder.isEmpty() ? m_objects.contains(key) : QFile::exists(filePath(key));
}

// Empty for a missing object as well as for an empty one; `hasObject` tells them apart.
QByteArray ObjectStorage::object(const QString& key) const
{
    if (m_folder.isEmpty())
        return m_objects.value(key);
    QFile file(filePath(key));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Takes bytes without a token and records no uploader, unlike `handleUpload`.
void ObjectStorage::putObject(const QString& key, const QByteArray& bytes)
{
    if (m_folder.isEmpty())
        m_objects.insert(key, bytes);
    else
        writeFile(key, bytes);
}

bool ObjectStorage::writeFile(const QString& key, const QByteArray& bytes)
{
    // Written whole or not at all: a file cut short by a killed service would be served as an image.
    QSaveFile file(filePath(key));
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        return false;
    // Set after the commit, when the file has its final name.
    QFile::setPermissions(filePath(key), QFile::ReadOwner | QFile::WriteOwner);
    return true;
}

QString ObjectStorage::baseUrl() const
{
    return QStringLiteral("http://127.0.0.1:%1/").arg(m_port);
}

// Hands out the plain token once and keeps only its digest. A counter at 7 gives `st7:` and 32 hex
// digits, two random 64-bit values padded to 16 digits each so that the length does not vary with
// them.
QString ObjectStorage::issueToken(const QString& owner)
{
    const QString token = QStringLiteral("st%1:%2%3")
                              .arg(m_nextToken++)
                              .arg(QRandomGenerator::system()->generate64(), 16, 16, QLatin1Char('0'))
                              .arg(QRandomGenerator::system()->generate64(), 16, 16, QLatin1Char('0'));
    const QString digest = sha256(token);
    m_tokens.insert(digest, owner);
    if (!m_folder.isEmpty()) {
        const qint64 now = Clock::instance().nowSec();
        m_issued.insert(digest, now);
        if (m_store)
            m_store->put(kTokenKind, owner, digest, QJsonObject{{QStringLiteral("time"), now}});
    }
    return token;
}

// Checks run from token to form to key ownership, and nothing is written until all have passed. A
// form that cannot be parsed leaves the token empty and is therefore answered with 401, not 400.
QByteArray ObjectStorage::handleUpload(const QHttpServerRequest& request)
{
    QByteArray contentType;
    for (const auto& h : request.headers()) {
        if (h.first.toLower() == "content-type")
            contentType = h.second;
    }
    QHash<QByteArray, FormPart> fields;
    for (const FormPart& part : parseMultipart(contentType, request.body()))
        fields.insert(part.name, part);
    const QString token = QString::fromUtf8(fields.value("token").body);
    const QString key = QString::fromUtf8(fields.value("key").body);
    if (!tokenValid(token))
        return jsonResponse(401, QJsonObject{{"error", "bad token"}});
    if (key.isEmpty() || !fields.contains("file"))
        return jsonResponse(400, QJsonObject{{"error", "incomplete form"}});
    if (key.size() > 512)
        return jsonResponse(400, QJsonObject{{"error", "key too long"}});
    const QByteArray bytes = fields.value("file").body;
    if (m_folder.isEmpty()) {
        m_objects.insert(key, bytes);
    } else {
        const QString user = userOf(ownerOf(token));
        const QString keyDigest = sha256(key);
        if (m_store) {
            // Users are compared, not whole owners: a key uploaded as `7/1` may be replaced under
            // `7/2`, but not by user 8.
            const QJsonObject held = m_store->get(kObjectKind, QString(), keyDigest);
            if (!held.isEmpty() && held.value(QStringLiteral("user")).toString() != user)
                return jsonResponse(403, QJsonObject{{"error", "the key belongs to another user"}});
        }
        if (!writeFile(key, bytes))
            return jsonResponse(500, QJsonObject{{"error", "the file could not be kept"}});
        // The row follows the file, so a failed write records no new uploader. It holds the full
        // owner because `isServed` needs its second section.
        if (m_store && !m_store->put(kObjectKind, QString(), keyDigest,
                                     QJsonObject{{QStringLiteral("user"), user},
                                                 {QStringLiteral("owner"), ownerOf(token)},
                                                 {QStringLiteral("size"), double(bytes.size())}}))
            return jsonResponse(500, QJsonObject{{"error", "the file could not be kept"}});
    }
    if (m_folder.isEmpty())
        m_uploadTokens.insert(key, token);
    // Runs in both modes once the bytes are kept and before the answer is sent.
    stored(key, token, bytes);
    return jsonResponse(200, QJsonObject{{"key", key}, {"hash", QString::number(qHash(bytes), 16)}});
}

void ObjectStorage::stored(const QString& key, const QString& token, const QByteArray& bytes)
{
    Q_UNUSED(key)
    Q_UNUSED(token)
    Q_UNUSED(bytes)
}

void ObjectStorage::answerUpload(QTcpSocket* socket, const QByteArray& response)
{
    socket->write(response);
}

// An uploader of `7/3` keeps the object from being served; `7/1` or an empty uploader does not.
bool ObjectStorage::isServed(const QString& key) const
{
    // Imported files hold a user's bills: they are read by the service, never served.
    return hasObject(key) && uploaderOf(key).section(QLatin1Char('/'), 1, 1) != QLatin1String("3");
}

void ObjectStorage::serveObject(const QString& path, QTcpSocket* socket)
{
    // Anything from the first `!` on is ignored: `a.jpg!small` returns the same bytes as `a.jpg`.
    // A withheld object gets the same 404 as an absent one.
    const QString key = path.section(QLatin1Char('!'), 0, 0);
    if (!isServed(key)) {
        socket->write(response(404, "no such key", "text/plain"));
        return;
    }
    socket->write(response(200, object(key), "image/jpeg"));
}

// Returns true on every path, which tells the HTTP server that the request has been answered.
// Without its leading slash the path is the object key; an empty path is the upload address.
bool ObjectStorage::handleRequest(const QHttpServerRequest& request, QTcpSocket* socket)
{
    QString path = request.url().path();
    if (path.startsWith(QLatin1Char('/')))
        path.remove(0, 1);
    if (request.method() == QHttpServerRequest::Method::Get) {
        serveObject(path, socket);
        return true;
    }
    if (request.method() != QHttpServerRequest::Method::Post || !path.isEmpty()) {
        socket->write(response(404, "no such action", "text/plain"));
        return true;
    }
    // Measures the whole form, not the file alone; the guard's limit is `kFormBytes` higher, so
    // bodies in between get their 413 here.
    if (request.body().size() > m_maxUploadBytes) {
        socket->write(jsonResponse(413, QJsonObject{{"error", "the file is too large"}}));
        return true;
    }
    answerUpload(socket, handleUpload(request));
    return true;
}

void ObjectStorage::missingHandler(const QHttpServerRequest& request, QTcpSocket* socket)
{
    Q_UNUSED(request)
    socket->write(response(404, "no such action", "text/plain"));
}

} // namespace zv::server
