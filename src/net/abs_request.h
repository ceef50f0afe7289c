#pragma once

#include "net/api_result.h"
#include "net/http_client.h"
#include "net/parser/abs_parser.h"

#include <QCoroTask>
#include <QList>
#include <QLocale>
#include <QPair>
#include <QString>

#include <concepts>
#include <functional>
#include <memory>
#include <optional>

namespace zv {

/// One server call: the controller and action, the form fields, the extra
/// headers, the reply parser and the error callback. API groups fill a
/// request and await `post`, which adds "fr" and the header set, posts the
/// fields form-encoded, shows the toast of a server message or failure,
/// signs the user out when the server says the login is gone, and always
/// completes with an `APIResult` (never an exception).
///
/// `post` works on its own copy of the request, so a temporary may be posted.
/// Bodies, tokens and password digests are never written to the log. While
/// someone is signed in, a call to an address that is not a secure channel
/// (`ServerAddressPolicy::isSecureChannel`) is refused without sending.
class AbsRequest
{
public:
    /// Called for a reply whose code is not 200 with that code and the
    /// message; returns true when it dealt with the reply itself, which
    /// stops the envelope's own handling (toast, sign-out).
    using ErrorCallback = std::function<bool(std::optional<int> code, const std::optional<QString>& msg)>;
    using Headers = HttpClient::Headers;

    /// Default connect and receive time-out of the shared client.
    static constexpr int kDefaultTimeoutSec = 25;

    AbsRequest& path(const QString& controller, const QString& action);

    /// Adds one form field. Nothing happens for an empty name, a missing
    /// value, or a name already set: the first value given to a name wins.
    /// Texts go out as they are, integers in decimal, booleans as "true" or
    /// "false"; structured values are passed as JSON text.
    template <class T> AbsRequest& param(const QString& name, const T& value)
    {
        return putParam(name, paramText(value));
    }

    /// Sends this offset (seconds) as "timezoneoffset" instead of the current one.
    AbsRequest& header(qint64 seconds);
    /// The message of a successful reply is not shown.
    AbsRequest& silent();
    /// Failures are not shown either (a background refresh that keeps what
    /// is on screen); they still come back as the result, and an expired
    /// sign-in still signs out.
    AbsRequest& quiet();
    /// The reply is read and handed to the parser on a worker thread, the
    /// window thread free meanwhile (a large reply of many records); the
    /// parser must read nothing but its JSON.
    AbsRequest& decodeAside();

    /// Performs the call. A time-out above 0 gives the call a client of its
    /// own with that connect and receive time-out; otherwise the shared one.
    QCoro::Task<APIResult> post(std::optional<int> timeOutInSec = std::nullopt) const;

    std::shared_ptr<AbsParser> parser;
    ErrorCallback onRequestError;

    QString pathText() const { return m_path; }
    QString controller() const { return m_ctrl; }
    QString action() const { return m_act; }
    bool isSilent() const { return m_silent; }
    bool isQuiet() const { return m_quiet; }
    const QList<QPair<QString, QString>>& params() const { return m_params; }

    /// The header set of a call at this moment, in the order it is sent.
    Headers buildHeader() const;
    /// The form fields percent-encoded from UTF-8, in insertion order; "+",
    /// "&" and "=" in values are encoded so they arrive unchanged.
    static QByteArray encodeForm(const QList<QPair<QString, QString>>& params);
    /// "Clang" and "CRegion" for a locale name such as "iw_IL" or "fr":
    /// current codes for deprecated ones; none for a part the name lacks.
    static QPair<std::optional<QString>, std::optional<QString>> localeCodes(const QString& localeName);

    /// The shared client, building it when there is none.
    static std::shared_ptr<HttpClient> getDio(std::optional<int> timeOutInSec);
    static std::shared_ptr<HttpClient> buildDio(std::optional<int> timeOutInSec = std::nullopt);
    /// The shared client, or null when none is built (tests).
    static std::shared_ptr<HttpClient> sharedClient();
    /// Forgets the shared client so the next call builds one with the
    /// address and proxy of that moment; calls in flight keep theirs.
    static void dropSharedClient();

    /// The refusal of a call that would carry the login token, the user id
    /// or a password digest over an unencrypted connection: the common
    /// network error toast and a local failure (code -1); nothing is sent.
    static APIResult refuseInsecure();

private:
    static std::optional<QString> paramText(const QString& v) { return v; }
    static std::optional<QString> paramText(const char* v) { return QString::fromUtf8(v); }
    static std::optional<QString> paramText(bool v)
    {
        return v ? QStringLiteral("true") : QStringLiteral("false");
    }
    static std::optional<QString> paramText(double v)
    {
        return QString::number(v, 'g', QLocale::FloatingPointShortest);
    }
    template <std::integral I>
    requires(!std::same_as<I, bool>) static std::optional<QString> paramText(I v)
    {
        return QString::number(v);
    }
    template <class T> static std::optional<QString> paramText(const std::optional<T>& v)
    {
        return v ? paramText(*v) : std::nullopt;
    }

    AbsRequest& putParam(const QString& name, const std::optional<QString>& value);
    static QCoro::Task<APIResult> doPost(AbsRequest request, std::optional<int> timeOutInSec);
    void beforeRequest();
    /// The reply's JSON and its parser's value, read on any thread.
    struct Decoded
    {
        std::optional<QJsonObject> reply;
        QString error;
        QVariant parsed;
    };
    static Decoded decode(const QByteArray& body, const AbsParser* parser);
    APIResult parseAPIResponse(const QByteArray& body) const;
    /// The result of a decoded reply, with its toasts and sign-out.
    APIResult finishResponse(const Decoded& decoded) const;

    QString m_path;
    QString m_ctrl;
    QString m_act;
    QList<QPair<QString, QString>> m_params;
    Headers m_headers;
    bool m_silent = false;
    bool m_quiet = false;
    bool m_decodeAside = false;
};

} // namespace zv
