#pragma once

#include "net/http_failure.h"

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

#include <QCoroTask>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QHttpMultiPart;
class QNetworkAccessManager;
class QNetworkReply;
class QNetworkRequest;

namespace zv {

/// One HTTP client bound to a base address and a time-out, read once when it
/// is built. Its connections come from `ProxyHttpOverrides`, so they follow
/// the proxy rule of the moment of building.
///
/// Only replies with an HTTP status from 200 to 299 are handed over; any
/// other status, redirects included (they are never followed), is a
/// bad-response failure. TLS errors are never ignored. The time-out applies
/// to the connection and to every stall while the reply comes in.
class HttpClient final
{
    Q_DISABLE_COPY_MOVE(HttpClient)

public:
    /// The outcome of one exchange: the body, or why there is none.
    struct Outcome
    {
        std::optional<HttpFailure> failure;
        QByteArray body;
        /// The HTTP status of the reply; 0 when none came.
        int httpStatus = 0;
    };
    using Headers = QList<QPair<QByteArray, QByteArray>>;

    HttpClient(const QString& baseUrl, int timeoutSec);
    ~HttpClient();

    /// Tests only: the length of one time-out second in milliseconds (1000
    /// unless changed), so time-outs can be checked without real waiting.
    static void setMsPerSecondForTests(int ms);

    /// Ends every waiting exchange of this thread's clients with a failure
    /// and lets their callers go on to their end now; each of these clients
    /// fails any later call at once. Runs by itself when the application's
    /// last event loop has ended (aboutToQuit), so that nothing still waits
    /// on the network when the application goes.
    static void endAll();

    /// Stops the network threads of this thread's clients; a client that is
    /// still used afterwards fails each call at once. Runs by itself when the
    /// application is destroyed: a client kept by a caller that never ended
    /// would otherwise keep its network thread running into the static
    /// destructors, where that thread reads freed memory. A coroutine still
    /// waiting then stays suspended.
    static void closeAll();

    /// Waits until the bodies of the requests this thread made have been
    /// handed to the network thread, or `maxMs` passed. The network thread
    /// takes a body through this thread's event loop: a caller with long
    /// work of its own to do next lets the request it just made leave first.
    static QCoro::Task<void> bodiesHanded(int maxMs);

    /// Routes this client's connections, from now on, through the HTTP
    /// proxy "host:port" instead of the rule it was built with; false (and
    /// no change) for an empty or malformed text.
    bool useProxy(const QString& proxy);

    QString baseUrl() const { return m_baseUrl; }
    int timeoutSec() const { return m_timeoutSec; }

    /// POSTs a form-encoded body to base address + path with the headers in their order.
    QCoro::Task<Outcome> postForm(const QString& path, const Headers& headers, const QByteArray& body);
    /// POSTs the body as it is to base address + path; the headers give its content type.
    QCoro::Task<Outcome> post(const QString& path, const Headers& headers, const QByteArray& body);
    /// GETs base address + path.
    QCoro::Task<Outcome> get(const QString& path, const Headers& headers = {});

    /// Bytes done so far and the total, -1 while the total is unknown. Called
    /// from inside the reply's signals: it must not destroy the client.
    using Progress = std::function<void(qint64 done, qint64 total)>;

    /// POSTs a multipart form to base address + path (the parts bring their
    /// own content type), reporting the bytes of the body sent.
    QCoro::Task<Outcome> postMultipart(const QString& path, const Headers& headers,
                                       std::unique_ptr<QHttpMultiPart> parts, Progress onSent = {});
    /// GETs base address + path, reporting the bytes received. A reply that
    /// announces or delivers more than maxBytes is stopped and is a
    /// bad-response failure, so a hostile server cannot fill the memory.
    QCoro::Task<Outcome> getLimited(const QString& path, qint64 maxBytes, Progress onReceived = {});

private:
    QNetworkRequest buildRequest(const QString& path, const Headers& headers) const;
    QCoro::Task<Outcome> finish(QNetworkReply* reply);
    /// Counts the reply's body as waiting until it is handed over or the reply ends.
    static QNetworkReply* countBody(QNetworkReply* reply);
    static Outcome closedOutcome();
    static std::vector<HttpClient*> clientsOfThisThread();
    bool closed() const { return !m_nam || m_ended; }

    QString m_baseUrl;
    int m_timeoutSec;
    std::unique_ptr<QNetworkAccessManager> m_nam;
    bool m_ended = false;
};

} // namespace zv
