/*
 * Wraps one rail item in a widget that hides or shows itself, so the column can add it without
 * knowing the switch. Both signals and the constructor lead to `refresh`, which works out the
 * whole state afresh and can therefore run at any time and in any order.
 */
#include "ui/home/leftside/main_left_side_item_asset.h"

#include "i18n/s.h"
#include "model/home/home_state.h"
#include "ui/home/leftside/left_side_item_widget.h"
#include "ui/home/leftside/nav_keys.h"

#include <QVBoxLayout>

namespace zv {

MainLeftSideItemAsset::MainLeftSideItemAsset(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("MainLeftSideItemAsset"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    HomeState& state = HomeState::instance();
    state.watchAssetSwitch(this);
    connect(&state, &HomeState::assetSwitchChanged, this, &MainLeftSideItemAsset::refresh);
    connect(&state, &HomeState::navKeyChanged, this, &MainLeftSideItemAsset::refresh);
    refresh();
}

void MainLeftSideItemAsset::refresh()
{
    HomeState& state = HomeState::instance();
    const bool on = state.assetSwitch();
    if (!on) {
        hide();
        return;
    }
    // Made the first time the switch is on and then kept; turning the switch off later only hides
    // the wrapper.
    if (!m_item) {
        m_item = new LeftSideItemWidget(
            S::asset_title_short(), NavKeys::kAssets, false, false,
            QStringLiteral("assets/nav/nav_asset.svg"),
            [](const QString& key) { HomeState::instance().setNavKey(key); }, this);
        layout()->addWidget(m_item);
        if (isVisible())
            m_item->show();
    }
    // A view without parent yet shows when its parent's layout takes it, and
    // one inside a hidden parent with that parent, unless it was hidden.
    if (parentWidget() && (parentWidget()->isVisible() || testAttribute(Qt::WA_WState_ExplicitShowHide)))
        show();
    // The off case returns before this, so a key that changed meanwhile is caught up when the
    // switch comes on.
    m_item->setSelected(state.navKey() == NavKeys::kAssets);
}

} // namespace zv
