#pragma once

#include "model/asset_item.h"
#include "ui/kit/option/tap_surface.h"

#include <functional>

class QLabel;

namespace zv {

class ArrowIndicatorRightWidget;
class AssetStat;

/// The header of one asset type in the asset list: the type's name, the
/// group's total in the base currency (empty while rates are missing) and
/// the collapse arrow; rounded all round when collapsed, on top when open.
/// A tap runs the owner's action.
class AssetGroupCommonWidget final : public TapSurface
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(AssetGroupCommonWidget)

public:
    AssetGroupCommonWidget(const AssetStat& stat, const AssetItem& header, bool collapsed,
                           std::function<void()> onTap, QWidget* parent = nullptr);

    QLabel* nameLabel() const { return m_name; }
    QLabel* totalLabel() const { return m_total; }
    ArrowIndicatorRightWidget* arrow() const { return m_arrow; }

    /// The group's total as shown: empty while the rates cannot convert.
    static QString totalText(const AssetStat& stat, const AssetItem& header);

private:
    QLabel* m_name = nullptr;
    QLabel* m_total = nullptr;
    ArrowIndicatorRightWidget* m_arrow = nullptr;
};

} // namespace zv
