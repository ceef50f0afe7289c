/*
 * Stacks an app bar, a body and an optional tab bar in one column, with the add button and the
 * drawer floating above it outside the layout. The body is the month list alone or, with the asset
 * switch on, a stack of the month list and the asset list. Bars, stack and add button are thrown
 * away and built anew when the state they show changes, while the two lists are kept and moved
 * from holder to holder. m_tab is the shared state that decides the title, the actions, the
 * visible page and the target of a refresh.
 */
#include "ui/home/frames/home_page_for_mobile.h"

#include "core/event_bus.h"
#include "core/toast.h"
#include "i18n/s.h"
#include "model/home/home_state.h"
#include "net/account_manager.h"
#include "net/catcher/start_task.h"
#include "net/offline_notice.h"
#include "ui/home/drawer_overlay.h"
#include "ui/home/frames/home_frame_parts.h"
#include "ui/home/frames/home_page_tab_bar.h"
#include "ui/home/frames/home_refreshable.h"
#include "ui/kit/bar_action.h"
#include "ui/kit/fab_button.h"
#include "ui/kit/zv_app_bar.h"
#include "ui/kit/zv_refresh_app_bar_button.h"
#include "ui/namedpages/named_pages.h"

#include <QDynamicPropertyChangeEvent>
#include <QLabel>
#include <QStackedWidget>
#include <QStyle>
#include <QVBoxLayout>

namespace zv {

namespace {

/// Hands a widget kept across rebuilds back from its old holder.
void release(QWidget* widget)
{
    // A parent deletes its children, so a list left in the old stack would be destroyed along with
    // it.
    if (widget && widget->parentWidget())
        widget->setParent(nullptr);
}

/// Drops a rebuilt view; the press that caused the rebuild may still be running in it.
void drop(QWidget* widget)
{
    if (!widget)
        return;
    widget->hide();
    widget->setParent(nullptr);
    widget->deleteLater();
}

} // namespace

HomePageForMobile::HomePageForMobile(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("HomePageForMobile"));
    // The window decides the width: a narrow window gets another layout, not a wider window.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Expanding);
    setAutoFillBackground(true);
    m_column = new QVBoxLayout(this);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(0);
    HomeState& state = HomeState::instance();
    m_showAsset = state.watchAssetSwitch(this);
    connect(&state, &HomeState::assetSwitchChanged, this, [this](bool on) {
        m_showAsset = on;
        // The content comes first: the add button is made for the list and has to be raised above
        // the new body.
        buildContent();
        rebuild();
    });
    // Only the title follows the home month.
    connect(&state, &HomeState::homeMonthChanged, this, [this] {
        // Tab 2 has a fixed title and no month in its bar.
        if (m_tab != 2)
            buildAppBar();
    });
    buildAppBar();
    buildContent();
    rebuild();
    // Made last so that it lies above the other children; the first buildFab() has therefore run
    // while m_drawer was still null.
    m_drawer = new DrawerOverlay(this);
    // Signing in brings the add button although the month stays as empty as it was.
    EventBus::eventBus().addListener(
        QStringLiteral("account.change"), [this](const QVariant&) { buildFab(); }, this);
}

HomePageForMobile::~HomePageForMobile()
{
    EventBus::eventBus().removeOwner(this);
    HomeState::instance().unwatchSwitches(this);
    // The lists are ours while the two-page view is rebuilt.
    delete m_list.data();
    delete m_assets.data();
}

void HomePageForMobile::rebuild()
{
    buildFab();
    buildBottomBar();
}

void HomePageForMobile::openDrawer()
{
    if (m_drawer)
        m_drawer->open();
}

