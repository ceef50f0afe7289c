#pragma once

#include "net/parser/abs_parser.h"

namespace zv {

/// The text under "v" (`QString`): none when absent, null or not a text.
class StringValueParser final : public AbsParser
{
public:
    QVariant parseFromJson(const QJsonValue& payload) const override;
};

} // namespace zv
