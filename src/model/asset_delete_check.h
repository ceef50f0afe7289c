#pragma once

#include "model/read_result.h"

#include <QJsonObject>
#include <optional>

namespace zv {

/// The server's answer whether an asset is still used before it is deleted:
/// the number of installment plans and recurring-bill templates using it.
class AssetDeleteCheck final
{
public:
    int installcount = 0;
    int repeatcount = 0;

    /// A missing map, key or null value gives 0; another non-integer fails.
    static ReadResult<AssetDeleteCheck> fromJson(const std::optional<QJsonObject>& json);
};

} // namespace zv