void HomePageForMobile::buildAppBar()
{
    // The old bar stays in its place until the new one can replace it. The action pointers are
    // cleared at once, because each tab sets only some of them and the others must not keep
    // pointing into the old bar.
    ZVAppBar* old = m_bar;
    m_assetTitle = nullptr;
    m_hiddenAssets = nullptr;
    m_addAsset = nullptr;
    m_calendar = nullptr;
    m_stat = nullptr;
    m_refresh = nullptr;

    ZVAppBar::Params params;
    params.autoLeading = false;
    params.centerTitle = true;
    params.withDivider = true;
    params.onTap = [this] { scrollToTop(); };
    params.leading =
        buildSimpleBarAction(nullptr, [this] { openDrawer(); },
                             {.icon = KitIcon::Kind::Drawer, .tooltips = S::home_open_navigation_menu()});
    if (m_tab == 2) {
        m_assetTitle = new QLabel(S::asset_title());
        params.titleWidget = m_assetTitle;
    } else {
        params.titleWidget = HomeFrameParts::buildMonthTitle();
    }
    m_refresh = new ZVRefreshAppBarButton([this] { refresh(); });
    params.actions << m_refresh;
    if (m_tab == 0) {
        m_calendar = HomeFrameParts::buildCalendarAction(this);
        m_stat = HomeFrameParts::buildStatAction(this);
        params.actions << m_calendar << m_stat;
    } else if (m_tab == 2) {
        if (AccountManager::instance().isLogin()) {
            m_hiddenAssets = buildSimpleBarAction(
                this, [this] { NamedPages::open(this, PageNames::kHideAssetList); },
                {.icon = KitIcon::Kind::None,
                 .title = S::asset_title_hide(),
                 .tooltips = S::asset_title_hide()});
            m_hiddenAssets->setObjectName(QStringLiteral("HiddenAssetsAction"));
            params.actions << m_hiddenAssets;
        }
        m_addAsset = buildSimpleBarAction(
            this, [this] { addAsset(); },
            {.iconAsset = QStringLiteral("assets/icons/ic_appbar_add.png"), .tooltips = S::asset_add()});
        params.actions << m_addAsset;
    }
    m_bar = new ZVAppBar(std::move(params), this);
    m_bar->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    if (old) {
        // replaceWidget hands the old layout item to the caller, hence the delete. The old bar
        // itself goes through drop(), since a month chosen in its title leads here while its code
        // may still be running.
        delete m_column->replaceWidget(old, m_bar);
        drop(old);
    } else {
        m_column->insertWidget(0, m_bar);
    }
    m_bar->show();
}

void HomePageForMobile::buildContent()
{
    // Built only once: later rebuilds reuse the same widget, so the event filter is installed a
    // single time too.
    if (!m_list) {
        m_list = NamedPages::build(PageNames::kMainBillListForMobile);
        m_list->setObjectName(PageNames::kMainBillListForMobile);
        // The window decides the width; the pages fit themselves into it.
        m_list->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Expanding);
        // The floating button depends on whether the month has bills.
        m_list->installEventFilter(this);
    }
    release(m_list);
    release(m_assets);
    QWidget* old = m_body;
    m_pages = nullptr;
    if (m_showAsset) {
        // Built when the switch is first on and kept when it goes off; it then has no parent, and
        // only the destructor of this page deletes it.
        if (!m_assets) {
            m_assets = NamedPages::build(PageNames::kAssetList);
            m_assets->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Expanding);
        }
        m_pages = new QStackedWidget(this);
        m_pages->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Expanding);
        m_pages->addWidget(m_list);
        m_pages->addWidget(m_assets);
        // Tab 2 is page 1 of the stack; every other tab shows the month list on page 0.
        m_pages->setCurrentIndex(m_tab == 2 ? 1 : 0);
        m_body = m_pages;
    } else {
        m_list->setParent(this);
        m_body = m_list;
    }
    if (old) {
        m_column->removeWidget(old);
        // Without the asset list the old body was the month list itself, which lives on in the new
        // body. Only a former stack may be dropped.
        if (old != m_list && old != m_assets)
            drop(old);
    }
    // Index 1 is right below the app bar and before a tab bar that may already be there; the
    // stretch gives the body the height left over.
    m_column->insertWidget(1, m_body, 1);
    m_body->show();
}

