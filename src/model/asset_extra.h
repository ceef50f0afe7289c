#pragma once

#include "model/ibean.h"
#include "model/read_result.h"

#include <QString>
#include <optional>

namespace zv {

/// Extra data of an asset of any kind.
class AssetExtra final : public IBean
{
public:
    std::optional<double> initmoney; // balance entered at creation
    std::optional<QString> bank;     // bank name, for kinds held at a bank
    std::optional<qint64> ftime;     // when a debt or loan was marked finished

    /// None for an empty object; wrong kinds fail.
    static ReadResult<AssetExtra> fromJson(const QJsonObject& json);
    /// "initmoney" always, "bank" when set, "ftime" when set and above 0.
    QJsonObject toJson() const override;
};

} // namespace zv
