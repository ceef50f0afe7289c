#include "server/request_router.h"

#include "core/clock.h"

#include <QCryptographicHash>
#include <QHttpServerRequest>
#include <QPointer>
#include <QTcpSocket>
#include <QTimer>

namespace zv::server {

namespace {

// How far back the server looks for the moment a request id was made. The
// clock is shared with the client, so a real request is at most a few
// seconds old when it arrives.
constexpr qint64 kSignatureWindowMs = 10000;
constexpr qint64 kSignatureSkewMs = 1000;

QString decodeFormPart(QByteArray part)
{
    part.replace('+', ' ');
    return QString::fromUtf8(QByteArray::fromPercentEncoding(part));
}

QList<QPair<QString, QString>> decodeForm(const QByteArray& body)
{
    QList<QPair<QString, QString>> fields;
    if (body.isEmpty())
        return fields;
    for (const QByteArray& pair : body.split('&')) {
        const qsizetype eq = pair.indexOf('=');
        if (eq < 0)
            fields.append({decodeFormPart(pair), QString()});
        else
            fields.append({decodeFormPart(pair.left(eq)), decodeFormPart(pair.mid(eq + 1))});
    }
    return fields;
}

QString methodName(QHttpServerRequest::Method m)
{
    switch (m) {
    case QHttpServerRequest::Method::Get:
        return QStringLiteral("GET");
    case QHttpServerRequest::Method::Post:
        return QStringLiteral("POST");
    case QHttpServerRequest::Method::Put:
        return QStringLiteral("PUT");
    case QHttpServerRequest::Method::Delete:
        return QStringLiteral("DELETE");
    default:
        return QStringLiteral("OTHER");
    }
}

// A refusal by the server's gatekeeping, before any action runs.
ServerReply refusal(const QString& why)
{
    ServerReply r = ServerReply::error(403, why);
    r.httpStatus = 403;
    return r;
}

// Tokens are kept, in memory and on disk, only as their digest: a copy of
// the store hands nobody a session.
QString tokenDigest(const QString& token)
{
    return QString::fromLatin1(QCryptographicHash::hash(token.toUtf8(), QCryptographicHash::Sha256).toHex());
}

const QString kTokenKind = QStringLiteral("token");

QString routeKey(const QString& controller, const QString& action)
{
    return controller + QLatin1Char('/') + action;
}

} // namespace

RequestRouter::RequestRouter(QObject* parent) : QAbstractHttpServer(parent) {}

RequestRouter::~RequestRouter() = default;

bool RequestRouter::start(quint16 port)
{
    m_port = listen(QHostAddress::LocalHost, port);
    return m_port != 0;
}

QString RequestRouter::baseUrl() const
{
    return QStringLiteral("%1://127.0.0.1:%2/").arg(m_tls ? "https" : "http").arg(m_port);
}

void RequestRouter::setStore(ServerStore* store)
{
    m_store = store;
    if (!m_store)
        return;
    for (const ServerStore::Row& row : m_store->rows(kTokenKind))
        m_tokens.insert(row.key, row.owner);
}

void RequestRouter::addUser(const QString& userId, const QString& token)
{
    const QString digest = tokenDigest(token);
    m_tokens.insert(digest, userId);
    if (m_store)
        m_store->put(kTokenKind, userId, digest, {});
}

void RequestRouter::removeToken(const QString& token)
{
    removeTokenDigest(tokenDigest(token));
}

void RequestRouter::removeTokenDigest(const QString& digest)
{
    const QString userId = m_tokens.take(digest);
    if (m_store && !userId.isEmpty())
        m_store->remove(kTokenKind, userId, digest);
}

void RequestRouter::removeUser(const QString& userId)
{
    const QStringList digests = m_tokens.keys(userId);
    for (const QString& digest : digests)
        removeTokenDigest(digest);
}

QString RequestRouter::digestOf(const QString& token)
{
    return tokenDigest(token);
}

void RequestRouter::setHandler(const QString& controller, const QString& action, Handler handler)
{
    m_handlers.insert(routeKey(controller, action), std::move(handler));
}

void RequestRouter::setPathHandler(const QString& path, Handler handler)
{
    m_handlers.insert(path, std::move(handler));
}

void RequestRouter::setOpenPath(const QString& path, Handler handler)
{
    m_openPaths.insert(path);
    m_handlers.insert(path, std::move(handler));
}

ServerRequest RequestRouter::decode(const QHttpServerRequest& request) const
{
    ServerRequest r;
    r.method = methodName(request.method());
    r.path = request.url().path();
    r.query = request.url().query(QUrl::FullyEncoded);
    if (r.path.startsWith(QLatin1Char('/')))
        r.path.remove(0, 1);
    const QStringList parts = r.path.split(QLatin1Char('/'));
    r.controller = parts.value(0);
    r.action = parts.value(1);
    r.headers = request.headers();
    r.body = request.body();
    r.fields = decodeForm(r.body);
    return r;
}

bool RequestRouter::signatureMatches(const ServerRequest& request) const
{
    const QString reqId = QString::fromLatin1(request.header("Reqidv2"));
    const QString tok = QString::fromLatin1(request.header("Tok"));
    if (reqId.isEmpty() || tok.isEmpty())
        return false;
    const qint64 now = Clock::instance().nowMs();
    for (qint64 t = now + kSignatureSkewMs; t >= now - kSignatureWindowMs; --t) {
        if (m_keys.requestId(t, request.controller, request.action) == reqId)
            return m_keys.requestToken(reqId, request.controller, request.action) == tok;
    }
    return false;
}

std::optional<ServerReply> RequestRouter::check(ServerRequest& request) const
{
    if (m_openPaths.contains(request.path))
        return std::nullopt;
    if (m_checkSignature && !signatureMatches(request)) {
        request.rejection = QStringLiteral("signature");
        return refusal(QStringLiteral("request signature mismatch"));
    }
    if (request.hasHeader("utoken")) {
        const QString token = QString::fromUtf8(request.header("utoken"));
        const auto it = m_tokens.constFind(tokenDigest(token));
        if (it == m_tokens.constEnd()) {
            request.rejection = QStringLiteral("token");
            return ServerReply::nested(40005, QStringLiteral("login expired"));
        }
        request.userId = it.value();
    }
    for (const QString& name : {QStringLiteral("uid"), QStringLiteral("fr")}) {
        const QString value = request.field(name);
        if (!value.isEmpty() && value != request.userId) {
            request.rejection = name;
            return refusal(name + QStringLiteral(" does not match the login token"));
        }
    }
    return std::nullopt;
}

bool RequestRouter::hasHandler(const ServerRequest& request) const
{
    return m_handlers.contains(routeKey(request.controller, request.action)) ||
           m_handlers.contains(request.path);
}

ServerReply RequestRouter::route(const ServerRequest& request)
{
    if (const auto h = m_handlers.constFind(routeKey(request.controller, request.action)); h != m_handlers.constEnd())
        return h.value()(request);
    if (const auto h = m_handlers.constFind(request.path); h != m_handlers.constEnd())
        return h.value()(request);
    return ServerReply::raw(404, "no such action");
}

void RequestRouter::answered(const ServerRequest& request, const ServerReply& reply)
{
    if (onAnswered)
        onAnswered(request, reply);
}

bool RequestRouter::handleRequest(const QHttpServerRequest& request, QTcpSocket* socket)
{
    ServerRequest r = decode(request);
    std::optional<ServerReply> reply;
    if (r.body.size() > kMaxBodyBytes) {
        r.rejection = QStringLiteral("size");
        reply = ServerReply::raw(413, "request body too large");
    }
    if (!reply)
        reply = check(r);
    if (!reply && m_store) {
        if (!m_store->begin()) {
            reply = ServerReply::error(500, QStringLiteral("storage unavailable"));
        } else {
            reply = route(r);
            if (!m_store->commit())
                reply = ServerReply::error(500, QStringLiteral("storage failure, nothing was saved"));
        }
    }
    if (!reply)
        reply = route(r);
    answered(r, *reply);
    send(request, socket, *reply);
    return true;
}

void RequestRouter::missingHandler(const QHttpServerRequest& request, QTcpSocket* socket)
{
    send(request, socket, ServerReply::raw(404, "no such action"));
}

void RequestRouter::send(const QHttpServerRequest& request, QTcpSocket* socket, const ServerReply& reply)
{
    Q_UNUSED(request)
    QByteArray out = "HTTP/1.1 " + QByteArray::number(reply.httpStatus) + " Test\r\n";
    for (const auto& h : reply.headers)
        out += h.first + ": " + h.second + "\r\n";
    out += "Content-Length: " + QByteArray::number(reply.body.size()) + "\r\n\r\n";
    switch (reply.stall) {
    case ServerReply::Stall::None:
        out += reply.body;
        break;
    case ServerReply::Stall::AfterHeaders:
        break;
    case ServerReply::Stall::InBody:
        out += reply.body.left(reply.body.size() / 2);
        break;
    }
    QPointer<QTcpSocket> target(socket);
    auto write = [target, out] {
        if (target && target->isOpen())
            target->write(out);
    };
    if (reply.delayMs <= 0) {
        write();
        return;
    }
    // The socket is the timer's context: when the client gives up and the
    // connection goes away, the late reply is dropped instead of written.
    QTimer::singleShot(reply.delayMs, socket, write);
}

} // namespace zv::server
