#pragma once

#include "net/parser/abs_parser.h"

namespace zv {

/// `AssetDeleteCheck` from the reply's data object; missing counts read as
/// 0, so a reply without data gives 0 and 0. A count of the wrong kind gives none.
class AssetDeleteCheckParser final : public AbsParser
{
public:
    QVariant parseFromJson(const QJsonValue& payload) const override;
};

} // namespace zv
