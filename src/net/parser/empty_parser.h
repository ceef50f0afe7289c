#pragma once

#include "net/parser/abs_parser.h"

namespace zv {

/// For calls whose reply matters only by its code: the result is always none.
class EmptyParser final : public AbsParser
{
public:
    QVariant parseFromJson(const QJsonValue& payload) const override;
};

} // namespace zv
