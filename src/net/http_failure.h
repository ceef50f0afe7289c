#pragma once

#include <QString>

namespace zv {

/// Why an HTTP exchange gave no usable reply.
struct HttpFailure
{
    enum class Kind
    {
        /// No connection within the time-out.
        ConnectTimeout,
        /// The request went out but the reply stalled longer than the time-out.
        ReceiveTimeout,
        /// A reply came with an HTTP status outside 200 to 299 (redirects included).
        BadResponse,
        /// Connection refused or lost, proxy failure, certificate refused, cancelled.
        Connection,
    };

    Kind kind = Kind::Connection;
    /// Text form of the underlying error (never holds the body or headers).
    QString detail;

    bool isTimeout() const { return kind == Kind::ConnectTimeout || kind == Kind::ReceiveTimeout; }
    /// "connectionTimeout" or "receiveTimeout": the kind shown in the time-out toast.
    QString timeoutName() const
    {
        return kind == Kind::ConnectTimeout ? QStringLiteral("connectionTimeout")
                                            : QStringLiteral("receiveTimeout");
    }
};

} // namespace zv
