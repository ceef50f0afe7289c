#include "net/http_client.h"

#include "net/body_hand_over.h"
#include "net/low_delay_sockets.h"
#include "net/proxy/proxy_http_overrides.h"
#include "net/reply_finished.h"

#include <QCoreApplication>
#include <QCoroNetworkReply>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QHttpMultiPart>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QTimer>
#include <QThread>
#include <QUrl>

#include <mutex>
#include <vector>
#include <unordered_set>

namespace zv {

namespace {

int g_msPerSecond = 1000;

// How long the end of the application waits for the callers of its last exchanges.
constexpr int kEndAllMs = 2000;

// Clients are made on worker threads too (image downloads), so the list is locked.
std::mutex g_liveMutex;
std::unordered_set<HttpClient*> g_live;

/// Owns a reply for the length of one exchange and lets it go with deleteLater.
class ReplyGuard final
{
public:
    explicit ReplyGuard(QNetworkReply* r) : reply(r) {}
    ~ReplyGuard()
    {
        if (reply)
            reply->deleteLater();
    }
    Q_DISABLE_COPY_MOVE(ReplyGuard)

private:
    QPointer<QNetworkReply> reply;
};

} // namespace

void HttpClient::setMsPerSecondForTests(int ms)
{
    g_msPerSecond = ms > 0 ? ms : 1000;
}

HttpClient::HttpClient(const QString& baseUrl, int timeoutSec)
    : m_baseUrl(baseUrl), m_timeoutSec(timeoutSec), m_nam(ProxyHttpOverrides::createHttpClient())
{
    static const bool closedAtExit = (qAddPostRoutine(&HttpClient::closeAll), true);
    Q_UNUSED(closedAtExit);
    // While the application still exists (its last event loop has ended),
    // the exchanges still waiting end and their callers run to their end.
    static bool endedAtQuit = false;
    if (!endedAtQuit && QCoreApplication::instance()) {
        endedAtQuit = true;
        QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, &HttpClient::endAll);
    }
    const std::lock_guard lock(g_liveMutex);
    g_live.insert(this);
}

HttpClient::~HttpClient()
{
    const std::lock_guard lock(g_liveMutex);
    g_live.erase(this);
}

QNetworkReply* HttpClient::countBody(QNetworkReply* reply)
{
    BodyHandOver::ofThisThread().count(reply);
    return reply;
}

QCoro::Task<void> HttpClient::bodiesHanded(int maxMs)
{
    co_await BodyHandOver::ofThisThread().drain(maxMs);
}

std::vector<HttpClient*> HttpClient::clientsOfThisThread()
{
    std::vector<HttpClient*> own;
    const std::lock_guard lock(g_liveMutex);
    for (HttpClient* client : g_live) {
        if (client->m_nam && client->m_nam->thread() == QThread::currentThread())
            own.push_back(client);
    }
    return own;
}

void HttpClient::endAll()
{
    QList<QPointer<QNetworkReply>> open;
    for (HttpClient* client : clientsOfThisThread()) {
        client->m_ended = true;
        for (QNetworkReply* reply : client->m_nam->findChildren<QNetworkReply*>())
            open.append(reply);
    }
    for (const QPointer<QNetworkReply>& reply : open) {
        if (reply && !reply->isFinished())
            reply->abort();
    }
    // The callers go on from posted calls (never inside `finished`), and a
    // reply that ended on the network thread just before may still have its
    // end on the way; no event loop runs any more, so the events are handled
    // here until every reply is gone (each goes once its caller has gone
    // on), for a bounded time. A caller that goes on to another request of
    // an ended client fails at once.
    const QDeadlineTimer deadline(kEndAllMs);
    while (!open.isEmpty() && !deadline.hasExpired()) {
        QEventLoop round;
        QTimer::singleShot(10, &round, &QEventLoop::quit);
        round.exec();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        open.removeIf([](const QPointer<QNetworkReply>& reply) { return reply.isNull(); });
    }
}

void HttpClient::closeAll()
{
    // The manager owns its replies: they go with it, and a coroutine waiting
    // for one of them is never resumed (its resumption had the reply as context).
    for (HttpClient* client : clientsOfThisThread())
        client->m_nam.reset();
}

HttpClient::Outcome HttpClient::closedOutcome()
{
    Outcome out;
    out.failure = HttpFailure{HttpFailure::Kind::Connection, QStringLiteral("the application is closing")};
    return out;
}

bool HttpClient::useProxy(const QString& proxy)
{
    return !closed() && ProxyHttpOverrides::setProxy(m_nam.get(), proxy);
}

QNetworkRequest HttpClient::buildRequest(const QString& path, const Headers& headers) const
{
    // Kept-alive connections to the server send this request without
    // waiting for delayed acknowledgements (see LowDelaySockets).
    LowDelaySockets::apply(QUrl(m_baseUrl), ProxyHttpOverrides::proxyFor(m_nam.get(), QUrl(m_baseUrl)));
    QNetworkRequest request(QUrl(m_baseUrl + path));
    // A redirect is a failure for the server API, never a second request.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    for (const auto& h : headers)
        request.setRawHeader(h.first, h.second);
    return request;
}

QCoro::Task<HttpClient::Outcome> HttpClient::postForm(const QString& path, const Headers& headers,
                                                      const QByteArray& body)
{
    if (closed())
        co_return closedOutcome();
    QNetworkRequest request = buildRequest(path, headers);
    request.setHeader(QNetworkRequest::ContentTypeHeader,
                      QByteArrayLiteral("application/x-www-form-urlencoded"));
    co_return co_await finish(countBody(m_nam->post(request, body)));
}

