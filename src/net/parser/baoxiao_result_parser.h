#pragma once

#include "net/parser/abs_parser.h"
#include "net/parser/baoxiao_result.h"

namespace zv {

/// The reply of `baoxiao/baoxiao` as a `BaoxiaoResult`: "asset" and "bills"
/// of the data object; unreadable bills are skipped. No data object gives none.
class BaoxiaoResultParser final : public AbsParser
{
public:
    QVariant parseFromJson(const QJsonValue& payload) const override;
};

} // namespace zv
