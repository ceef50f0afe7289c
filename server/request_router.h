#pragma once

#include "server/server_reply.h"
#include "server/server_request.h"
#include "server/server_store.h"
#include "server/signing_keys.h"

#include <QAbstractHttpServer>
#include <QHash>
#include <QSet>

#include <functional>

namespace zv::server {

/// The service's front door: an HTTP server on 127.0.0.1 that decodes every
/// request (form fields, headers), checks it and hands it to the handler
/// registered for its "controller/action" (or its path); an action without a
/// handler gets HTTP 404.
///
/// Checks made before any handler runs (a failed check answers HTTP 403 and
/// is logged with its reason):
/// - "Reqidv2" and "Tok" are recomputed from the server's own signing keys
///   and the current time (the shared `Clock`, within a short window);
/// - "utoken" names the caller; an unknown token gets code 8888 with the
///   nested code 40005; a "uid" or "fr" field that is not the token's user
///   (or any such field without a token) is refused.
///
/// The services register their actions as handlers.
///
/// With a store (`setStore`, before the services are made) the signed-in
/// users and the services' records live on disk: every request's writes run
/// in one transaction that is committed before the reply leaves, and a
/// request whose writes cannot be committed is answered with code 500.
/// Bodies above `kMaxBodyBytes` are refused with HTTP 413.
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

    /// Keeps the users, their tokens and the services' records in the store
    /// (which outlives the server); loads the tokens it already holds.
    void setStore(ServerStore* store);
    ServerStore* store() const { return m_store; }
    /// Hears of every request after its reply was decided (the program's log).
    std::function<void(const ServerRequest&, const ServerReply&)> onAnswered;

    /// Registers a signed-in user and its login token.
    void addUser(const QString& userId, const QString& token);
    void removeToken(const QString& token);
    /// Ends one sign-in given the digest of its token.
    void removeTokenDigest(const QString& digest);
    /// Ends every sign-in of the user (a deleted account).
    void removeUser(const QString& userId);
    /// The form in which the server keeps a token.
    static QString digestOf(const QString& token);

    /// A handler that computes the reply of every call of the action.
    void setHandler(const QString& controller, const QString& action, Handler handler);
    /// A handler for any path (a plain GET of "clientweb/currencylist" and the like).
    void setPathHandler(const QString& path, Handler handler);

    /// A path that is answered without the signature check: public files
    /// such as icons, which the image loader fetches with a plain GET.
    void setOpenPath(const QString& path, Handler handler);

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
    /// Names the scheme of `baseUrl` as https (the TLS set-up is the caller's).
    void setTls(bool on) { m_tls = on; }

private:
    ServerRequest decode(const QHttpServerRequest& request) const;
    std::optional<ServerReply> check(ServerRequest& request) const;
    bool signatureMatches(const ServerRequest& request) const;
    void send(const QHttpServerRequest& request, QTcpSocket* socket, const ServerReply& reply);

    quint16 m_port = 0;
    bool m_tls = false;
    SigningKeys m_keys;
    bool m_checkSignature = true;
    QHash<QString, QString> m_tokens; // digest of the token -> user id
    ServerStore* m_store = nullptr;
    QHash<QString, Handler> m_handlers;
    QSet<QString> m_openPaths;
};

} // namespace zv::server
