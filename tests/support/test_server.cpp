/*
 * Puts test-controlled replies and a request log around the real router. route() picks the source
 * of a reply and answered() records the request, so tests set replies before a call and read the
 * log after it. Replies are looked up by "controller/action", the log by full path.
 */
#include "support/test_server.h"

#include "support/self_signed_tls.h"

#include <QSslCertificate>
#include <QSslKey>

namespace zv::test {

using server::ServerReply;
using server::ServerRequest;

namespace {

QString routeKey(const QString& controller, const QString& action)
{
    return controller + QLatin1Char('/') + action;
}

} // namespace

TestServer::TestServer(QObject* parent) : RequestRouter(parent) {}

TestServer::~TestServer() = default;

bool TestServer::startTls()
{
    sslSetup(QSslCertificate(QByteArray(kSelfSignedCertPem)), QSslKey(QByteArray(kSelfSignedKeyPem), QSsl::Rsa));
    setTls(true);
    return start();
}

void TestServer::setReply(const QString& controller, const QString& action, const ServerReply& reply)
{
    m_canned.insert(routeKey(controller, action), reply);
}

void TestServer::enqueueReply(const QString& controller, const QString& action, const ServerReply& reply)
{
    m_scripted[routeKey(controller, action)].enqueue(reply);
}

QList<ServerRequest> TestServer::requestsTo(const QString& path) const
{
    QList<ServerRequest> out;
    for (const auto& r : m_log) {
        if (r.path == path)
            out << r;
    }
    return out;
}

ServerRequest TestServer::lastRequest() const
{
    return m_log.isEmpty() ? ServerRequest() : m_log.last();
}

ServerReply TestServer::route(const ServerRequest& request)
{
    // Runs before a reply is chosen, so scripted and canned answers claim the book too. The isBook
    // check keeps a known book with its owner, and a missing or non-numeric id is passed over.
    if (booksOfFirstCaller && !request.userId.isEmpty()) {
        bool ok = false;
        const qint64 bookId = request.field(QStringLiteral("bookid")).toLongLong(&ok);
        if (ok && bookId > 0 && !access().isBook(bookId))
            access().putBook(bookId, request.userId);
    }
    const QString key = routeKey(request.controller, request.action);
    auto queue = m_scripted.find(key);
    // A used-up queue stays in the hash, hence the isEmpty check: with two replies queued, the
    // third call falls through to the handler or the canned reply.
    if (queue != m_scripted.end() && !queue->isEmpty())
        return queue->dequeue();
    // A handler wins over a canned reply, so setReply has no effect on an action that has one;
    // enqueueReply does.
    if (hasHandler(request))
        return RequestRouter::route(request);
    if (const auto c = m_canned.constFind(key); c != m_canned.constEnd())
        return c.value();
    return RequestRouter::route(request);
}

void TestServer::answered(const ServerRequest& request, const ServerReply& reply)
{
    RequestRouter::answered(request, reply);
    m_log.append(request);
}

} // namespace zv::test
