/*
 * Fills the drawer's column from the login state and theme of the moment, and turns item keys into
 * pages. Most rows pass their key through `onTap` to `onTabIndex`; the reimbursement row is a
 * widget of its own that handles its tap and visibility itself. Because login is read only in
 * `build`, the drawer relies on the base class to rebuild it when the account changes.
 */
#include "ui/home/leftside/mobile_left_side.h"

#include "i18n/s.h"
#include "model/home/home_state.h"
#include "net/account_manager.h"
#include "ui/home/leftside/left_side_header_mobile.h"
#include "ui/home/leftside/left_side_item_widget.h"
#include "ui/home/leftside/main_left_side_item_bao_xiao.h"
#include "ui/home/leftside/nav_keys.h"
#include "ui/namedpages/named_pages.h"
#include "ui/theme/theme_helper.h"

#include <QVBoxLayout>

namespace zv {

MobileLeftSide::MobileLeftSide(Key key, QWidget* parent) : BaseLeftSide(key, parent)
{
    setObjectName(QStringLiteral("MobileLeftSide"));
    setAutoFillBackground(true);
}

void MobileLeftSide::build(QWidget* content)
{
    const ThemeData& theme = ThemeHelper::currentTheme();
    const bool signedIn = AccountManager::instance().isLogin();

    QVBoxLayout* layout = scrollingColumn(content, theme.scheme.surface, QStringLiteral("drawerColumn"));
    // The layout belongs to the column inside the scroll area, not to `content`; the rows take
    // that column as their parent so that they scroll with it.
    QWidget* column = layout->parentWidget();
    layout->setContentsMargins(0, 0, 0, 12);
    layout->setSpacing(0);
    layout->addWidget(new LeftSideHeaderMobile(column));

    const auto onTap = [this](const QString& k) { onTabIndex(k); };
    // Rows are made unselected and in the drawer form. The drawer does not watch the selected key,
    // so no row is marked later either.
    const auto add = [&](const QString& title, const QLatin1String& k, const QString& icon) {
        layout->addWidget(new LeftSideItemWidget(title, k, false, true, icon, onTap, column));
    };
    add(S::budget_manage_title(), NavKeys::kBudgets, QStringLiteral("assets/nav/nav_budget.svg"));
    // Added even when it will not show: it hides itself, and its place between budgets and search
    // is kept for when the switch comes on.
    layout->addWidget(new MainLeftSideItemBaoXiao(true, column));
    add(S::search_title(), NavKeys::kSearch, QStringLiteral("assets/nav/nav_search.svg"));
    add(S::card_manage_title(), NavKeys::kCards, QStringLiteral("assets/nav/nav_card.svg"));
    if (signedIn)
        add(S::repeattask_installment_title(), NavKeys::kInstallRepeat,
            QStringLiteral("assets/nav/nav_repeat.svg"));
    add(S::feedback_title(), NavKeys::kFeedback, QStringLiteral("assets/nav/nav_guide.svg"));
    add(S::title_settings_about(), NavKeys::kSettings, QStringLiteral("assets/nav/nav_settings.svg"));
    // Takes up the spare height, so the rows stay together at the top of a tall drawer.
    layout->addStretch(1);
}

void MobileLeftSide::onTabIndex(const QString& key)
{
    // The base class also passes "bills" here on a book switch; it matches no branch, so the
    // drawer ignores it. The budget page gets the home month as it stands at the tap, not as it
    // was when the drawer was built.
    if (key == NavKeys::kBaoxiao)
        NamedPages::open(this, PageNames::kBxManage, {{QStringLiteral("type"), 0}});
    else if (key == NavKeys::kBudgets)
        NamedPages::open(
            this, PageNames::kBudgetManage,
            {{QStringLiteral("filter"), QVariant::fromValue(HomeState::instance().homeMonth())}});
    else if (key == NavKeys::kSearch)
        NamedPages::open(this, PageNames::kSearch);
    else if (key == NavKeys::kCards)
        NamedPages::open(this, PageNames::kCardManage);
    else if (key == NavKeys::kInstallRepeat)
        NamedPages::open(this, PageNames::kRepeatTaskTab, {{QStringLiteral("initialTab"), 0}});
    else if (key == NavKeys::kFeedback)
        NamedPages::open(this, PageNames::kGuideHome);
    else if (key == NavKeys::kSettings)
        NamedPages::open(this, PageNames::kSettings);
}

} // namespace zv
