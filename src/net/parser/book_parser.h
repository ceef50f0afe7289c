#pragma once

#include "net/parser/abs_parser.h"

namespace zv {

/// The `Book` under "v" of the reply's data; none when there is no "v" or
/// it is not a readable book.
class BookParser final : public AbsParser
{
public:
    QVariant parseFromJson(const QJsonValue& payload) const override;
};

} // namespace zv
