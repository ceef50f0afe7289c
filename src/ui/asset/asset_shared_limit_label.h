#pragma once

#include "i18n/s.h"
#include "ui/asset/base_asset_label_widget.h"

namespace zv {

/// "Shared" on a credit card that uses another card's limit.
class AssetSharedLimitLabel final : public BaseAssetLabelWidget
{
public:
    static constexpr QRgb kColor = 0xFF3792FA;

    explicit AssetSharedLimitLabel(std::optional<QMargins> margin = std::nullopt, QWidget* parent = nullptr)
        : BaseAssetLabelWidget(S::credit_limit_share_short(), QColor::fromRgba(kColor), margin, parent)
    {
        setObjectName(QStringLiteral("AssetSharedLimitLabel"));
    }
};

} // namespace zv
