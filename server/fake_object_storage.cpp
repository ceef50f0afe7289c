/*
 * Plays an object storage over HTTP on the loopback address. handleRequest() sends GETs to
 * serveObject() and POSTs to the root to handleUpload(), which parses the form, checks token and
 * key and stores the bytes in memory. Upload replies are either written at once or queued until
 * releaseHeld(), and the in-flight count follows them. start() has to succeed before baseUrl() is
 * of use, and a token from issueToken() is needed before an upload is accepted.
 */
#include "server/fake_object_storage.h"

#include <QHttpServerRequest>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QTcpSocket>

namespace zv::test {

namespace {

struct FormPart
{
    QByteArray name;
    QByteArray fileName;
    QByteArray body;
};

// Takes the text between the quotes after the first match: in form-data; name="file";
// filename="a.jpg" the attribute "name" gives file. Since "filename" also contains "name", the
// name has to come first in the header. A missing attribute or closing quote gives an empty
// result.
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
    // Broken framing gives an empty list rather than the parts read so far, so the caller never
    // stores half a form.
    QList<FormPart> parts;
    const qsizetype b = contentType.indexOf("boundary=");
    if (!contentType.startsWith("multipart/form-data") || b < 0)
        return parts;
    // Skips the 9 characters of "boundary=" and takes the rest of the header, so the boundary has
    // to be the last parameter.
    QByteArray boundary = contentType.mid(b + 9).trimmed();
    if (boundary.startsWith('"') && boundary.endsWith('"'))
        boundary = boundary.mid(1, boundary.size() - 2);
    const QByteArray delimiter = "--" + boundary;
    qsizetype pos = body.indexOf(delimiter);
    while (pos >= 0) {
        pos += delimiter.size();
        // Two dashes straight after the delimiter mark the end of the form.
        if (body.mid(pos, 2) == "--")
            break;
        pos += 2; // CRLF after the delimiter
        const qsizetype headerEnd = body.indexOf("\r\n\r\n", pos);
        if (headerEnd < 0)
            return {};
        // The CRLF before the delimiter belongs to the framing, so it is searched for along with
        // it and kept out of the body. Starting at headerEnd + 4 also finds it when the body is
        // empty.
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
        // Steps over that CRLF, so pos is at the delimiter again, as the top of the loop expects.
        pos = next + 2;
    }
    return parts;
}

// The reply is written raw to the socket, so the length must be the body's exact byte count or the
// client would wait or cut it short.
QByteArray response(int status, const QByteArray& body, const QByteArray& contentType)
{
    return "HTTP/1.1 " + QByteArray::number(status) + " Storage\r\nContent-Type: " + contentType +
           "\r\nContent-Length: " + QByteArray::number(body.size()) + "\r\n\r\n" + body;
}

QByteArray jsonResponse(int status, const QJsonObject& object)
{
    return response(status, QJsonDocument(object).toJson(QJsonDocument::Compact), "application/json");
}

} // namespace

FakeObjectStorage::FakeObjectStorage(QObject* parent) : QAbstractHttpServer(parent) {}

FakeObjectStorage::~FakeObjectStorage() = default;

bool FakeObjectStorage::start()
{
    // Port 0 lets the system pick a free one; a result of 0 means that listening failed.
    m_port = listen(QHostAddress::LocalHost, 0);
    return m_port != 0;
}

QString FakeObjectStorage::baseUrl() const
{
    return QStringLiteral("http://127.0.0.1:%1/").arg(m_port);
}

// The running number keeps tokens distinct even if the random part repeats: the first is "st1:"
// followed by 16 hex digits.
QString FakeObjectStorage::issueToken(const QString& owner)
{
    const QString token = QStringLiteral("st%1:%2")
                              .arg(m_nextToken++)
                              .arg(QRandomGenerator::global()->generate64(), 16, 16, QLatin1Char('0'));
    m_tokens.insert(token, owner);
    return token;
}