QCoro::Task<HttpClient::Outcome> HttpClient::post(const QString& path, const Headers& headers,
                                                  const QByteArray& body)
{
    if (closed())
        co_return closedOutcome();
    co_return co_await finish(countBody(m_nam->post(buildRequest(path, headers), body)));
}

QCoro::Task<HttpClient::Outcome> HttpClient::get(const QString& path, const Headers& headers)
{
    if (closed())
        co_return closedOutcome();
    co_return co_await finish(m_nam->get(buildRequest(path, headers)));
}

QCoro::Task<HttpClient::Outcome> HttpClient::finish(QNetworkReply* rawReply)
{
    // Deleted later, never inside one of its own calls or signals. The
    // pointer is guarded: the manager owns its replies too.
    const ReplyGuard guard(rawReply);
    QNetworkReply* r = rawReply;
    std::optional<HttpFailure::Kind> timedOut;
    bool requestSent = false;

    // One timer covers the connection (until the request is out) and every
    // stall of the reply afterwards; each sign of progress starts it again.
    // Qt tells when a request with a body is out; a request without one
    // counts as still connecting until the first reply bytes.
    QTimer timer;
    timer.setSingleShot(true);
    timer.setInterval(m_timeoutSec * g_msPerSecond);
    auto expire = [&timedOut, &requestSent, &timer, r] {
        // Progress that came in before the time-out (restarting the timer) or the end.
        if (r->isFinished() || timer.isActive())
            return;
        // Taken now: the abort reports progress once more as it ends the reply.
        timedOut = requestSent ? HttpFailure::Kind::ReceiveTimeout : HttpFailure::Kind::ConnectTimeout;
        // Emits `finished` at once; the coroutine goes on only after this
        // call has returned (ReplyFinished), so the timer is still alive here.
        r->abort();
    };
    QObject::connect(&timer, &QTimer::timeout, r, [r, expire] {
        // Progress the network thread reported before the time-out may still
        // wait in the event queue of a busy UI thread: decide after it. The
        // frame outlives the posted call, which runs before any resumption
        // of this coroutine (both are posted, in order).
        QMetaObject::invokeMethod(r, expire, Qt::QueuedConnection);
    });
    QObject::connect(r, &QNetworkReply::finished, &timer, &QTimer::stop);
    auto restart = [&timer] { timer.start(); };
    QObject::connect(r, &QNetworkReply::uploadProgress, &timer, [&requestSent, restart](qint64 sent, qint64) {
        requestSent = requestSent || sent > 0;
        restart();
    });
    auto replyStarted = [&requestSent, restart] {
        requestSent = true;
        restart();
    };
    QObject::connect(r, &QNetworkReply::requestSent, &timer, replyStarted);
    QObject::connect(r, &QNetworkReply::downloadProgress, &timer, replyStarted);
    QObject::connect(r, &QNetworkReply::metaDataChanged, &timer, replyStarted);
    timer.start();

    co_await ReplyFinished(r);
    timer.stop();

    Outcome out;
    const QVariant status = r->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    out.httpStatus = status.isValid() ? status.toInt() : 0;
    if (timedOut) {
        out.failure = HttpFailure{*timedOut, QStringLiteral("no answer within %1 s").arg(m_timeoutSec)};
    } else if (status.isValid() && (status.toInt() < 200 || status.toInt() > 299)) {
        const QString reason = r->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString();
        out.failure = HttpFailure{HttpFailure::Kind::BadResponse,
                                  QStringLiteral("HTTP %1 %2").arg(status.toInt()).arg(reason).trimmed()};
    } else if (r->error() != QNetworkReply::NoError) {
        out.failure = HttpFailure{HttpFailure::Kind::Connection, r->errorString()};
    } else {
        out.body = r->readAll();
    }
    co_return out;
}

// Uploads and capped downloads: they only add listeners to the reply and
// leave the exchange itself to finish().

QCoro::Task<HttpClient::Outcome> HttpClient::postMultipart(const QString& path, const Headers& headers,
                                                           std::unique_ptr<QHttpMultiPart> parts,
                                                           Progress onSent)
{
    if (closed())
        co_return closedOutcome();
    QNetworkReply* reply = m_nam->post(buildRequest(path, headers), parts.get());
    // The parts are read while the request goes out: they live as long as the reply.
    parts.release()->setParent(reply);
    if (onSent) {
        QObject::connect(reply, &QNetworkReply::uploadProgress, reply,
                         [onSent](qint64 sent, qint64 total) { onSent(sent, total > 0 ? total : -1); });
    }
    co_return co_await finish(reply);
}

QCoro::Task<HttpClient::Outcome> HttpClient::getLimited(const QString& path, qint64 maxBytes,
                                                        Progress onReceived)
{
    if (closed())
        co_return closedOutcome();
    QNetworkReply* reply = m_nam->get(buildRequest(path, {}));
    auto tooLarge = std::make_shared<bool>(false);
    QObject::connect(reply, &QNetworkReply::downloadProgress, reply,
                     [reply, maxBytes, tooLarge, onReceived](qint64 received, qint64 total) {
                         if (*tooLarge)
                             return;
                         if (received > maxBytes || total > maxBytes) {
                             *tooLarge = true;
                             // Aborting inside the reply's own signal would finish the
                             // exchange, and free the reply, while the signal still runs.
                             QMetaObject::invokeMethod(reply, &QNetworkReply::abort, Qt::QueuedConnection);
                             return;
                         }
                         if (onReceived)
                             onReceived(received, total > 0 ? total : -1);
                     });
    Outcome out = co_await finish(reply);
    if (*tooLarge) {
        out.body.clear();
        out.failure = HttpFailure{HttpFailure::Kind::BadResponse,
                                  QStringLiteral("reply larger than %1 bytes").arg(maxBytes)};
    }
    co_return out;
}

} // namespace zv
