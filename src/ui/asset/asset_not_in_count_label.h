#pragma once

#include "i18n/s.h"
#include "ui/asset/base_asset_label_widget.h"

namespace zv {

/// "Not Included" on an asset left out of the totals.
class AssetNotInCountLabel final : public BaseAssetLabelWidget
{
public:
    static constexpr QRgb kColor = 0xFF049568;

    explicit AssetNotInCountLabel(std::optional<QMargins> margin = std::nullopt, QWidget* parent = nullptr)
        : BaseAssetLabelWidget(S::asset_not_count(), QColor::fromRgba(kColor), margin, parent)
    {
        setObjectName(QStringLiteral("AssetNotInCountLabel"));
    }
};

} // namespace zv
