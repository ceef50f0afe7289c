/*
 * Carries one server call from its form fields to an APIResult. The setters fill a request; post
 * hands a copy to doPost, which adds the user id, picks a client, checks the channel, builds the
 * headers and sends the form. The answer goes through decode, which touches no request state and
 * may run on a worker thread, and then finishResponse, which does all that the user or the session
 * notices: toasts, the error callback and sign-out. Requests without a time-out of their own share
 * one client, built on first use and kept until dropSharedClient.
 */
#include "net/abs_request.h"

#include "core/app_helper.h"
#include "core/configs.h"
#include "core/core_hooks.h"
#include "core/device_utils.h"
#include "core/package_utils.h"
#include "core/server_host_config.h"
#include "core/toast.h"
#include "i18n/s.h"
#include "net/net_hooks.h"
#include "net/offline_notice.h"
#include "net/request_security.h"
#include "net/server_address_policy.h"

#include <QCoreApplication>
#include <QFuture>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QLoggingCategory>
#include <QSysInfo>
#include <QUrl>
#include <QtConcurrent/QtConcurrentRun>

#include <QCoroFuture>

#include <cmath>
#include <exception>
#include <limits>

Q_LOGGING_CATEGORY(lcRequest, "zv.net.request")

namespace zv {

namespace {

// No lock guards this pointer, so getDio, sharedClient and dropSharedClient must be called from
// one thread.
std::shared_ptr<HttpClient> g_sharedClient;

// encodeURIComponent keeps these besides the unreserved characters.
const QByteArray kUriComponentKeep = QByteArrayLiteral("!*'()");

// Makes free text fit for a header value: "Windows 11" becomes "Windows%2011", and letters outside
// ASCII become their UTF-8 bytes in percent form.
QByteArray uriComponent(const QString& text)
{
    return QUrl::toPercentEncoding(text, kUriComponentKeep);
}

/// A failure short of an answer; an unreachable service is told by OfflineNotice.
void toastFailure(const HttpFailure& failure)
{
    switch (failure.kind) {
    case HttpFailure::Kind::ConnectTimeout:
    case HttpFailure::Kind::ReceiveTimeout:
        // In the peak period time-outs are expected; the user is spared them.
        if (!isNetworkPeakPeriod())
            toast(S::network_error_timeout() + QStringLiteral("(type=") + failure.timeoutName() +
                  QStringLiteral(")"));
        return;
    case HttpFailure::Kind::BadResponse:
        toast(S::network_error_common() + QStringLiteral(": (type=") + failure.detail + QStringLiteral(")"));
        return;
    // doPost tells OfflineNotice of this kind before it would call here, so there is nothing left
    // to show.
    case HttpFailure::Kind::Connection:
        return;
    }
}

// Whether a call now carries the signed-in identity (the "fr" field and the
// "utoken" header).
bool carriesIdentity()
{
    // Either one is enough, because beforeRequest adds the user id and buildHeader the token
    // independently of each other. An empty token does not count as identity.
    const std::optional<QString> token = NetHooks::userToken();
    return (token && !token->isEmpty()) || !CoreHooks::userId().isEmpty();
}

void toastFormatFailure(const QString& message)
{
    // The message is the parser's error text, not the reply, so no body reaches the log.
    qCDebug(lcRequest) << "reply is not readable:" << message;
    toast(S::network_error_common() + QStringLiteral(": ") + message);
}

// Reads a JSON text that must hold an object; the error text otherwise.
std::optional<QJsonObject> readObject(const QByteArray& text, QString* error)
{
    QJsonParseError parseError;
    const QJsonDocument doc = QJsonDocument::fromJson(text, &parseError);
    if (parseError.error != QJsonParseError::NoError) {
        *error =
            parseError.errorString() + QStringLiteral(" at offset ") + QString::number(parseError.offset);
        return std::nullopt;
    }
    // An array is valid JSON too but has no "ec" or "data" to look up, so it is turned down like a
    // syntax error.
    if (!doc.isObject()) {
        *error = QStringLiteral("not a JSON object");
        return std::nullopt;
    }
    return doc.object();
}

// Takes only a whole JSON number within int: 200 and 200.0 give 200, while "200" as a text, 200.5,
// 1e12 and a missing field give nothing. An empty result is unequal to every code, so callers can
// compare it directly.
std::optional<int> readCode(const QJsonValue& v)
{
    if (!v.isDouble())
        return std::nullopt;
    const double d = v.toDouble();
    // Outside int the conversion itself is undefined: such a number is no code.
    if (!(d >= double(std::numeric_limits<int>::min()) && d <= double(std::numeric_limits<int>::max())))
        return std::nullopt;
    if (d != std::trunc(d))
        return std::nullopt;
    return int(d);
}

// A message that is missing, null or a number counts as no message.
std::optional<QString> readText(const QJsonValue& v)
{
    if (v.isString())
        return v.toString();
    return std::nullopt;
}

} // namespace

AbsRequest& AbsRequest::path(const QString& controller, const QString& action)
{
    m_ctrl = controller;
    m_act = action;
    // The two parts are also kept apart, since buildHeader sends them as headers of their own and
    // feeds them to the request id and token.
    m_path = controller + QLatin1Char('/') + action;
    return *this;
}

AbsRequest& AbsRequest::putParam(const QString& name, const std::optional<QString>& value)
{
    if (name.isEmpty() || !value)
        return *this;
    // A list searched in turn keeps the insertion order in which encodeForm writes the fields; the
    // names are compared with case.
    for (const auto& p : m_params) {
        if (p.first == name)
            return *this;
    }
    m_params.append({name, *value});
    return *this;
}

AbsRequest& AbsRequest::header(qint64 seconds)
{
    // The first offset given stays, as with form fields. It is only noted here; buildHeader puts
    // it in place of the device's own.
    for (const auto& h : m_headers) {
        if (h.first.compare("timezoneoffset", Qt::CaseInsensitive) == 0)
            return *this;
    }
    m_headers.append({QByteArrayLiteral("timezoneoffset"), QByteArray::number(seconds)});
    return *this;
}

AbsRequest& AbsRequest::silent()
{
    m_silent = true;
    return *this;
}

AbsRequest& AbsRequest::quiet()
{
    // The two flags cover different replies: m_silent holds back the message of a successful one,
    // m_quiet the toasts of failures. A quiet request needs both.
    m_silent = true;
    m_quiet = true;
    return *this;
}

AbsRequest& AbsRequest::decodeAside()
{
    // Has an effect only when a parser is set; without one doPost reads the reply in place.
    m_decodeAside = true;
    return *this;
}

// Fields ("a", "x&y") and ("b", "1 2") give "a=x%26y&b=1%202": a space becomes %20, never a plus
// sign.
QByteArray AbsRequest::encodeForm(const QList<QPair<QString, QString>>& params)
{
    QByteArray body;
    for (const auto& p : params) {
        if (!body.isEmpty())
            body += '&';
        body += QUrl::toPercentEncoding(p.first) + '=' + QUrl::toPercentEncoding(p.second);
    }
    return body;
}

// Splits a locale name into language and region. "iw_IL" gives "he" and "IL", "zh-Hans-CN" gives
// "zh" and "CN", "fr" gives "fr" and no region, and "C" gives neither.
QPair<std::optional<QString>, std::optional<QString>> AbsRequest::localeCodes(const QString& localeName)
{
    // Withdrawn region codes and the codes that replaced them; a code not listed passes through
    // unchanged.
    static const QHash<QString, QString> kRegions{
        {QStringLiteral("BU"), QStringLiteral("MM")}, {QStringLiteral("DD"), QStringLiteral("DE")},
        {QStringLiteral("FX"), QStringLiteral("FR")}, {QStringLiteral("TP"), QStringLiteral("TL")},
        {QStringLiteral("YD"), QStringLiteral("YE")}, {QStringLiteral("ZR"), QStringLiteral("CD")},
    };
    QString name = localeName;
    name.replace(QLatin1Char('-'), QLatin1Char('_'));
    // Cuts off the character set and the modifier, so "de_DE.UTF-8@euro" becomes "de_DE".
    name = name.section(QLatin1Char('.'), 0, 0).section(QLatin1Char('@'), 0, 0);
    const QStringList parts = name.split(QLatin1Char('_'), Qt::SkipEmptyParts);

    std::optional<QString> language;
    const QString lang = parts.value(0).toLower();
    if (!lang.isEmpty() && lang != QLatin1String("c") && lang != QLatin1String("posix")) {
        // QLocale knows the deprecated language subtags and maps them to the current ones.
        const QLocale::Language l = QLocale::codeToLanguage(lang);
        // A language QLocale does not know is passed on in lower case rather than dropped.
        language = (l == QLocale::AnyLanguage || l == QLocale::C) ? lang : QLocale::languageToCode(l);
    }
    std::optional<QString> region;
    // Starts behind the language and takes the first part shaped like a region: two letters, or
    // three characters starting with a digit as in "es_419". A script such as "Hans" has four
    // letters and is passed over.
    for (qsizetype i = 1; i < parts.size(); ++i) {
        const QString& part = parts[i];
        const bool alpha = part.size() == 2 && part[0].isLetter() && part[1].isLetter();
        const bool numeric = part.size() == 3 && part[0].isDigit();
        if (alpha || numeric) {
            const QString code = part.toUpper();
            region = kRegions.value(code, code);
            break;
        }
    }
    return {language, region};
}

AbsRequest::Headers AbsRequest::buildHeader() const
{
    const PackageInfo info = PackageUtils::getPackageInfoCompat();
    // The request id has to exist first, because the token is computed from it; both go out
    // together so they belong to the same call.
    const QString requestId =
        RequestSecurity::buildRequestId(info.buildNumber, info.packageName, m_ctrl, m_act);
    const QString token = RequestSecurity::buildRequestToken(requestId, m_ctrl, m_act);
    const auto [language, region] = localeCodes(QLocale::system().name());

    Headers h;
    h.append({QByteArrayLiteral("Accept"), "application/json"});
    h.append({QByteArrayLiteral("VS"), info.buildNumber.toUtf8()});
    h.append({QByteArrayLiteral("VSN"), uriComponent(info.version)});
    h.append({QByteArrayLiteral("os"), "7"});
    h.append({QByteArrayLiteral("devid"), Configs::getDeviceID().toUtf8()});
    h.append({QByteArrayLiteral("osvs"), uriComponent(QSysInfo::prettyProductName())});
    h.append({QByteArrayLiteral("Pkg"), info.packageName.toUtf8()});
    h.append({QByteArrayLiteral("Devbrand"), "Windows"});
    h.append({QByteArrayLiteral("Devname"), "Windows"});
    h.append({QByteArrayLiteral("Mk"), PackageUtils::getMarket().toUtf8()});
    h.append({QByteArrayLiteral("Ctrl"), m_ctrl.toUtf8()});
    h.append({QByteArrayLiteral("Act"), m_act.toUtf8()});
    h.append({QByteArrayLiteral("Reqidv2"), requestId.toLatin1()});
    h.append({QByteArrayLiteral("Tok"), token.toLatin1()});
    if (language)
        h.append({QByteArrayLiteral("Clang"), language->toUtf8()});
    if (region)
        h.append({QByteArrayLiteral("CRegion"), region->toUtf8()});
    if (const std::optional<QString> userToken = NetHooks::userToken())
        h.append({QByteArrayLiteral("utoken"), userToken->toUtf8()});
    // Always present, so an offset set through header() finds an entry to replace in the loop
    // below.
    h.append(
        {QByteArrayLiteral("timezoneoffset"), QByteArray::number(DeviceUtils::getTimeZoneOffsetInSec())});

    // Header names are compared without case, as HTTP treats them. A match is overwritten where it
    // stands, which keeps the order and avoids sending the name twice.
    for (const auto& extra : m_headers) {
        bool replaced = false;
        for (auto& existing : h) {
            if (existing.first.compare(extra.first, Qt::CaseInsensitive) == 0) {
                existing.second = extra.second;
                replaced = true;
            }
        }
        if (!replaced)
            h.append(extra);
    }
    return h;
}

std::shared_ptr<HttpClient> AbsRequest::buildDio(std::optional<int> timeOutInSec)
{
    const int seconds = timeOutInSec.value_or(kDefaultTimeoutSec);
    // The host is read at this moment. A shared client therefore keeps its address after the
    // setting changes, until dropSharedClient makes the next call build a new one.
    return std::make_shared<HttpClient>(ServerHostConfig::getCurrentHost(), seconds);
}

std::shared_ptr<HttpClient> AbsRequest::getDio(std::optional<int> timeOutInSec)
{
    // A time-out of 0 or below counts as none given and leads to the shared client.
    if (timeOutInSec && *timeOutInSec > 0)
        return buildDio(timeOutInSec);
    // This branch runs again after each dropSharedClient; the function static inside it makes sure
    // the exit routine is registered only once.
    if (!g_sharedClient) {
        // The client's network thread must stop while the application still
        // exists: left to the static destructors, it runs on after the
        // application is gone and can crash the exit.
        static const bool dropAtExit = (qAddPostRoutine(&AbsRequest::dropSharedClient), true);
        Q_UNUSED(dropAtExit);
        g_sharedClient = buildDio();
    }
    return g_sharedClient;
}

std::shared_ptr<HttpClient> AbsRequest::sharedClient()
{
    return g_sharedClient;
}

void AbsRequest::dropSharedClient()
{
    g_sharedClient.reset();
}

APIResult AbsRequest::refuseInsecure()
{
    qCWarning(lcRequest) << "not sending the sign-in over an unencrypted connection";
    toast(S::network_error_common() + QStringLiteral(": (insecure connection)"));
    return APIResult::localFailure();
}

// Runs on the copy that doPost owns, so the id is that of the moment of sending and the caller's
// request stays unchanged. As the first value of a name wins, a request that set "fr" itself keeps
// its own.
void AbsRequest::beforeRequest()
{
    const QString userId = CoreHooks::userId();
    if (!userId.isEmpty())
        param(QStringLiteral("fr"), userId);
}

QCoro::Task<APIResult> AbsRequest::post(std::optional<int> timeOutInSec) const
{
    Q_ASSERT_X(!m_path.isEmpty(), "AbsRequest::post", "a request needs a path");
    return doPost(*this, timeOutInSec);
}

// Static, with the request taken by value, so that the copy lives in the coroutine and outlasts
// each co_await even when the caller's request was a temporary.
QCoro::Task<APIResult> AbsRequest::doPost(AbsRequest request, std::optional<int> timeOutInSec)
{
    HttpClient::Outcome outcome;
    try {
        request.beforeRequest();
        const std::shared_ptr<HttpClient> client = getDio(timeOutInSec);
        // The address checked is the one this client was built with, not the current setting,
        // which may have changed since. No co_await lies between this check and the building of
        // headers and body, so nothing else on this thread can change the identity in between.
        if (carriesIdentity() && !ServerAddressPolicy::isSecureChannel(QUrl(client->baseUrl())))
            co_return refuseInsecure();
        const Headers headers = request.buildHeader();
        outcome = co_await client->postForm(request.m_path, headers, encodeForm(request.m_params));
    } catch (const std::exception& e) {
        // Whatever std::exception the block above throws ends as a local failure, so the awaiting
        // caller gets a result to look at.
        qCDebug(lcRequest) << "request failed before an answer:" << e.what();
        OfflineNotice::noteUnreachable(request.m_quiet);
        co_return APIResult::localFailure();
    }
    if (outcome.failure) {
        qCDebug(lcRequest) << "request failed:" << int(outcome.failure->kind) << outcome.failure->detail;
        if (outcome.failure->kind == HttpFailure::Kind::Connection) {
            // No service: the page keeps what the device has, and the user
            // hears of it once rather than once per request.
            OfflineNotice::noteUnreachable(request.m_quiet);
        } else if (!request.m_quiet) {
            toastFailure(*outcome.failure);
        }
        co_return APIResult::localFailure();
    }
    // Comes before the body is read: an error code or an unreadable text still shows that the
    // service can be reached.
    OfflineNotice::noteAnswered();
    if (request.m_decodeAside && request.parser) {
        const std::shared_ptr<AbsParser> parser = request.parser;
        const QByteArray body = outcome.body;
        // The lambda holds its own body and a share of the parser, so the worker depends on
        // nothing in the request. Toasts, callback and sign-out wait for finishResponse after the
        // co_await.
        auto decodeBody = [body, parser] { return decode(body, parser.get()); };
        QFuture<Decoded> decoding = QtConcurrent::run(decodeBody);
        const Decoded decoded = co_await decoding;
        co_return request.finishResponse(decoded);
    }
    co_return request.parseAPIResponse(outcome.body);
}

AbsRequest::Decoded AbsRequest::decode(const QByteArray& body, const AbsParser* parser)
{
    Decoded decoded;
    decoded.reply = readObject(body, &decoded.error);
    // The parser sees only replies with code 200; for others the reply is returned with parsed
    // left invalid, and finishResponse deals with the code.
    if (!decoded.reply || !parser || readCode(decoded.reply->value(QStringLiteral("ec"))) != 200)
        return decoded;
    const QJsonValue data = decoded.reply->value(QStringLiteral("data"));
    // With key "list", data {"list":[1,2],"n":2} hands the parser [1,2]. When data is no object or
    // lacks the key, the parser gets data as a whole.
    const bool useKey = !parser->key.isEmpty() && data.isObject() && data.toObject().contains(parser->key);
    decoded.parsed = parser->parseFromJson(useKey ? data.toObject().value(parser->key) : data);
    return decoded;
}

APIResult AbsRequest::parseAPIResponse(const QByteArray& body) const
{
    return finishResponse(decode(body, parser.get()));
}

APIResult AbsRequest::finishResponse(const Decoded& decoded) const
{
    if (!decoded.reply) {
        if (!m_quiet)
            toastFormatFailure(decoded.error);
        return APIResult::localFailure();
    }
    const QJsonObject* reply = &*decoded.reply;
    QString error;
    const std::optional<int> ec = readCode(reply->value(QStringLiteral("ec")));
    const std::optional<QString> em = readText(reply->value(QStringLiteral("em")));

    if (ec == 200) {
        if (em && !em->isEmpty() && !m_silent)
            toast(*em);
        const QJsonValue data = reply->value(QStringLiteral("data"));
        // Only an object is passed on as raw data; an array or a plain value reaches the caller
        // through the parser alone.
        APIResult result{200, data.isObject() ? std::optional(data.toObject()) : std::nullopt, QVariant()};
        if (parser)
            result.data = decoded.parsed;
        return result;
    }

    // The callback is asked first, and for quiet requests too. When it returns true, the toast and
    // the sign-out below are both skipped.
    const bool handled = onRequestError && onRequestError(ec, em);
    if (!handled) {
        // For this code "em" is itself a JSON text with "code" and "msg", such as
        // {"code":40005,"msg":"..."}. A missing "em" is read as an empty text, which fails to
        // parse.
        if (ec == 8888) {
            const std::optional<QJsonObject> inner = readObject(em.value_or(QString()).toUtf8(), &error);
            if (!inner) {
                // The nested reply cannot be read: nobody is signed out and the
                // server's code is not passed on.
                if (!m_quiet)
                    toastFormatFailure(error);
                return APIResult::localFailure();
            }
            // Not tied to m_quiet: a background call ends the session as well, just without a
            // toast.
            if (readCode(inner->value(QStringLiteral("code"))) == 40005)
                NetHooks::signOut();
            const QString msg = readText(inner->value(QStringLiteral("msg"))).value_or(QString());
            if (!m_quiet)
                toast(msg.isEmpty() ? S::network_error_retry() : msg);
        } else if (!m_quiet) {
            toast(em && !em->isEmpty() ? *em : S::network_error_retry());
        }
    }
    // Returned whether or not the callback handled the reply. The code is empty when the reply had
    // no readable one, and data is an empty map rather than an invalid value.
    return APIResult{ec, std::nullopt, QVariant(QVariantMap())};
}

} // namespace zv
