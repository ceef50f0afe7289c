/*
 * Shows one of four layouts and swaps it when the window size, the sign-in state, the language or
 * the theme calls for another. These triggers meet in relayout(), which asks layoutFor() for the
 * wanted kind, retires the old content and has build() make the new one. Only the current layout
 * is kept, so a swap starts its pages afresh.
 */
#include "ui/home/home_page.h"

#include "core/responsive.h"
#include "i18n/s.h"
#include "model/home/home_state.h"
#include "net/login_token_refresher.h"
#include "ui/home/frames/home_page_for_mobile.h"
#include "ui/home/home_month.h"
#include "ui/home/home_startup_work.h"
#include "ui/home/leftside/pc_left_side.h"
#include "ui/home/main_right_content_delegate.h"
#include "ui/home/token_refresh_compat_widget.h"
#include "ui/kit/display/window_size_watcher.h"
#include "ui/theme/theme_helper.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace zv {

HomePage::HomePage(Key key, QWidget* parent) : BasePage(key, parent)
{
    setObjectName(QStringLiteral("HomePage"));
    setAutoFillBackground(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    HomeStartupWork::start(this);
}

BasePage::EventHandlers HomePage::initEventBus()
{
    // Signing in or out may start or end the request to sign in again.
    return {{QStringLiteral("account.change"), [this](const QVariant&) { relayout(false); }}};
}

void HomePage::initState()
{
    // The month is set before the first layout is built, so no page is created ahead of it.
    resetMonth(HomeState::instance());
    new WindowSizeWatcher(this, [this] { relayout(false); });
    relayout(true);
}

void HomePage::retranslate()
{
    if (m_builtLocale != S::localeName() || m_builtDark != ThemeHelper::currentTheme().isDark())
        relayout(true);
}

HomePage::Layout HomePage::layoutFor(const QSize& window, bool needTokenRefresh)
{
    // A needed sign-in overrides the window size.
    if (needTokenRefresh)
        return Layout::TokenRefresh;
    const QSizeF size(window);
    if (Responsive::isDesktop(size))
        return Layout::Desktop;
    if (Responsive::isTablet(size))
        return Layout::Tablet;
    return Layout::Phone;
}

void HomePage::relayout(bool always)
{
    const Layout wanted = layoutFor(window()->size(), LoginTokenRefresher().needRefresh());
    // m_layout reads Phone before anything is built, so the m_content test keeps a first phone
    // layout from being mistaken for one already shown.
    if (!always && m_content && wanted == m_layout)
        return;
    if (m_content) {
        // The old layout may hold the control whose action led here (the
        // sign-out button): it goes once that action has returned.
        m_content->hide();
        layout()->removeWidget(m_content);
        // Detached at once, so a search among the page's children no longer finds the old layout
        // while it awaits deletion.
        m_content->setParent(nullptr);
        m_content->deleteLater();
    }
    // These point into the old content. build() sets them only for the layouts that have them, so
    // they must be cleared first.
    m_rail = nullptr;
    m_pane = nullptr;
    m_gap = nullptr;
    m_layout = wanted;
    // Recorded for retranslate(), which rebuilds only when one of the two differs.
    m_builtLocale = S::localeName();
    m_builtDark = ThemeHelper::currentTheme().isDark();
    m_content = build(wanted);
    layout()->addWidget(m_content);
    m_content->show();
}

QWidget* HomePage::build(Layout kind)
{
    switch (kind) {
    case Layout::TokenRefresh:
        return new TokenRefreshCompatWidget(this);
    case Layout::Phone:
        return new HomePageForMobile(this);
    case Layout::Tablet:
    case Layout::Desktop:
        break;
    }
    // Rail, gap and pane are all children of this row, so they go when relayout() deletes it.
    auto* row = new QWidget(this);
    row->setObjectName(QStringLiteral("railRow"));
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    const bool tablet = kind == Layout::Tablet;
    m_rail = BasePage::create<PcLeftSide>(tablet, row);
    layout->addWidget(m_rail);
    if (tablet) {
        m_gap = new QWidget(row);
        m_gap->setObjectName(QStringLiteral("railGap"));
        m_gap->setFixedWidth(1);
        layout->addWidget(m_gap);
    }
    m_pane = new MainRightContentDelegate(row);
    // The stretch gives the pane the width left beside the rail.
    layout->addWidget(m_pane, 1);
    return row;
}

} // namespace zv
