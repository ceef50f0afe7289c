#pragma once

#include "net/parser/abs_parser.h"
#include "net/parser/delete_category_check_result.h"

namespace zv {

/// The reply of `category/deletecheckv2` as a `DeleteCategoryCheckResult`:
/// "count" and "other" of the data object, each 0 when absent. Without a
/// data object there is no result.
class DeleteCategoryCheckResultParser final : public AbsParser
{
public:
    QVariant parseFromJson(const QJsonValue& payload) const override;
};

} // namespace zv
