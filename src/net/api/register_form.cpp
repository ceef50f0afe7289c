#include "net/api/register_form.h"

namespace zv {

namespace {

QJsonValue textOrNull(const std::optional<QString>& text)
{
    return text ? QJsonValue(*text) : QJsonValue();
}

} // namespace

QJsonObject RegisterForm::toJson() const
{
    return QJsonObject{
        {QStringLiteral("name"), textOrNull(name)}, {QStringLiteral("gender"), QString::number(gender)},
        {QStringLiteral("pwd"), password.hex()},    {QStringLiteral("code"), code},
        {QStringLiteral("account"), account},       {QStringLiteral("avatar"), textOrNull(avatar)}};
}

} // namespace zv
