/*
 * Sends profile and switch changes through one shared helper, which puts the caller's JSON object
 * into the request and posts it to the given action.
 */
#include "net/api/user_api.h"

#include "net/api/json_text.h"
#include "net/common_request.h"
#include "net/parser/empty_parser.h"

namespace zv {

namespace {

QCoro::Task<APIResult> post(const QString& action, const QString& userId, const QJsonObject& v)
{
    CommonRequest r;
    // The object is not checked: an empty one is sent as {}, and keys go out in QJsonObject's
    // sorted order.
    r.path(QStringLiteral("user"), action).userId(userId).value(jsonText(v));
    r.parser = std::make_shared<EmptyParser>();
    return r.post();
}

} // namespace

QCoro::Task<APIResult> UserAPI::updateInfo(const QString& userId, const QJsonObject& fields) const
{
    return post(QStringLiteral("update"), userId, fields);
}

QCoro::Task<APIResult> UserAPI::updateConfig(const QString& userId, const QJsonObject& switches) const
{
    return post(QStringLiteral("updateconfig"), userId, switches);
}

} // namespace zv
