#pragma once

#include "net/api/password_digest.h"

#include <QJsonObject>
#include <QString>

#include <optional>

namespace zv {

/// The registration form that `account/register` sends as JSON text in "v";
/// every value is a text or null, the password only as its digest.
struct RegisterForm
{
    std::optional<QString> name;
    int gender = 0;
    PasswordDigest password = PasswordDigest::of(QString());
    QString code;                  // the verification code
    QString account;               // phone number or e-mail address
    std::optional<QString> avatar; // null when none was chosen

    /// {"name", "gender" (decimal text), "pwd", "code", "account", "avatar"}.
    QJsonObject toJson() const;
    /// The compact JSON text sent in "v", its keys in the order above (the
    /// server reads the form in that order; QJsonObject would sort them).
    QString toJsonText() const;
};

} // namespace zv
