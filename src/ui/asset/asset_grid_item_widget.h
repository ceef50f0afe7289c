#pragma once

#include "model/asset.h"
#include "ui/kit/elided_label.h"
#include "ui/kit/option/tap_surface.h"

#include <functional>
#include <optional>

class QLabel;

namespace zv {


/// A cell of the account grid: the icon, the name and the balance of an
/// account, or the no-account picture and "No Account" without a balance.
/// The name shows whole where it can: a little smaller on one line, or on
/// two lines when the cell has the height for them, before it is cut.
class AssetGridItemWidget final : public TapSurface
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(AssetGridItemWidget)

public:
    static constexpr const char* kNoneIcon = "assets/icons/ic_asset_none.svg";

    AssetGridItemWidget(const std::optional<Asset>& asset, std::function<void()> onTap, QWidget* parent = nullptr);

    QLabel* nameLabel() const { return m_name; }
    /// None for the no-account cell.
    QLabel* moneyLabel() const { return m_money; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    ElidedLabel* m_name = nullptr;
    QLabel* m_money = nullptr;
};

} // namespace zv
