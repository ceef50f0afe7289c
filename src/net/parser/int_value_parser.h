#pragma once

#include "net/parser/abs_parser.h"

namespace zv {

/// The integer under "v" (`qint64`): 0 when the payload has no "v", none when "v" is null or not a number. A
/// fraction is cut toward zero.
class IntValueParser final : public AbsParser
{
public:
    QVariant parseFromJson(const QJsonValue& payload) const override;
};

} // namespace zv
