/*
 * Takes HTTP requests on the loopback address, checks who sent them and whether they are signed,
 * runs the matching handler and writes the reply. A request goes through decode, check and route
 * inside handleRequest; with a store attached, begin comes before route and commit before the
 * reply is written. Handlers share that transaction and may queue work with afterCommit or put off
 * their reply until answerLater. The token table mirrors the store's rows and is filled by
 * setStore, while refusal counts per client live in memory and narrow the signature window.
 * Connection limits and the TLS choice take effect only in start.
 */
#include "server/request_router.h"

#include "core/clock.h"

#include <QCryptographicHash>
#include <QHttpServerRequest>
#include <QJsonObject>
#include <QTcpSocket>
#include <QTimer>

namespace zv::server {

namespace {

// How far back the server looks for the moment a request id was made. The
// clock is shared with the client, so a real request is at most a few
// seconds old when it arrives; a cooling client gets the short window.
constexpr qint64 kSignatureWindowMs = 10000;
// A cooling client's bad id costs about 3,000 tries instead of about 11,000, because the one
// second of skew is searched in both cases.
constexpr qint64 kCoolingWindowMs = 2000;
// Ids up to this far in the future are accepted too, for a clock that reads slightly ahead.
constexpr qint64 kSignatureSkewMs = 1000;

QString decodeFormPart(QByteArray part)
{
    // Plus signs become spaces before percent decoding. In the other order an encoded plus would
    // be lost: "1%2B1+x" must give "1+1 x".
    part.replace('+', ' ');
    return QString::fromUtf8(QByteArray::fromPercentEncoding(part));
}

QList<QPair<QString, QString>> decodeForm(const QByteArray& body)
{
    // Keeps the fields in body order, duplicates included. Only the first '=' separates, so
    // "a=b=c" gives "a" with "b=c", and a part without '=' becomes a name with an empty value.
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

QByteArray reasonOf(int status)
{
    switch (status) {
    case 200:
        return "OK";
    case 400:
        return "Bad Request";
    case 403:
        return "Forbidden";
    case 404:
        return "Not Found";
    case 413:
        return "Payload Too Large";
    case 429:
        return "Too Many Requests";
    case 500:
        return "Internal Server Error";
    default:
        return "Status";
    }
}

// A refusal by the server's gatekeeping, before any action runs.
ServerReply refusal(int httpStatus, const QString& why)
{
    ServerReply r = ServerReply::error(httpStatus, why);
    r.httpStatus = httpStatus;
    return r;
}

// Tokens are kept, in memory and on disk, only as their digest: a copy of
// the store hands nobody a session.
QString tokenDigest(const QString& token)
{
    return QString::fromLatin1(QCryptographicHash::hash(token.toUtf8(), QCryptographicHash::Sha256).toHex());
}

// Rows are stored under this kind with the user as owner and the digest as key. Changing either
// text would leave the sign-ins already on disk unread.
const QString kTokenKind = QStringLiteral("token");
const QString kIssued = QStringLiteral("issued");

// Gives the same text as a two-part path, so setHandler and setPathHandler can address the same
// entry of m_handlers; the later registration wins.
QString routeKey(const QString& controller, const QString& action)
{
    return controller + QLatin1Char('/') + action;
}

} // namespace

RequestRouter::RequestRouter(QObject* parent) : QAbstractHttpServer(parent) {}

RequestRouter::~RequestRouter() = default;

bool RequestRouter::start(quint16 port)
{
    // A TLS server uses the base class's own listen, which gives 0 on failure. No guard limits its
    // bodies, so the size test in handleRequest is the one that applies.
    if (m_tls) {
        m_port = listen(QHostAddress::LocalHost, port);
        return m_port != 0;
    }
    ConnectionGuard::Limits limits = m_limits;
    // Overrides whatever setConnectionLimits was given, so the guard and handleRequest agree on
    // the largest body.
    limits.maxBodyBytes = kMaxBodyBytes;
    auto* guard = new ConnectionGuard(limits, this);
    if (!guard->listen(QHostAddress::LocalHost, port)) {
        // The guard already has this object as parent; deleting it now keeps failed starts from
        // piling up guards until the router goes.
        delete guard;
        return false;
    }
    bind(guard);
    // Read back from the guard, since a requested port of 0 lets the system choose one.
    m_port = guard->serverPort();
    return true;
}

void RequestRouter::setConnectionLimits(const ConnectionGuard::Limits& limits)
{
    m_limits = limits;
}

QString RequestRouter::baseUrl() const
{
    return QStringLiteral("%1://127.0.0.1:%2/").arg(m_tls ? "https" : "http").arg(m_port);
}

void RequestRouter::setStore(ServerStore* store)
{
    m_store = store;
    // The sequences get the store, or null, before the early return, so both follow the same
    // choice.
    m_ids.setStore(store);
    if (!m_store)
        return;
    const qint64 now = Clock::instance().nowSec();
    for (const ServerStore::Row& row : m_store->rows(kTokenKind)) {
        // Tokens kept before they carried their time start their life now.
        const qint64 issued = row.body.value(kIssued).toInteger(now);
        // A token is still live in the very second its lifetime ends; check and userOfToken use
        // the same comparison. Expired rows are removed from disk here and never enter the table.
        if (issued + kTokenLifetimeSec < now) {
            m_store->remove(kTokenKind, row.owner, row.key);
            continue;
        }
        m_tokens.insert(row.key, Token{row.owner, issued});
    }
}

// Adding a known token again restarts its lifetime. Other tokens of the same user stay, so one
// user can be signed in several times.
void RequestRouter::addUser(const QString& userId, const QString& token)
{
    const QString digest = tokenDigest(token);
    const Token entry{userId, Clock::instance().nowSec()};
    m_tokens.insert(digest, entry);
    if (m_store)
        m_store->put(kTokenKind, userId, digest, QJsonObject{{kIssued, entry.issuedSec}});
}

void RequestRouter::removeToken(const QString& token)
{
    removeTokenDigest(tokenDigest(token));
}

void RequestRouter::removeTokenDigest(const QString& digest)
{
    // Taking an unknown digest yields an empty user, and the store is then left alone. The user is
    // needed because it is part of the row's key.
    const QString userId = m_tokens.take(digest).userId;
    if (m_store && !userId.isEmpty())
        m_store->remove(kTokenKind, userId, digest);
}

void RequestRouter::removeUser(const QString& userId, const QString& keepDigest)
{
    // The digests are gathered first because removeTokenDigest changes m_tokens, which would
    // invalidate the iterator. With an empty keepDigest every token of the user matches, as no
    // digest is empty.
    QStringList digests;
    for (auto it = m_tokens.cbegin(); it != m_tokens.cend(); ++it) {
        if (it->userId == userId && it.key() != keepDigest)
            digests << it.key();
    }
    for (const QString& digest : std::as_const(digests))
        removeTokenDigest(digest);
}

QString RequestRouter::userOfToken(const QString& token) const
{
    // Expiry is tested on each lookup, since a token may run out long after setStore dropped the
    // old ones.
    const auto it = m_tokens.constFind(tokenDigest(token));
    if (it == m_tokens.cend() || it->issuedSec + kTokenLifetimeSec < Clock::instance().nowSec())
        return QString();
    return it->userId;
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

// Call this while a handler runs: handleRequest empties the list before routing, so an action
// queued earlier would be lost.
void RequestRouter::afterCommit(std::function<void()> action)
{
    m_afterCommit.append(std::move(action));
}

ServerRequest RequestRouter::decode(const QHttpServerRequest& request, QTcpSocket* socket)
{
    ServerRequest r;
    r.method = methodName(request.method());
    r.path = request.url().path();
    r.query = request.url().query(QUrl::FullyEncoded);
    if (r.path.startsWith(QLatin1Char('/')))
        r.path.remove(0, 1);
    // Takes the first two parts only: "/a/b/c" gives controller "a", action "b" and path "a/b/c".
    // Missing parts become empty texts.
    const QStringList parts = r.path.split(QLatin1Char('/'));
    r.controller = parts.value(0);
    r.action = parts.value(1);
    r.headers = request.headers();
    r.body = request.body();
    r.fields = decodeForm(r.body);
    r.client = socket ? socket->peerAddress().toString() : QString();
    // Refused requests use up a serial too. The serial later ties a postponed reply to its
    // connection.
    r.serial = m_nextSerial++;
    return r;
}

bool RequestRouter::signatureMatches(const ServerRequest& request, bool cooling) const
{
    const QString reqId = QString::fromLatin1(request.header("Reqidv2"));
    const QString tok = QString::fromLatin1(request.header("Tok"));
    if (reqId.isEmpty() || tok.isEmpty())
        return false;
    // The token is two digests of the id: anything without the keys ends here.
    if (m_keys.requestToken(reqId, request.controller, request.action) != tok)
        return false;
    const qint64 now = Clock::instance().nowMs();
    // The time is not sent in readable form, so it is found by trying each millisecond. For an id
    // made 3 ms ago that takes six tries: now, -1, +1, -2, +2, -3.
    const qint64 back = cooling ? kCoolingWindowMs : kSignatureWindowMs;
    // From now outwards: a request just made is found after a few tries.
    for (qint64 step = 0; step <= back; ++step) {
        if (m_keys.requestId(now - step, request.controller, request.action) == reqId)
            return true;
        // Step 0 is left out because the line above has already tried the present moment.
        if (step > 0 && step <= kSignatureSkewMs &&
            m_keys.requestId(now + step, request.controller, request.action) == reqId)
            return true;
    }
    return false;
}

bool RequestRouter::isCooling(const QString& client) const
{
    const auto it = m_clients.constFind(client);
    return it != m_clients.cend() && it->coolUntilMs > Clock::instance().nowMs();
}

void RequestRouter::noteRefusal(const QString& client)
{
    const qint64 now = Clock::instance().nowMs();
    // Entries are pruned only once the table is large, and only those neither cooling nor inside
    // their refusal window, so pruning cannot shorten a penalty.
    if (m_clients.size() > 4096) {
        m_clients.removeIf([now](const decltype(m_clients)::iterator it) {
            return it->coolUntilMs <= now && now - it->windowStartMs > kRefusalWindowMs;
        });
    }
    // Creates a zeroed entry for a new client, whose window then starts at this refusal.
    Client& c = m_clients[client];
    if (now - c.windowStartMs > kRefusalWindowMs) {
        c.windowStartMs = now;
        c.refusals = 0;
    }
    // Sixty refusals in a window are tolerated; the 61st starts the cooling. If that comes 8 s
    // into the window, cooling lasts until 18 s, and another refusal at 9 s moves it to 19 s. A
    // new window resets the count but leaves coolUntilMs as it is.
    if (++c.refusals > kMaxRefusals)
        c.coolUntilMs = now + kRefusalWindowMs;
}

// An empty result means the request may go on. The token is resolved first because the field
// checks compare against request.userId, and the costly signature search comes last.
std::optional<ServerReply> RequestRouter::check(ServerRequest& request)
{
    // Open paths return before the token is read, so their handlers get no user from this method.
    if (m_openPaths.contains(request.path))
        return std::nullopt;
    // Taken before this request can add a refusal of its own. It affects the signature step alone:
    // a cooling client whose id lies in the shorter window still passes.
    const bool cooling = isCooling(request.client);
    const auto refuse = [&](const QString& why, ServerReply reply) {
        request.rejection = why;
        noteRefusal(request.client);
        return std::optional<ServerReply>(reply);
    };
    if (request.hasHeader("utoken")) {
        const auto it = m_tokens.constFind(tokenDigest(QString::fromUtf8(request.header("utoken"))));
        if (it == m_tokens.constEnd() || it->issuedSec + kTokenLifetimeSec < Clock::instance().nowSec())
            return refuse(QStringLiteral("token"), ServerReply::nested(40005, QStringLiteral("login expired")));
        request.userId = it->userId;
    }
    // Without a token userId is not set here, so a filled field is refused as a mismatch. An
    // absent or empty field passes, and handlers that need a user must test userId themselves.
    for (const QString& name : {QStringLiteral("uid"), QStringLiteral("fr")}) {
        const QString value = request.field(name);
        if (!value.isEmpty() && value != request.userId)
            return refuse(name, refusal(403, name + QStringLiteral(" does not match the login token")));
    }
    if (m_checkSignature && !signatureMatches(request, cooling)) {
        if (cooling)
            return refuse(QStringLiteral("cooling"), refusal(429, QStringLiteral("too many refused requests")));
        return refuse(QStringLiteral("signature"), refusal(403, QStringLiteral("request signature mismatch")));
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
    // The first two path parts are tried before the whole path, so a handler for "a/b" also
    // receives "a/b/c" even when that path has its own.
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
    ServerRequest r = decode(request, socket);
    std::optional<ServerReply> reply;
    if (r.body.size() > kMaxBodyBytes) {
        r.rejection = QStringLiteral("size");
        reply = ServerReply::raw(413, "request body too large");
    }
    if (!reply)
        reply = check(r);
    if (!reply) {
        // Drops leftovers, so this request's commit cannot release actions queued elsewhere.
        m_afterCommit.clear();
        if (m_store && !m_store->begin()) {
            reply = ServerReply::error(500, QStringLiteral("storage unavailable"));
        } else {
            // The handler runs inside the open transaction. Its reply is held back until commit
            // succeeds, so no client hears of a success that was not saved.
            reply = route(r);
            if (m_store && !m_store->commit()) {
                reply = ServerReply::error(500, QStringLiteral("storage failure, nothing was saved"));
                m_afterCommit.clear();
            }
            // The list is moved out before running, so an action that calls afterCommit does not
            // alter the list being walked.
            const QList<std::function<void()>> actions = std::exchange(m_afterCommit, {});
            for (const auto& action : actions)
                action();
        }
    }
    // The transaction has ended by now; only the reply is outstanding. A failed commit has
    // replaced the reply with an error, which is sent at once.
    if (reply->isLater) {
        m_waiting.insert(r.serial, socket);
        return true;
    }
    answered(r, *reply);
    send(socket, *reply);
    return true;
}

void RequestRouter::answerLater(const ServerRequest& request, const ServerReply& reply)
{
    // Call this after the handler has returned, because handleRequest records the connection only
    // then. An unknown serial, or a client that has left, gives a null pointer: the reply is still
    // reported but not written.
    const QPointer<QTcpSocket> socket = m_waiting.take(request.serial);
    answered(request, reply);
    if (socket)
        send(socket, reply);
}

bool RequestRouter::replying()
{
    // Pruning first makes the answer reflect the sockets' present state, which is why this method
    // is not const.
    forgetWritten();
    return !m_writing.isEmpty();
}

void RequestRouter::forgetWritten()
{
    m_writing.removeIf([](const QPointer<QTcpSocket>& s) { return !s || !s->isOpen() || s->bytesToWrite() == 0; });
}

void RequestRouter::missingHandler(const QHttpServerRequest& request, QTcpSocket* socket)
{
    Q_UNUSED(request)
    send(socket, ServerReply::raw(404, "no such action"));
}

void RequestRouter::send(QTcpSocket* socket, const ServerReply& reply)
{
    QByteArray out = "HTTP/1.1 " + QByteArray::number(reply.httpStatus) + ' ' + reasonOf(reply.httpStatus) + "\r\n";
    for (const auto& h : reply.headers)
        out += h.first + ": " + h.second + "\r\n";
    // States the full body size even when the reply stalls, so the client keeps waiting for the
    // rest. With InBody a 9-byte body is announced as 9 while 4 bytes are sent.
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
    // Holds its own copy of the bytes and a guarded pointer, since it may run after send has
    // returned and the connection has closed.
    auto write = [this, target, out] {
        if (!target || !target->isOpen())
            return;
        target->write(out);
        // Only asked while an import runs: without the pruning here, a
        // service that never imports would keep every large reply's entry.
        forgetWritten();
        // Records a socket only while bytes remain unsent, and once even if several replies are
        // queued on it.
        if (target->bytesToWrite() > 0 && !m_writing.contains(target))
            m_writing.append(target);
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
