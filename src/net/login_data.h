#pragma once

#include "model/user.h"

#include <QMetaType>
#include <QString>
#include <optional>

namespace zv {

/// The reply of the sign-in and registration calls: the account and the
/// login token the server issued. Either may be missing.
struct LoginData
{
    std::optional<User> user;
    std::optional<QString> token;
};

} // namespace zv

Q_DECLARE_METATYPE(zv::LoginData)