void HomePageForMobile::buildFab()
{
    delete m_fab;
    m_fab = nullptr;
    // With the asset switch on there is no floating button, whatever the list holds.
    if (m_showAsset)
        return;
    m_fab = HomeFrameParts::buildFab(this, m_list);
    if (!m_fab)
        return;
    m_fab->show();
    // The new button is raised above the body and then the drawer above the button, so an open
    // drawer is not covered by it.
    m_fab->raise();
    placeFab();
    if (m_drawer)
        m_drawer->raise();
}

void HomePageForMobile::buildBottomBar()
{
    // The old tab bar is removed before the count is checked, so it also disappears when no tabs
    // are left.
    if (m_tabBar) {
        m_column->removeWidget(m_tabBar);
        drop(m_tabBar);
        m_tabBar = nullptr;
    }
    if (tabCount() < 1)
        return;
    m_tabBar = new HomePageTabBar(
        m_tab, [this](int index) { onTabClick(index); }, this);
    m_column->addWidget(m_tabBar);
    m_tabBar->show();
}

void HomePageForMobile::onTabClick(int index)
{
    if (index == m_tab) {
        scrollToTop();
        return;
    }
    // Set before buildAppBar(), which picks title and actions by m_tab. The tab bar is only
    // updated and not rebuilt, as this call comes from it.
    m_tab = index;
    if (m_pages)
        m_pages->setCurrentIndex(index == 2 ? 1 : 0);
    if (m_tabBar)
        m_tabBar->setCurrentIndex(index);
    buildAppBar();
}

void HomePageForMobile::scrollToTop()
{
    // Without a stack the month list is the only page.
    QWidget* page = m_pages ? m_pages->currentWidget() : m_list.data();
    HomeFrameParts::scrollToTop(page);
}

void HomePageForMobile::refresh()
{
    startTask(runRefresh());
}

// The page may be destroyed during the wait, so the code after co_await must not touch members; it
// uses only the guarded local pointer and static calls.
QCoro::Task<void> HomePageForMobile::runRefresh()
{
    QPointer<ZVRefreshAppBarButton> button = qobject_cast<ZVRefreshAppBarButton*>(m_refresh);
    if (!button)
        co_return;
    // Chosen before the wait, so switching tabs meanwhile does not change what is refreshed.
    QWidget* page = m_tab == 2 ? m_assets.data() : m_list.data();
    // A page that is not a HomeRefreshable gives null; the button then starts and stops without a
    // load in between.
    auto* target = dynamic_cast<HomeRefreshable*>(page);
    // Signed out, the page reads what the device holds; nothing is sent, and the user is told why.
    if (!AccountManager::instance().isLogin())
        toast(S::login_check_not());
    button->startRefresh();
    if (target)
        co_await target->refreshFromHome(true);
    // A refresh that could not reach the service says so, also when its
    // synchronisation was refused and sent nothing.
    OfflineNotice::tellIfOffline();
    // The button may have gone with a rebuilt app bar or the frame itself.
    if (button)
        button->stopRefresh();
}

void HomePageForMobile::addAsset()
{
    if (!AccountManager::instance().checkLogin(S::login_check_not()))
        return;
    NamedPages::open(this, PageNames::kChooseAssetType,
                     {{QStringLiteral("withInstallment"), true}});
}

bool HomePageForMobile::eventFilter(QObject* watched, QEvent* event)
{
    // The filter sits on the month list, and a change of its "isEmpty" property decides anew
    // whether the button exists. The event is passed on, so the list still handles it.
    if (watched == m_list && event->type() == QEvent::DynamicPropertyChange &&
        static_cast<QDynamicPropertyChangeEvent*>(event)->propertyName() == "isEmpty")
        buildFab();
    return QWidget::eventFilter(watched, event);
}

void HomePageForMobile::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The button is in no layout, so each resize has to move it.
    placeFab();
}

void HomePageForMobile::placeFab()
{
    if (!m_fab)
        return;
    const int bottom = 16;
    // Centred, 16 above the lower edge: a button 56 wide on a page 360 wide starts at (360 - 56) /
    // 2 = 152.
    m_fab->move((width() - m_fab->width()) / 2, height() - m_fab->height() - bottom);
}

} // namespace zv
