#pragma once

#include "net/parser/abs_parser.h"

namespace zv {

/// The `User` of an account reply: the object under "user" when the data
/// holds one (the envelope hands it over through `key`), else the data object
/// itself. None for an object without "id" or one that cannot be read; the
/// calls that use this parser then fail (code -1).
class UserParser final : public AbsParser
{
public:
    UserParser() { key = QStringLiteral("user"); }

    QVariant parseFromJson(const QJsonValue& payload) const override;
};

} // namespace zv
