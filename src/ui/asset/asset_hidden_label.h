#pragma once

#include "i18n/s.h"
#include "ui/asset/base_asset_label_widget.h"

namespace zv {

/// "Hidden" on an asset that is not shown in the asset list.
class AssetHiddenLabel final : public BaseAssetLabelWidget
{
public:
    static constexpr QRgb kColor = 0xFF0866A4;

    explicit AssetHiddenLabel(std::optional<QMargins> margin = std::nullopt, QWidget* parent = nullptr)
        : BaseAssetLabelWidget(S::common_hidden(), QColor::fromRgba(kColor), margin, parent)
    {
        setObjectName(QStringLiteral("AssetHiddenLabel"));
    }
};

} // namespace zv
