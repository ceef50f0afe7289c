/*
 * Stacks an app bar over the month bill list and floats an add button over the list, outside the
 * layout. A month change replaces the whole bar, while an account change or a change of the list's
 * isEmpty property replaces only the button. The list is built once and stays; the button is built
 * from it, so the list has to come first.
 */
#include "ui/home/frames/home_page_for_tablet.h"

#include "core/event_bus.h"
#include "model/home/home_state.h"
#include "ui/home/frames/home_frame_parts.h"
#include "ui/kit/fab_button.h"
#include "ui/kit/zv_app_bar.h"
#include "ui/namedpages/named_pages.h"

#include <QDynamicPropertyChangeEvent>
#include <QVBoxLayout>

namespace zv {

HomePageForTablet::HomePageForTablet(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("HomePageForTablet"));
    // The window decides the width: a narrow window gets another layout, not a wider window.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Expanding);
    setAutoFillBackground(true);
    m_column = new QVBoxLayout(this);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(0);
    connect(&HomeState::instance(), &HomeState::homeMonthChanged, this, &HomePageForTablet::buildAppBar);
    buildAppBar();
    m_list = NamedPages::build(PageNames::kMainBillListForMobile);
    m_list->setObjectName(PageNames::kMainBillListForMobile);
    m_list->setParent(this);
    m_list->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Expanding);
    m_column->addWidget(m_list, 1);
    // The floating button depends on whether the month has bills.
    m_list->installEventFilter(this);
    // The filter hears only later changes of the property, so the first button is built directly.
    rebuildFab();
    // Signing in brings the button although the month stays as empty as it was.
    EventBus::eventBus().addListener(
        QStringLiteral("account.change"), [this](const QVariant&) { rebuildFab(); }, this);
}

HomePageForTablet::~HomePageForTablet()
{
    // The bus listener captures this frame and must not outlive it.
    EventBus::eventBus().removeOwner(this);
}

void HomePageForTablet::buildAppBar()
{
    ZVAppBar* old = m_bar;
    ZVAppBar::Params params;
    params.autoLeading = false;
    params.centerTitle = true;
    params.withDivider = true;
    params.onTap = [this] { scrollToTop(); };
    params.titleWidget = HomeFrameParts::buildMonthTitle();
    m_calendar = HomeFrameParts::buildCalendarAction(this);
    m_stat = HomeFrameParts::buildStatAction(this);
    params.actions << m_calendar << m_stat;
    m_bar = new ZVAppBar(std::move(params), this);
    m_bar->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    if (old) {
        // replaceWidget() hands over the layout item of the old bar; deleting that item leaves the
        // bar widget itself alive.
        delete m_column->replaceWidget(old, m_bar);
        // The month chooser that caused this may still be reporting.
        old->hide();
        old->setParent(nullptr);
        old->deleteLater();
    } else {
        m_column->insertWidget(0, m_bar);
    }
    m_bar->show();
}

void HomePageForTablet::scrollToTop()
{
    HomeFrameParts::scrollToTop(m_list);
}

void HomePageForTablet::rebuildFab()
{
    delete m_fab;
    // May be null, and m_fab then stays null, which placeFab() checks for.
    m_fab = HomeFrameParts::buildFab(this, m_list);
    if (!m_fab)
        return;
    m_fab->setAccessibleName(QString());
    m_fab->show();
    m_fab->raise();
    placeFab();
}

bool HomePageForTablet::eventFilter(QObject* watched, QEvent* event)
{
    // The event is only watched: it still reaches the list after the rebuild.
    if (watched == m_list && event->type() == QEvent::DynamicPropertyChange &&
        static_cast<QDynamicPropertyChangeEvent*>(event)->propertyName() == "isEmpty")
        rebuildFab();
    return QWidget::eventFilter(watched, event);
}

void HomePageForTablet::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    placeFab();
}

void HomePageForTablet::placeFab()
{
    // The layout does not place the button. In a frame of 800 by 1000, a button of 56 by 56 lands
    // at x 372, y 928.
    if (m_fab)
        m_fab->move((width() - m_fab->width()) / 2, height() - m_fab->height() - 16);
}

} // namespace zv
