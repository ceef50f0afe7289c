#pragma once

#include "model/asset_type.h"

#include <QWidget>

namespace zv {

class ElidedLabel;

/// One tile of the asset type chooser: the type's icon above its name in
/// small text on one line ("Error" for a type without a name), centred. A
/// name too long for the tile is drawn smaller before it is cut.
class AssetTypeItemWidget final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(AssetTypeItemWidget)

public:
    explicit AssetTypeItemWidget(const AssetType& type, QWidget* parent = nullptr);

    /// The text under the icon.
    static QString displayName(const AssetType& type);

    /// The label of the name.
    ElidedLabel* nameLabel() const { return m_name; }

private:
    ElidedLabel* m_name = nullptr;
};

} // namespace zv
