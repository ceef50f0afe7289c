#pragma once

#include "net/parser/abs_parser.h"

namespace zv {

/// The object under "v" (`QJsonObject`): none when absent, null or not an object.
class JsonValueParser final : public AbsParser
{
public:
    QVariant parseFromJson(const QJsonValue& payload) const override;
};

} // namespace zv
