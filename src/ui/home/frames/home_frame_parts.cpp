/*
 * Builds the app bar title, the bar actions and the add button that home frames put into their own
 * layouts. Everything about the period goes through the shared HomeState: the title writes the
 * chosen month there, and the actions read it from there. The remaining helpers look into a list
 * widget handed in by the caller, without knowing its class.
 */
#include "ui/home/frames/home_frame_parts.h"

#include "i18n/s.h"
#include "model/home/home_state.h"
#include "net/account_manager.h"
#include "ui/bill/submit_bill_page.h"
#include "ui/home/app_bar_chose_month_widget.h"
#include "ui/kit/bar_action.h"
#include "ui/kit/fab_button.h"
#include "ui/kit/page_helpers.h"
#include "ui/namedpages/named_pages.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QPointer>

namespace zv {

QWidget* HomeFrameParts::buildMonthTitle()
{
    const DateFilter month = HomeState::instance().homeMonth();
    AppBarChoseMonthWidget::Params params;
    params.year = month.year;
    params.month = month.month;
    params.showRangeConfig = true;
    params.onChanged = [](const DateFilter&, const DateFilter& chosen) {
        HomeState::instance().setHomeMonth(chosen);
    };
    return new AppBarChoseMonthWidget(std::move(params));
}

QAbstractButton* HomeFrameParts::buildCalendarAction(QWidget* parent)
{
    return buildSimpleBarAction(
        parent,
        [parent] {
            // Read at the press and not when the button is built, so a button that outlives a
            // month change still opens the current one.
            const DateFilter month = HomeState::instance().homeMonth();
            NamedPages::open(parent, PageNames::kCalendarHub,
                             {{QStringLiteral("year"), month.year}, {QStringLiteral("month"), month.month}});
        },
        {.iconAsset = QStringLiteral("assets/icons/ic_appbar_calendar.png"),
         .tooltips = S::calendar_hub_title()});
}

QAbstractButton* HomeFrameParts::buildStatAction(QWidget* parent)
{
    return buildSimpleBarAction(
        parent,
        [parent] {
            NamedPages::open(
                parent, PageNames::kBillStat,
                {{QStringLiteral("filter"), QVariant::fromValue(HomeState::instance().homeMonth())}});
        },
        {.iconAsset = QStringLiteral("assets/icons/ic_appbar_stat.png"), .tooltips = S::statistics_title()});
}

bool HomeFrameParts::listIsEmpty(const QWidget* list)
{
    if (!list)
        return true;
    // property() gives an invalid variant for a name that was never set, which is how a list that
    // has not reported yet counts as empty.
    const QVariant empty = list->property("isEmpty");
    return !empty.isValid() || empty.toBool();
}

FabButton* HomeFrameParts::buildFab(QWidget* parent, const QWidget* list)
{
    // Null is an ordinary result here, so callers must check it before placing the button.
    if (!AccountManager::instance().isLogin() && listIsEmpty(list))
        return nullptr;
    // The guarded pointer turns null when the parent is destroyed, so a late press or hold does
    // nothing.
    QPointer<QWidget> context(parent);
    auto* fab = buildFabButton(
        [context] {
            if (context)
                SubmitBillPage::open(context);
        },
        [context] {
            if (context)
                SubmitBillPage::open(context, std::nullopt, std::nullopt, std::nullopt, 1);
        },
        S::add_bill(), parent);
    fab->setAccessibleName(S::a11y_add_bill_btn());
    return fab;
}

void HomeFrameParts::scrollToTop(QWidget* page)
{
    if (!page)
        return;
    // The page itself is tried first because findChild looks only at descendants and would miss a
    // page that is the scroll area.
    if (auto* area = qobject_cast<QAbstractScrollArea*>(page)) {
        commonScrollToTop(area);
        return;
    }
    commonScrollToTop(page->findChild<QAbstractScrollArea*>());
}

} // namespace zv
