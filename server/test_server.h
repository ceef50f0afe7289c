#pragma once

#include "server/server_reply.h"
#include "server/server_request.h"
#include "server/server_store.h"
#include "server/signing_keys.h"

#include <QAbstractHttpServer>
#include <QHash>
#include <QQueue>
#include <QSet>

#include <functional>

namespace zv::test {

/// The application's server as the tests see it: a real HTTP server on
/// 127.0.0.1 with a random free port.
///
/// Every request is decoded (form fields, headers), checked as the real
/// server checks it, logged, and answered per "controller/action": first by
/// the next scripted reply queued for that action, else by its handler, else
/// by its canned reply; an action with none of these gets HTTP 404.
///
/// Checks made before any handler runs (a failed check answers HTTP 403 and
/// is logged with its reason):
/// - "Reqidv2" and "Tok" are recomputed from the server's own signing keys
///   and the current time (the shared `Clock`, within a short window);
/// - "utoken" names the caller; an unknown token gets code 8888 with the
///   nested code 40005; a "uid" or "fr" field that is not the token's user
///   (or any such field without a token) is refused.
///
/// Later tests add stateful actions by registering handlers.
///
/// With a store (`setStore`, before the services are made) the signed-in
/// users and the services' records live on disk: every request's writes run
/// in one transaction that is committed before the reply leaves, and a
/// request whose writes cannot be committed is answered with code 500.
/// Bodies above `kMaxBodyBytes` are refused with HTTP 413.
class TestServer final : public QAbstractHttpServer
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TestServer)

public:
    using Handler = std::function<ServerReply(const ServerRequest&)>;

    explicit TestServer(QObject* parent = nullptr);
    ~TestServer() override;

    /// Starts listening on 127.0.0.1 (any free port for 0); false when the port could not be opened.
    bool start(quint16 port = 0);
    /// Starts listening for HTTPS with a self-signed certificate no client
    /// trusts (for the checks that certificate errors are never ignored).
    bool startTls();
    quint16 port() const { return m_port; }
    /// "http://127.0.0.1:<port>/" ("https://" after startTls).
    QString baseUrl() const;

    SigningKeys& keys() { return m_keys; }
    void setKeys(const SigningKeys& keys) { m_keys = keys; }
    /// Turns the digest check off (for requests that do not come from the envelope).
    void setCheckSignature(bool on) { m_checkSignature = on; }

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

    /// The reply for every call of the action.
    void setReply(const QString& controller, const QString& action, const ServerReply& reply);
    /// A reply for the next call of the action only; queued replies are used in order.
    void enqueueReply(const QString& controller, const QString& action, const ServerReply& reply);
    /// A handler that computes the reply of every call of the action.
    void setHandler(const QString& controller, const QString& action, Handler handler);
    /// A handler for any path (a plain GET of "clientweb/currencylist" and the like).
    void setPathHandler(const QString& path, Handler handler);

    /// A path that is answered without the signature check: public files
    /// such as icons, which the image loader fetches with a plain GET.
    void setOpenPath(const QString& path, Handler handler);

    /// Every request received, in order, refused ones included.
    const QList<ServerRequest>& requests() const { return m_log; }
    QList<ServerRequest> requestsTo(const QString& path) const;
    /// The last request; an empty one when none came.
    ServerRequest lastRequest() const;
    int requestCount() const { return m_log.size(); }
    void clearLog() { m_log.clear(); }
    /// Whether requests are kept in the log (a long-running service keeps none).
    void setKeepLog(bool on) { m_keepLog = on; }

protected:
    bool handleRequest(const QHttpServerRequest& request, QTcpSocket* socket) override;
    void missingHandler(const QHttpServerRequest& request, QTcpSocket* socket) override;

private:
    ServerRequest decode(const QHttpServerRequest& request) const;
    std::optional<ServerReply> check(ServerRequest& request) const;
    bool signatureMatches(const ServerRequest& request) const;
    ServerReply route(const ServerRequest& request);
    void send(const QHttpServerRequest& request, QTcpSocket* socket, const ServerReply& reply);

    quint16 m_port = 0;
    bool m_tls = false;
    SigningKeys m_keys;
    bool m_checkSignature = true;
    QHash<QString, QString> m_tokens; // digest of the token -> user id
    ServerStore* m_store = nullptr;
    QHash<QString, ServerReply> m_canned;
    QHash<QString, QQueue<ServerReply>> m_scripted;
    QHash<QString, Handler> m_handlers;
    QSet<QString> m_openPaths;
    QList<ServerRequest> m_log;
    bool m_keepLog = true;
};

} // namespace zv::test
