#pragma once

#include "net/parser/abs_list_parser.h"

namespace zv {

/// The texts of "list" (`QList<QString>`); elements that are not texts (null included) are left out.
class StringListParser final : public AbsListParser<QString>
{
public:
    std::optional<QString> parseItem(const QJsonValue& element) const override;
};

} // namespace zv
