#pragma once

#include "net/parser/abs_list_parser.h"

namespace zv {

/// The numbers of "list" as integers (`QList<qint64>`), fractions cut toward zero; elements that are not
/// numbers (null included) are left out.
class IntListParser final : public AbsListParser<qint64>
{
public:
    std::optional<qint64> parseItem(const QJsonValue& element) const override;
};

} // namespace zv
