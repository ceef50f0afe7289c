/*
 * Shows two category lists side by side and keeps the switch, the page view and the current tab in
 * step. A pick on the switch, a swipe reported by the view and Ctrl+Tab all go through
 * onPageChange, which is the one place that changes m_currentTab. The refresh button, the add
 * button and primaryScrollArea look up the list of that tab each time they are used.
 * m_listenPageChange mutes the view's reports while a glide started here is running. All widgets
 * are made in initState, so the accessors return null before it.
 */
#include "ui/category/category_manage_page.h"

#include "i18n/s.h"
#include "model/category.h"
#include "ui/category/manage/cate_manage_actions.h"
#include "ui/category/manage/cate_manage_page_view.h"
#include "ui/category/manage/cate_manage_single_page.h"
#include "ui/kit/bar_action.h"
#include "ui/kit/display/readable_column.h"
#include "ui/kit/kit_icon.h"
#include "ui/kit/option/switch_button.h"
#include "ui/kit/process_button.h"
#include "ui/kit/sheet/simple_option_list_sheet.h"
#include "ui/kit/show_sheet.h"
#include "ui/kit/zv_app_bar.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/theme_helper.h"

#include <QKeySequence>
#include <QShortcut>
#include <QTimer>
#include <QVBoxLayout>

namespace zv {

// Only stores the book and the wanted tab; m_currentTab still starts at the spending tab, whatever
// firstTab says.
CategoryManagePage::CategoryManagePage(Key key, Book book, int firstTab, QWidget* parent)
    : BasePage(key, parent), m_book(std::move(book)), m_firstTab(firstTab)
{
    setObjectName(QStringLiteral("CategoryManagePage"));
}

CategoryManagePage::~CategoryManagePage() = default;

CateManageSinglePage* CategoryManagePage::list(int tab) const
{
    // Anything other than kIncomeTab, even an index out of range, gives the spending list.
    return tab == kIncomeTab ? m_lists[1] : m_lists[0];
}

QAbstractScrollArea* CategoryManagePage::primaryScrollArea() const
{
    const CateManageSinglePage* shown = list(m_currentTab);
    return shown ? shown->primaryScrollArea() : nullptr;
}

void CategoryManagePage::initState()
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    // The switch starts on the spending tab like m_currentTab; a different first tab is reached by
    // the delayed jump at the end.
    m_switch =
        new SwitchButton({S::spend(), S::income()}, m_currentTab, [this](int index) { onPageChange(index); });
    m_switch->setObjectName(QStringLiteral("category_manage_switch"));
    m_switch->setFocusPolicy(Qt::StrongFocus);
    m_switch->setAccessibleName(S::category_manage());
    ZVAppBar::Params bar;
    bar.titleWidget = m_switch;
    bar.centerTitle = true;
    bar.tapScrollToTop = true;
    // The list is looked up at the click, not now: m_lists is still empty here, and the shown tab
    // may change later.
    m_refresh = new ZVRefreshAppBarButton([this] {
        if (CateManageSinglePage* shown = list(m_currentTab))
            shown->forceRefresh();
    });
    m_refresh->setObjectName(QStringLiteral("category_manage_refresh"));
    BarActionOptions help;
    help.iconAsset = QStringLiteral("assets/icons/ic_help_outline.svg");
    help.tooltips = S::common_help();
    m_help = buildSimpleBarAction(
        nullptr, [this] { showGuide(); }, help);
    m_help->setObjectName(QStringLiteral("category_manage_help"));
    bar.actions = {m_refresh, m_help};
    m_appBar = AppTheme::buildAppBar(S::category_manage(), std::move(bar), this);
    column->addWidget(m_appBar);

