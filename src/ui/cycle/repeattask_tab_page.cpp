/*
 * Stacks two list pages under one app bar and sends the bar's actions to the list that shows. Both
 * lists are created with the page, and m_current decides which of them is refreshed, scrolled or
 * explained by a guide. A refresh first sets the button's refresh state, then starts the list; the
 * callback handed to the lists clears that state through listLoaded. registerPages sets up the two
 * ways of creating the page, by name and by link.
 */
#include "ui/cycle/repeattask_tab_page.h"

#include "core/api_configs.h"
#include "i18n/s.h"
#include "ui/cycle/installment/list/installment_list_page.h"
#include "ui/cycle/repeattask/list/repeat_task_list_page.h"
#include "ui/goto/goto_handler.h"
#include "ui/goto/goto_pages.h"
#include "ui/kit/bar_action.h"
#include "ui/kit/option/switch_button.h"
#include "ui/kit/page_helpers.h"
#include "ui/kit/sheet/lazy_widget_list.h"
#include "ui/kit/zv_app_bar.h"
#include "ui/kit/zv_refresh_app_bar_button.h"
#include "ui/namedpages/named_pages.h"

#include <QAbstractButton>
#include <QShortcut>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace zv {

void RepeatTaskTabPage::registerPages()
{
    // Without an "initialTab" argument the empty variant converts to 0, the installments. This
    // builder just returns the page, while the opener below also shows it through gotoPage.
    NamedPages::setBuilder(PageNames::kRepeatTaskTab, [](const QVariantMap& args) -> QWidget* {
        return BasePage::create<RepeatTaskTabPage>(args.value(QStringLiteral("initialTab")).toInt());
    });
    GotoPages::setOpener(GotoPage::RepeatTaskTab, [](QWidget* context, const GotoPageArgs& args) {
        gotoPage(context, BasePage::create<RepeatTaskTabPage>(args.initialTab));
    });
}

// An initialTab other than 1 becomes 0, so m_current starts as a valid index; setCurrentPage keeps
// it so.
RepeatTaskTabPage::RepeatTaskTabPage(Key key, int initialTab, QWidget* parent)
    : BasePage(key, parent), m_current(initialTab == 1 ? 1 : 0)
{
    setObjectName(QStringLiteral("RepeatTaskTabPage"));
    setAutoFillBackground(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    // The callbacks below are held by other objects, so they capture a guarded pointer: once the
    // page is gone it is null and a late call does nothing.
    QPointer<RepeatTaskTabPage> self(this);
    m_segments = new SwitchButton({S::installment_list_title(), S::repeattask_list_title()}, m_current,
                                  [self](int index) {
                                      if (self)
                                          self->setCurrentPage(index);
                                  });
    m_segments->setObjectName(QStringLiteral("repeat_task_tabs"));
    m_segments->setFocusPolicy(Qt::StrongFocus);
    auto* refresh = new ZVRefreshAppBarButton([self] {
        if (self)
            self->refreshShown();
    });
    refresh->setObjectName(QStringLiteral("repeat_task_tab_refresh"));
    m_refresh = refresh;
    m_help = buildSimpleBarAction(
        this,
        [self] {
            if (self)
                self->openHelp();
        },
        BarActionOptions{.iconAsset = QStringLiteral("assets/icons/ic_help_outline.svg")});
    m_help->setObjectName(QStringLiteral("repeat_task_tab_help"));
    ZVAppBar::Params bar;
    bar.titleWidget = m_segments;
    bar.centerTitle = true;
    bar.withDivider = true;
    bar.tapScrollToTop = true;
    bar.actions = {refresh, m_help};
    m_appBar = new ZVAppBar(std::move(bar), this);
    layout->addWidget(m_appBar);

    m_pages = new QStackedWidget(this);
    const auto loaded = [self] {
        if (self)
            self->listLoaded();
    };
    m_installments = BasePage::create<InstallmentListPage>(loaded);
    m_repeatTasks = BasePage::create<RepeatTaskListPage>(loaded);
    m_pages->addWidget(m_installments);
    m_pages->addWidget(m_repeatTasks);
    // This has to follow the two addWidget calls, as a stack ignores an index it has no page for.
    m_pages->setCurrentIndex(m_current);
    layout->addWidget(m_pages, 1);

    auto* f5 = new QShortcut(QKeySequence(Qt::Key_F5), this);
    // F5 works while the focus is on the page or inside it, so the page doesn't claim the key for
    // the rest of a window that embeds it.
    f5->setContext(Qt::WidgetWithChildrenShortcut);
    connect(f5, &QShortcut::activated, this, [this] {
        if (m_refresh)
            m_refresh->callbackOnClick();
    });
}

RepeatTaskTabPage::~RepeatTaskTabPage() = default;

// The answer changes with the tab, so ask again after a switch instead of keeping the pointer.
QAbstractScrollArea* RepeatTaskTabPage::primaryScrollArea() const
{
    return m_current == 0 ? m_installments->primaryScrollArea() : m_repeatTasks->primaryScrollArea();
}

void RepeatTaskTabPage::setCurrentPage(int index)
{
    // m_current is updated before the segmented control is told. Should setSelectedIndex report
    // the choice back through the constructor's callback, the nested call finds the index
    // unchanged and stops here.
    if (index == m_current || index < 0 || index > 1)
        return;
    m_current = index;
    m_pages->setCurrentIndex(index);
    m_segments->setSelectedIndex(index);
}

void RepeatTaskTabPage::refreshShown()
{
    // The state is set before the list starts: a list that called back at once would otherwise
    // have its reset overwritten, and the button would stay in the refresh state.
    if (m_refresh)
        m_refresh->updateRefreshState(true);
    if (m_current == 0)
        m_installments->startRefresh();
    else
        m_repeatTasks->startRefresh();
}

void RepeatTaskTabPage::listLoaded()
{
    if (m_refresh)
        m_refresh->updateRefreshState(false);
}

// The address is returned whatever openGoto does with it.
QString RepeatTaskTabPage::openHelp()
{
    const QString url =
        m_current == 0 ? ApiConfigs::getInstallmentGuideUrl() : ApiConfigs::getRepeatTaskGuideUrl();
    GotoHandler::openGoto(this, url);
    return url;
}

} // namespace zv
