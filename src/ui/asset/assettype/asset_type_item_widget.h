#pragma once

#include "model/asset_type.h"

#include <QWidget>

namespace zv {

/// One tile of the asset type chooser: the type's icon above its name in
/// small text on one line ("Error" for a type without a name), centred.
class AssetTypeItemWidget final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(AssetTypeItemWidget)

public:
    explicit AssetTypeItemWidget(const AssetType& type, QWidget* parent = nullptr);

    /// The text under the icon.
    static QString displayName(const AssetType& type);
};

} // namespace zv
