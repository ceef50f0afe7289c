#pragma once

#include "net/parser/abs_parser.h"

namespace zv {

/// `SubmitAssetWrapper` from the data object of `asset/submit`: the saved
/// asset under "asset" and, when the key is there, the bill the server made
/// under "bill". Gives none when "asset" is missing, empty or unreadable, or
/// when "bill" holds something that is not a readable bill: the caller then
/// stores nothing.
class SubmitAssetParser final : public AbsParser
{
public:
    QVariant parseFromJson(const QJsonValue& payload) const override;
};

} // namespace zv
