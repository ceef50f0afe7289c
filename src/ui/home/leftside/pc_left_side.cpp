/*
 * Builds a fixed-width navigation rail whose highlight follows the shared navigation key. build()
 * reads that key once to mark the first selection and gives its items a tap handler that calls
 * onTabIndex(). Afterwards navKeyChanged leads to updateSelection(), which re-marks the items in
 * place, so a key changed from elsewhere moves the highlight too.
 */
#include "ui/home/leftside/pc_left_side.h"

#include "i18n/s.h"
#include "model/home/home_state.h"
#include "net/account_manager.h"
#include "ui/home/leftside/left_side_header_pc.h"
#include "ui/home/leftside/left_side_item_widget.h"
#include "ui/home/leftside/main_left_side_item_asset.h"
#include "ui/home/leftside/main_left_side_item_bao_xiao.h"
#include "ui/home/leftside/nav_keys.h"
#include "ui/theme/theme_helper.h"

#include <QVBoxLayout>

namespace zv {

PcLeftSide::PcLeftSide(Key key, bool showSearch, QWidget* parent)
    : BaseLeftSide(key, parent), m_showSearch(showSearch)
{
    setObjectName(QStringLiteral("PcLeftSide"));
    setFixedWidth(kWidth);
    connect(&HomeState::instance(), &HomeState::navKeyChanged, this, &PcLeftSide::updateSelection);
}

void PcLeftSide::build(QWidget* content)
{
    const ThemeData& theme = ThemeHelper::currentTheme();
    const bool signedIn = AccountManager::instance().isLogin();
    const QString selected = HomeState::instance().navKey();

    QVBoxLayout* layout = scrollingColumn(content, theme.cardColor, QStringLiteral("railColumn"));
    QWidget* column = layout->parentWidget();
    // Items sit 8 in from the rail's edges.
    layout->setContentsMargins(8, 0, 8, 12);
    layout->setSpacing(4);
    layout->addWidget(new LeftSideHeaderPC(column));

    const auto onTap = [this](const QString& k) { onTabIndex(k); };
    // Takes the locals by reference, so it is for use within this call only; onTap holds just the
    // rail pointer, so the items can call it later.
    const auto add = [&](const QString& title, const QLatin1String& k, const QString& icon) {
        auto* item = new LeftSideItemWidget(title, k, selected == k, false, icon, onTap, column);
        layout->addWidget(item);
    };
    const auto addWrapped = [&](QWidget* w) { layout->addWidget(w); };

    add(S::home_page(), NavKeys::kBills, QStringLiteral("assets/nav/nav_home.svg"));
    addWrapped(new MainLeftSideItemAsset(column));
    add(S::budget_manage_title_short(), NavKeys::kBudgets, QStringLiteral("assets/nav/nav_budget.svg"));
    addWrapped(new MainLeftSideItemBaoXiao(false, column));
    if (m_showSearch)
        add(S::common_search(), NavKeys::kSearch, QStringLiteral("assets/nav/nav_search.svg"));
    // Sign-in is read at build time: a change of it adds or removes these two items only when
    // build() runs again.
    if (signedIn) {
        add(S::card_manage_title_short(), NavKeys::kCards, QStringLiteral("assets/nav/nav_card.svg"));
        add(S::repeattask_installment_title_short(), NavKeys::kInstallRepeat,
            QStringLiteral("assets/nav/nav_repeat.svg"));
    }
    add(S::common_setting(), NavKeys::kSettings, QStringLiteral("assets/nav/nav_settings.svg"));
    // Takes up the spare height, so the items stay packed at the top.
    layout->addStretch(1);
}

// A key that no shown item has, such as the search key while m_showSearch is off, leaves every
// item unselected.
void PcLeftSide::updateSelection(const QString& key)
{
    for (LeftSideItemWidget* item : shownItems())
        item->setSelected(item->key() == key);
}

} // namespace zv
