/*
 * Turns the registration form into JSON: toJson collects the values, and toJsonText writes them
 * out one by one in a fixed key order.
 */
#include "net/api/register_form.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QStringList>

namespace zv {

namespace {

QJsonValue textOrNull(const std::optional<QString>& text)
{
    // A default QJsonValue is null, so an absent text stays in the form as null, while a present
    // but empty text is sent as "".
    return text ? QJsonValue(*text) : QJsonValue();
}

// One value as compact JSON text (strings quoted and escaped).
QString compactJson(const QJsonValue& value)
{
    const QByteArray array = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
    return QString::fromUtf8(array.mid(1, array.size() - 2));
}

} // namespace

QJsonObject RegisterForm::toJson() const
{
    // The number becomes text here, so a gender of 1 is sent as "1".
    return QJsonObject{
        {QStringLiteral("name"), textOrNull(name)}, {QStringLiteral("gender"), QString::number(gender)},
        {QStringLiteral("pwd"), password.hex()},    {QStringLiteral("code"), code},
        {QStringLiteral("account"), account},       {QStringLiteral("avatar"), textOrNull(avatar)}};
}

QString RegisterForm::toJsonText() const
{
    const QJsonObject values = toJson();
    QStringList parts;
    // This list decides the content as well as the order: a key added to toJson but not here would
    // be missing from the text.
    for (const char* key : {"name", "gender", "pwd", "code", "account", "avatar"}) {
        const QString name = QString::fromLatin1(key);
        parts.append(compactJson(name) + QLatin1Char(':') + compactJson(values.value(name)));
    }
    return QLatin1Char('{') + parts.join(QLatin1Char(',')) + QLatin1Char('}');
}

} // namespace zv
