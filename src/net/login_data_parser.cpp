/*
 * Turns a sign-in reply into a LoginData, reading user and token independently so that one
 * unusable member leaves the other intact.
 */
#include "net/login_data_parser.h"

#include "net/login_data.h"

#include <QDebug>

namespace zv {

QVariant LoginDataParser::parseFromJson(const QJsonValue& payload) const
{
    LoginData data;
    // A payload that is no object becomes an empty one here, so both fields stay empty.
    const QJsonObject object = payload.toObject();
    const QJsonValue user = object.value(QStringLiteral("user"));
    if (user.isObject()) {
        ReadResult<User> read = User::fromJson(user.toObject());
        if (!read.ok())
            qWarning().noquote() << "LoginDataParser: unreadable user:" << read.error();
        data.user = std::move(read).optional();
    }
    const QJsonValue token = object.value(QStringLiteral("token"));
    if (token.isString())
        data.token = token.toString();
    return QVariant::fromValue(data);
}

} // namespace zv