    m_view = new CateManagePageView(this);
    // Both lists report to the same button through this function. The guarded pointer turns a
    // report that arrives after the button is gone into a no-op.
    QPointer<ZVRefreshAppBarButton> refresh(m_refresh);
    const auto spinner = [refresh](bool refreshing) {
        if (refresh)
            refresh->updateRefreshState(refreshing);
    };
    m_lists[0] = BasePage::create<CateManageSinglePage>(Category::kTypeSpend, m_book, spinner);
    m_lists[1] = BasePage::create<CateManageSinglePage>(Category::kTypeIncome, m_book, spinner);
    // The order matters: the view's page indexes are used directly as tab numbers, so spending has
    // to be page 0 and income page 1.
    m_view->addPage(m_lists[0]);
    m_view->addPage(m_lists[1]);
    // A swipe passes the gate and lets onPageChange update the tab and the switch. During a glide
    // the gate is closed, so pages passed on the way do not count as choices.
    connect(m_view, &CateManagePageView::pageChanged, this, [this](int index) {
        if (m_listenPageChange)
            onPageChange(index);
    });
    // The only place that opens the gate again; if the view did not report the end of a glide,
    // later swipes would no longer move the switch.
    connect(m_view, &CateManagePageView::animationFinished, this, [this] { m_listenPageChange = true; });
    column->addWidget(m_view, 1);

    auto* bottom = new QWidget(this);
    auto* bottomRow = new QVBoxLayout(bottom);
    bottomRow->setContentsMargins(12, 8, 12, 12);
    ProcessButton::Options add;
    add.icon = KitIcon::icon(KitIcon::Kind::Add, ThemeHelper::currentTheme().scheme.onSecondary, 18);
    m_add = new ProcessButton(
        S::category_title_add(), [this] { addCategory(); }, add, bottom);
    m_add->setObjectName(QStringLiteral("category_manage_add"));
    bottomRow->addWidget(m_add);
    // The button lines up with the categories' column above.
    column->addWidget(new ReadableColumn(bottom, ReadableColumn::kWidth, this));

    auto* nextTab = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Tab), this);
    // Works while the focus is on the page or one of its children, not from elsewhere in the
    // window.
    nextTab->setContext(Qt::WidgetWithChildrenShortcut);
    // With two tabs, 1 - 0 gives 1 and 1 - 1 gives 0, so the shortcut toggles.
    connect(nextTab, &QShortcut::activated, this, [this] { onPageChange(1 - m_currentTab); });

    if (m_firstTab != kSpendTab) {
        QPointer<CategoryManagePage> self(this);
        // After the first frame, as the view then knows its width.
        QTimer::singleShot(0, this, [self] {
            // Any first tab other than income lands on spending, so a value of 5 jumps to 0.
            // m_currentTab is not set here; it follows only when the view's pageChanged reaches
            // onPageChange.
            if (self)
                self->m_view->jumpTo(self->m_firstTab == kIncomeTab ? kIncomeTab : kSpendTab);
        });
    }
}

void CategoryManagePage::onPageChange(int index)
{
    // Picking the shown tab again does nothing, and with two pages an index of -1 or 2 is dropped
    // before it can reach the view.
    if (index == m_currentTab || index < 0 || index >= m_view->count())
        return;
    // Set before the switch and the view are touched: should either report this index back, the
    // check above ends the call instead of starting another round.
    m_currentTab = index;
    m_switch->setSelectedIndex(index);
    // The gate has to close before the glide starts, as the view may report pages from within
    // animateTo.
    m_listenPageChange = false;
    m_view->animateTo(index, kPageMoveMs);
}

void CategoryManagePage::showGuide()
{
    openSheet(this, [](QWidget*) -> QWidget* {
        SimpleOptionListSheet::Options options;
        options.title = S::common_guide_title();
        // Titles and hints are two parallel lists, so a new guide entry needs a line in both at
        // the same position.
        options.options = {S::category_mange_guide1(), S::category_mange_guide2(),
                           S::category_mange_guide3()};
        options.descriptions = {S::category_mange_guide1_hint(), S::category_mange_guide2_hint(),
                                S::category_mange_guide3_hint()};
        // The sheet only explains, so no row is marked: -1 matches no index.
        options.selectedIndex = -1;
        return BasePage::create<SimpleOptionListSheet>(std::move(options));
    });
}

void CategoryManagePage::addCategory()
{
    // Going through the shown list's own actions gives the new category the kind of that tab.
    if (CateManageSinglePage* shown = list(m_currentTab))
        shown->actions()->addCategory();
}

} // namespace zv
