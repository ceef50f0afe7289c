#pragma once

#include "server/access_rule.h"
#include "server/attempt_guard.h"
#include "server/connection_guard.h"
#include "server/id_sequences.h"
#include "server/server_reply.h"
#include "server/server_request.h"
#include "server/server_store.h"
#include "server/signing_keys.h"

#include <QAbstractHttpServer>
#include <QHash>
#include <QPointer>
#include <QSet>

#include <functional>

class QTcpSocket;

namespace zv::server {

/// The service's front door: an HTTP server on 127.0.0.1 that decodes every
/// request (form fields, headers), checks it and hands it to the handler
/// registered for its "controller/action" (or its path); an action without a
/// handler gets HTTP 404.
///
/// Checks made before any handler runs, cheapest first (a failed check is
/// logged with its reason):
/// - a client (its address) that was refused too often lately is answered
///   HTTP 429 until it has cooled down;
/// - "utoken" names the caller; an unknown or expired token gets code 8888
///   with the nested code 40005; a "uid" or "fr" field that is not the
///   token's user (or any such field without a token) gets HTTP 403;
/// - "Tok" must be the digest of "Reqidv2", and "Reqidv2" the digest of a
///   moment of the last few seconds (the shared `Clock`), else HTTP 403.
///   Moments are tried from now outwards, so a fresh request costs a few
///   digests; a cooling client is given a shorter window.
///
/// The listening socket is a `ConnectionGuard`: bodies above `kMaxBodyBytes`
/// are refused with HTTP 413 before they are read, and half-sent requests
/// and idle connections are closed.
///
/// With a store (`setStore`, before the services are made) the signed-in
/// users and the services' records live on disk: every request's writes run
/// in one transaction that is committed before the reply leaves, and a
/// request whose writes cannot be committed is answered with code 500.
/// Login tokens are kept as their digest, for `kTokenLifetimeSec`.
///
/// Every service reaches the one `AccessRule` and the `IdSequences` here.
class RequestRouter : public QAbstractHttpServer
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(RequestRouter)

public:
    using Handler = std::function<ServerReply(const ServerRequest&)>;

    explicit RequestRouter(QObject* parent = nullptr);
    ~RequestRouter() override;

    /// Starts listening on 127.0.0.1 (any free port for 0); false when the port could not be opened.
    bool start(quint16 port = 0);
    quint16 port() const { return m_port; }
    /// "http://127.0.0.1:<port>/" ("https://" once TLS is set up).
    QString baseUrl() const;

    SigningKeys& keys() { return m_keys; }
    void setKeys(const SigningKeys& keys) { m_keys = keys; }

    static constexpr qsizetype kMaxBodyBytes = 4 * 1024 * 1024;
    /// How long a sign-in lasts.
    static constexpr qint64 kTokenLifetimeSec = 180LL * 24 * 3600;
    /// Refusals of one client within `kRefusalWindowMs` after which it cools down for as long.
    static constexpr int kMaxRefusals = 60;
    static constexpr qint64 kRefusalWindowMs = 10'000;

    /// The limits of the connections (before `start`); the body cap is `kMaxBodyBytes`.
    void setConnectionLimits(const ConnectionGuard::Limits& limits);

    /// Keeps the users, their tokens and the services' records in the store
    /// (which outlives the server); loads the tokens it already holds.
    void setStore(ServerStore* store);
    ServerStore* store() const { return m_store; }
    AccessRule& access() { return m_access; }
    IdSequences& ids() { return m_ids; }
    /// Hears of every request after its reply was decided (the program's log).
    std::function<void(const ServerRequest&, const ServerReply&)> onAnswered;

    /// Registers a signed-in user and its login token.
    void addUser(const QString& userId, const QString& token);
    void removeToken(const QString& token);
    /// Ends one sign-in given the digest of its token.
    void removeTokenDigest(const QString& digest);
    /// Ends every sign-in of the user (a deleted account), but the one of `keepDigest`.
    void removeUser(const QString& userId, const QString& keepDigest = QString());
    /// The user a token signs in, when it is live.
    QString userOfToken(const QString& token) const;
    /// The form in which the server keeps a token.
    static QString digestOf(const QString& token);

    /// A handler that computes the reply of every call of the action.
    void setHandler(const QString& controller, const QString& action, Handler handler);
    /// A handler for any path (a plain GET of "clientweb/currencylist" and the like).
    void setPathHandler(const QString& path, Handler handler);

    /// A path that is answered without the signature check: public files
    /// such as icons, which the image loader fetches with a plain GET.
    void setOpenPath(const QString& path, Handler handler);

    /// Sends the reply of a request whose handler answered `ServerReply::later()`.
    void answerLater(const ServerRequest& request, const ServerReply& reply);
    /// Runs once the request's writes are committed (at once without a
    /// store); dropped when the commit fails. For what cannot be rolled back,
    /// such as removing files.
    void afterCommit(std::function<void()> action);

    /// How many requests have reached the handlers so far.
    quint64 requestsSeen() const { return m_nextSerial - 1; }
    /// Whether a reply is still on its way out (the client has not taken it all yet).
    bool replying();

protected:
    bool handleRequest(const QHttpServerRequest& request, QTcpSocket* socket) override;
    void missingHandler(const QHttpServerRequest& request, QTcpSocket* socket) override;

    /// The reply of a request that passed the checks: its handler's, else HTTP 404.
    virtual ServerReply route(const ServerRequest& request);
    /// Whether an action or path has a handler.
    bool hasHandler(const ServerRequest& request) const;
    /// Hears of every request, refused ones included, once its reply is decided.
    virtual void answered(const ServerRequest& request, const ServerReply& reply);
    /// Turns the digest check off (for requests that do not come from the envelope).
    void setCheckSignature(bool on) { m_checkSignature = on; }
    /// Names the scheme of `baseUrl` as https; the TLS set-up is the caller's,
    /// and a TLS server listens without the connection guard.
    void setTls(bool on) { m_tls = on; }

private:
    struct Token
    {
        QString userId;
        qint64 issuedSec = 0;
    };
    struct Client
    {
        qint64 windowStartMs = 0;
        int refusals = 0;
        qint64 coolUntilMs = 0;
    };

    ServerRequest decode(const QHttpServerRequest& request, QTcpSocket* socket);
    std::optional<ServerReply> check(ServerRequest& request);
    bool signatureMatches(const ServerRequest& request, bool cooling) const;
    bool isCooling(const QString& client) const;
    void noteRefusal(const QString& client);
    void send(QTcpSocket* socket, const ServerReply& reply);
    /// Drops the connections whose reply has left or that closed.
    void forgetWritten();

    quint16 m_port = 0;
    bool m_tls = false;
    ConnectionGuard::Limits m_limits;
    SigningKeys m_keys;
    bool m_checkSignature = true;
    QHash<QString, Token> m_tokens; // digest of the token -> its user and issue time
    ServerStore* m_store = nullptr;
    IdSequences m_ids;
    AccessRule m_access{m_ids};
    QHash<QString, Handler> m_handlers;
    QSet<QString> m_openPaths;
    QHash<QString, Client> m_clients;
    quint64 m_nextSerial = 1;
    QHash<quint64, QPointer<QTcpSocket>> m_waiting; // serial -> the connection of a reply that comes later
    QList<std::function<void()>> m_afterCommit;
    QList<QPointer<QTcpSocket>> m_writing; // connections whose reply was not all written at once
};

} // namespace zv::server
