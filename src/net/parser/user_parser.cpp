/*
 * Reads one User from the object it is given; a result without a value is logged with its error
 * text and gives none.
 */
#include "net/parser/user_parser.h"

#include "model/user.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcUserParser, "zv.net.parser")

namespace zv {

QVariant UserParser::parseFromJson(const QJsonValue& payload) const
{
    if (!payload.isObject())
        return QVariant();
    auto user = User::fromJson(payload.toObject());
    if (!user.hasValue()) {
        qCDebug(lcUserParser) << "user unreadable:" << user.error();
        return QVariant();
    }
    return QVariant::fromValue(*user);
}

} // namespace zv
