/*
 * Builds reply values; nothing is sent from here. The four envelope factories pass through `json`,
 * which serializes the body and notes its "ec" for the log, while `raw`, `later` and `redirect`
 * leave `envelope` unset.
 */
#include "server/server_reply.h"

#include "server/json_text.h"

#include <QJsonDocument>

namespace zv::server {

ServerReply ServerReply::ok(const QJsonObject& data, const QString& em)
{
    return json(QJsonObject{{"ec", 200}, {"em", em}, {"data", data}});
}

ServerReply ServerReply::okWithoutData(const QString& em)
{
    return json(QJsonObject{{"ec", 200}, {"em", em}});
}

ServerReply ServerReply::error(int ec, const QString& em)
{
    return json(QJsonObject{{"ec", ec}, {"em", em}});
}

ServerReply ServerReply::nested(int code, const QString& msg)
{
    // "em" is a string that itself holds JSON, so a reader parses twice: code 40005 with msg "x"
    // gives the text {"code":40005,"msg":"x"}. The HTTP status stays 200.
    const QJsonObject inner{{"code", code}, {"msg", msg}};
    return json(QJsonObject{{"ec", 8888},
                            {"em", QString::fromUtf8(QJsonDocument(inner).toJson(QJsonDocument::Compact))}});
}

ServerReply ServerReply::json(const QJsonObject& body, int httpStatus)
{
    ServerReply r;
    r.httpStatus = httpStatus;
    r.headers = {{"Content-Type", "application/json; charset=utf-8"}};
    r.body = JsonText::compact(body);
    const auto code = body.constFind(QStringLiteral("ec"));
    // `hasCode` tells a missing "ec" from a zero one: without it this is {false, 0}, with an "ec"
    // that is not a whole number {true, 0}.
    r.envelope = Envelope{code != body.constEnd(), code != body.constEnd() ? code->toInt() : 0};
    return r;
}

ServerReply ServerReply::raw(int httpStatus, const QByteArray& body, const QByteArray& contentType)
{
    ServerReply r;
    r.httpStatus = httpStatus;
    r.headers = {{"Content-Type", contentType}};
    r.body = body;
    return r;
}

ServerReply ServerReply::later()
{
    ServerReply r;
    r.isLater = true;
    return r;
}

ServerReply ServerReply::redirect(int httpStatus, const QByteArray& location)
{
    ServerReply r;
    r.httpStatus = httpStatus;
    r.headers = {{"Location", location}, {"Content-Type", "text/plain"}};
    r.body = "moved";
    return r;
}

} // namespace zv::server
