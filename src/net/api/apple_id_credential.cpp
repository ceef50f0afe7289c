/*
 * Packs the credential into the JSON object that `AccountAPI::bindApple` sends; a missing given
 * name keeps its key, with null as the value.
 */
#include "net/api/apple_id_credential.h"

namespace zv {

QJsonObject AppleIdCredential::toJson() const
{
    return QJsonObject{{QStringLiteral("userIdentifier"), userIdentifier},
                       {QStringLiteral("authorizationCode"), authorizationCode},
                       {QStringLiteral("identityToken"), identityToken},
                       {QStringLiteral("givenName"), givenName ? QJsonValue(*givenName) : QJsonValue()}};
}

} // namespace zv