// With three replies held, a count of 2 sends the two oldest and leaves one. A negative count is
// never lowered, so the loop runs until the queue is empty; 0 sends nothing.
void FakeObjectStorage::releaseHeld(int count)
{
    while (!m_held.isEmpty() && count != 0) {
        const Held held = m_held.takeFirst();
        if (held.socket && held.socket->isOpen())
            held.socket->write(held.response);
        // Counted down even when the client has gone and nothing is written, or the upload would
        // seem in flight for good.
        --m_inFlight;
        if (count > 0)
            --count;
    }
}

// A second call replaces what is left of the first instead of adding to it.
void FakeObjectStorage::failNextUploads(int count, int httpStatus)
{
    m_failCount = count;
    m_failStatus = httpStatus;
}

QByteArray FakeObjectStorage::handleUpload(const QHttpServerRequest& request)
{
    QByteArray contentType;
    for (const auto& h : request.headers()) {
        if (h.first.toLower() == "content-type")
            contentType = h.second;
    }
    QHash<QByteArray, FormPart> fields;
    // Of several parts with the same name, the last one stays.
    for (const FormPart& part : parseMultipart(contentType, request.body()))
        fields.insert(part.name, part);
    const QString token = QString::fromUtf8(fields.value("token").body);
    const QString key = QString::fromUtf8(fields.value("key").body);

    // Comes before the token and form checks, so a planned failure is used up by whichever upload
    // arrives next, even an invalid one.
    if (m_failCount > 0) {
        --m_failCount;
        return jsonResponse(m_failStatus, QJsonObject{{"error", "storage failure"}});
    }
    if (!m_tokens.contains(token))
        return jsonResponse(401, QJsonObject{{"error", "bad token"}});
    // The "file" part must be present but may be empty, whereas an empty key is refused.
    if (key.isEmpty() || !fields.contains("file"))
        return jsonResponse(400, QJsonObject{{"error", "incomplete form"}});
    const QByteArray bytes = fields.value("file").body;
    // A repeated key replaces the object, while the upload list keeps both entries.
    m_objects.insert(key, bytes);
    m_uploads.append(Upload{key, token, bytes});
    return jsonResponse(200, QJsonObject{{"key", key}, {"hash", QString::number(qHash(bytes), 16)}});
}

void FakeObjectStorage::serveObject(const QString& path, QTcpSocket* socket)
{
    // Noted before the lookup and with the style, so requests for unknown keys count too.
    m_gets.append(path);
    // Cuts the style off: "a.jpg!small" looks up "a.jpg".
    const QString key = path.section(QLatin1Char('!'), 0, 0);
    if (!m_objects.contains(key)) {
        socket->write(response(404, "no such key", "text/plain"));
        return;
    }
    const QByteArray bytes = m_objects.value(key);
    if (m_sendLength) {
        socket->write(response(200, bytes, "image/jpeg"));
        return;
    }
    socket->write("HTTP/1.1 200 Storage\r\nContent-Type: image/jpeg\r\nConnection: close\r\n\r\n" + bytes);
    // Without a length the client knows the end of the body only by the close;
    // disconnectFromHost() first sends what is still waiting to be written.
    socket->disconnectFromHost();
}

// Each path writes or queues a reply and returns true, which tells the base class that the request
// is dealt with.
bool FakeObjectStorage::handleRequest(const QHttpServerRequest& request, QTcpSocket* socket)
{
    QString path = request.url().path();
    // Keys are stored without the leading slash; an upload to "/" thus has an empty path.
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
    ++m_attempts;
    ++m_inFlight;
    m_peak = qMax(m_peak, m_inFlight);
    const QByteArray reply = handleUpload(request);
    // The upload is already stored or refused at this point; only the reply waits, and the
    // in-flight count stays raised until releaseHeld().
    if (m_hold) {
        m_held.append(Held{socket, reply});
        return true;
    }
    socket->write(reply);
    --m_inFlight;
    return true;
}

void FakeObjectStorage::missingHandler(const QHttpServerRequest& request, QTcpSocket* socket)
{
    Q_UNUSED(request)
    socket->write(response(404, "no such action", "text/plain"));
}

} // namespace zv::test
