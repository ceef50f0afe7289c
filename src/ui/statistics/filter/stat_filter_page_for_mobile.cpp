/*
 * Shows the statistics filter panel as a full page under an app bar and reports the result through
 * a callback. The choices live in the panel's own state, which this page reads only in confirm().
 * Both ways out end in PageNavigator::maybePop(), and the callback alone tells them apart.
 */
#include "ui/statistics/filter/stat_filter_page_for_mobile.h"

#include "i18n/s.h"
#include "ui/kit/bar_action.h"
#include "ui/kit/page_navigator.h"
#include "ui/kit/zv_app_bar.h"
#include "ui/statistics/filter/bill_stat_filter_list.h"
#include "ui/statistics/filter/stat_filter_panel_state.h"
#include "ui/theme/theme_helper.h"

#include <QAbstractButton>
#include <QKeyEvent>
#include <QVBoxLayout>

namespace zv {

StatFilterPageForMobile::StatFilterPageForMobile(Key key, StatPageState& page, OnConfirm onConfirm,
                                                 QWidget* parent)
    : BasePage(key, parent), m_onConfirm(std::move(onConfirm))
{
    setObjectName(QStringLiteral("stat_filter_page_mobile"));
    // A child widget paints its palette's Window colour only with auto fill on, so the scaffold
    // colour set below depends on this.
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, ThemeHelper::currentTheme().scaffoldBackground);
    setPalette(palette);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    ZVAppBar::Params bar;
    bar.title = S::stat_title_custom();
    bar.centerTitle = false;
    bar.withDivider = true;
    QAbstractButton* confirmAction =
        buildSimpleBarAction(nullptr, [this] { confirm(); }, {.title = S::common_confirm()});
    confirmAction->setObjectName(QStringLiteral("stat_filter_confirm"));
    bar.actions = {confirmAction};
    m_appBar = new ZVAppBar(bar, this);
    column->addWidget(m_appBar);

    // The panel gets a layout of its own so that the 12 px side margins apply to it alone and the
    // app bar still spans the full width.
    auto* body = new QVBoxLayout;
    body->setContentsMargins(12, 0, 12, 0);
    m_panel = new BillStatFilterList(page, false, this);
    body->addWidget(m_panel);
    column->addLayout(body, 1);
}

void StatFilterPageForMobile::keyPressEvent(QKeyEvent* event)
{
    // Escape is Back: the choices are dropped.
    if (event->key() == Qt::Key_Escape) {
        PageNavigator::maybePop(this);
        return;
    }
    BasePage::keyPressEvent(event);
}

QAbstractScrollArea* StatFilterPageForMobile::primaryScrollArea() const
{
    return m_panel;
}

void StatFilterPageForMobile::confirm()
{
    const StatFilterPanelState& state = m_panel->state();
    // The callback runs before the pop because its arguments are references into the panel's
    // state, which belongs to this page.
    if (m_onConfirm)
        m_onConfirm(state.period(), state.books(), state.members());
    PageNavigator::maybePop(this);
}

} // namespace zv
