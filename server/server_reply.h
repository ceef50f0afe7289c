#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QPair>

#include <optional>

namespace zv::server {

/// What the service answers to one request: an HTTP status, headers and
/// a body, optionally after a delay. The factories build the server's JSON
/// envelope ("ec", "em", "data").
struct ServerReply
{
    int httpStatus = 200;
    QList<QPair<QByteArray, QByteArray>> headers;
    QByteArray body;
    int delayMs = 0;
    /// Where the reply stops for good, the connection left open: a stalled
    /// server as the client's time-outs must see it.
    enum class Stall
    {
        None,
        AfterHeaders, ///< the status line and headers (the full length announced), no body
        InBody,       ///< the headers and the first half of the body
    };
    Stall stall = Stall::None;
    /// The handler answers later, through `RequestRouter::answerLater`.
    bool isLater = false;
    /// The envelope's "ec" as `json` wrote it, for the service's log: a
    /// page of bills is not read again for its code. None for a body of
    /// other making, which is read for it.
    struct Envelope
    {
        bool hasCode = false;
        int code = 0;
    };
    std::optional<Envelope> envelope;

    /// ec 200 with the payload and a message.
    static ServerReply ok(const QJsonObject& data = {}, const QString& em = QString());
    /// ec 200 without a "data" member.
    static ServerReply okWithoutData(const QString& em = QString());
    /// A refusal with the server's code and message.
    static ServerReply error(int ec, const QString& em = QString());
    /// Code 8888 carrying the nested code and message as JSON text in "em".
    static ServerReply nested(int code, const QString& msg);
    /// Any JSON object as the body.
    static ServerReply json(const QJsonObject& body, int httpStatus = 200);
    /// A raw body with the given status (non-JSON bodies, error pages).
    static ServerReply raw(int httpStatus, const QByteArray& body,
                           const QByteArray& contentType = QByteArrayLiteral("text/plain"));
    /// The handler's work goes on between other requests; its reply comes later.
    static ServerReply later();
    /// A redirect to another address.
    static ServerReply redirect(int httpStatus, const QByteArray& location);

    ServerReply& after(int ms)
    {
        delayMs = ms;
        return *this;
    }
    ServerReply& stalling(Stall where)
    {
        stall = where;
        return *this;
    }
};

} // namespace zv::server
