#pragma once

#include "net/parser/abs_parser.h"

namespace zv {

/// Reads a `LoginData` (as a QVariant) from the whole "data" object of a
/// sign-in or registration reply: "user" with the user's reader (no user
/// when it lacks "id" or cannot be read), "token" when it is a text. Never
/// none: a missing or unreadable member only leaves its field empty.
class LoginDataParser final : public AbsParser
{
public:
    QVariant parseFromJson(const QJsonValue& payload) const override;
};

} // namespace zv
