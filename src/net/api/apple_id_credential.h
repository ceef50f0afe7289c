#pragma once

#include <QJsonObject>
#include <QString>

#include <optional>

namespace zv {

/// What a Sign in with Apple authorisation hands back, as `account/bindapple`
/// sends it. The tokens are secrets: never logged or shown.
struct AppleIdCredential
{
    QString userIdentifier;
    QString authorizationCode;
    QString identityToken;
    std::optional<QString> givenName;

    /// {"userIdentifier", "authorizationCode", "identityToken", "givenName"
    /// (null when none)}.
    QJsonObject toJson() const;
};

} // namespace zv
