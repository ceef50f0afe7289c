/*
 * Keeps a refresh button's spinner, icon and press limit. Clicks go through callbackOnClick(),
 * which checks the time and runs the action but leaves the busy state alone. That state comes in
 * through updateRefreshState(), which redraws and then signals.
 */
#include "ui/kit/zv_refresh_button_base.h"

#include "core/clock.h"
#include "core/toast.h"
#include "i18n/s.h"
#include "net/offline_notice.h"
#include "ui/kit/activity_indicator.h"
#include "ui/kit/kit_icon.h"
#include "ui/theme/theme_change_watcher.h"

namespace zv {

ZVRefreshButtonBase::ZVRefreshButtonBase(std::function<void()> onRefresh, QWidget* parent)
    : QToolButton(parent), m_onRefresh(std::move(onRefresh))
{
    setAutoRaise(true);
    setFocusPolicy(Qt::NoFocus);
    setFixedSize(48, 48);
    setIconSize(QSize(24, 24));
    setCursor(Qt::PointingHandCursor);
    // The colour stays unset until a derived constructor calls buildContent().
    m_spinner = new ActivityIndicator(20, QColor(), this);
    m_spinner->move((48 - 20) / 2, (48 - 20) / 2);
    m_spinner->hide();
    connect(this, &QToolButton::clicked, this, &ZVRefreshButtonBase::callbackOnClick);
    // The face is drawn in a colour of the theme it was made in.
    new ThemeChangeWatcher(this, [this] { buildContent(faceColor()); });
}

void ZVRefreshButtonBase::updateRefreshState(bool refreshing)
{
    if (refreshing == m_refreshing)
        return;
    m_refreshing = refreshing;
    buildContent(faceColor());
    Q_EMIT refreshStateChanged(refreshing);
}

void ZVRefreshButtonBase::buildContent(const QColor& color)
{
    m_spinner->setColor(color);
    m_spinner->setVisible(m_refreshing);
    // The empty icon keeps the arrow from showing behind the spinner.
    setIcon(m_refreshing ? QIcon() : KitIcon::icon(KitIcon::Kind::Refresh, color));
}

void ZVRefreshButtonBase::callbackOnClick()
{
    const qint64 now = Clock::instance().nowMs();
    // After a press accepted at 10000, one at 12999 is refused and one at 13000 passes.
    if (now - m_lastClickTime < m_minClickInterval) {
        toast(S::common_refresh_too_quick());
        return;
    }
    m_lastClickTime = now;
    // Asked for by the user: a service that cannot be reached is told again.
    OfflineNotice::userAsked();
    if (m_onRefresh)
        m_onRefresh();
}

} // namespace zv
