/*
 * Wraps one item for the rail or the drawer and brings its visibility and selection up to date in
 * `refresh`, from the login state, the switch and the selected key. The login state is taken once
 * at construction, so a sign-in or sign-out needs a new widget, which the side's rebuild provides.
 */
#include "ui/home/leftside/main_left_side_item_bao_xiao.h"

#include "i18n/s.h"
#include "model/home/home_state.h"
#include "net/account_manager.h"
#include "ui/home/leftside/left_side_item_widget.h"
#include "ui/home/leftside/nav_keys.h"
#include "ui/namedpages/named_pages.h"

#include <QVBoxLayout>

namespace zv {

MainLeftSideItemBaoXiao::MainLeftSideItemBaoXiao(bool drawer, QWidget* parent)
    : QWidget(parent), m_drawer(drawer), m_signedIn(AccountManager::instance().isLogin())
{
    setObjectName(QStringLiteral("MainLeftSideItemBaoXiao"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // With nobody signed in there is nothing to follow: the one `refresh` below hides the widget
    // and it stays hidden.
    if (m_signedIn) {
        HomeState& state = HomeState::instance();
        state.watchBaoxiaoSwitch(this);
        connect(&state, &HomeState::baoxiaoSwitchChanged, this, &MainLeftSideItemBaoXiao::refresh);
        connect(&state, &HomeState::navKeyChanged, this, &MainLeftSideItemBaoXiao::refresh);
    }
    refresh();
}

void MainLeftSideItemBaoXiao::refresh()
{
    HomeState& state = HomeState::instance();
    const bool on = m_signedIn && state.baoxiaoSwitch();
    if (!on) {
        hide();
        return;
    }
    // The item is made at most once and starts unselected; the last line of this method sets the
    // real selection each time.
    if (!m_item) {
        m_item = new LeftSideItemWidget(
            m_drawer ? S::baoxiao_title() : S::baoxiao(), NavKeys::kBaoxiao, false, m_drawer,
            QStringLiteral("assets/nav/nav_baoxiao.svg"), [this](const QString&) { onTap(); }, this);
        layout()->addWidget(m_item);
        m_item->show();
    }
    // A view without parent yet shows when its parent's layout takes it.
    if (parentWidget())
        show();
    m_item->setSelected(state.navKey() == NavKeys::kBaoxiao);
}

void MainLeftSideItemBaoXiao::onTap()
{
    // The drawer opens a page and leaves the selected key alone; the rail changes the key and
    // opens no page.
    if (m_drawer)
        NamedPages::open(this, PageNames::kBxManage, {{QStringLiteral("type"), 0}});
    else
        HomeState::instance().setNavKey(NavKeys::kBaoxiao);
}

} // namespace zv
