/*
 * Builds pictures of the list and tips sheets and of the change log, each opened over the same
 * plain backdrop. hostBackdrop makes the window, then the case's second function hands a builder
 * to open(), which shows the sheet on the host's top widget and checks that it opened. The texts
 * come mostly from the app's own translated strings, so they follow the current language. Nothing
 * here signs in or stores data, so the cases need no cleanup of their own.
 */
#include "i18n/s.h"
#include "screenshots/screenshot_host.h"
#include "screenshots/screenshot_registry.h"
#include "ui/kit/base_page.h"
#include "ui/kit/changelog/upgrade_info_dialog.h"
#include "ui/kit/page_navigator.h"
#include "ui/kit/sheet/abs_list_sheet_state.h"
#include "ui/kit/sheet/simple_option_list_sheet.h"
#include "ui/kit/show_sheet.h"
#include "ui/kit/tips/index_tips_list_sheet.h"
#include "ui/kit/tips/simple_tips_sheet.h"
#include "ui/kit/tips/tile_tips_list_sheet.h"

#include <QLabel>
#include <QTest>

using namespace zv;
using namespace zv::test;

namespace {

/// A chooser whose local load is still running: the indicator over the
/// empty placeholder. It only shows the state: a load that never ends would
/// keep its coroutine frames alive past the sheet.
class LoadingSheet final : public AbsListSheetState<QString>
{
public:
    // BasePage::create is given the params alone and supplies the key itself. The params are moved
    // on to the base class.
    LoadingSheet(Key key, Params params) : AbsListSheetState<QString>(key, std::move(params), std::nullopt) {}

protected:
    // Replaces the first load with just the loading flag, so this override starts none of the
    // coroutines below.
    void startFirstLoad() override { setLoading(true); }
    // The load functions and the refresh check finish at once with no data, so even if one is
    // called it leaves no suspended coroutine behind.
    QCoro::Task<std::optional<Items>> loadFromDB() override { co_return std::nullopt; }
    QCoro::Task<bool> needRefresh(std::optional<Items>) override { co_return false; }
    QCoro::Task<std::optional<Items>> loadFromAPI() override { co_return std::nullopt; }
    QWidget* buildItem(const QString& item, int) override { return new QLabel(item); }
};

// QVERIFY returns from the function it stands in, so this has to return void. A failure is
// recorded here, but the calling function still carries on.
void open(QWidget* window, const SheetBuilder& builder)
{
    QVERIFY(openSheet(hostTop(window), builder));
}

// Four existing translated labels serve as option texts; they are not names of stored books.
QStringList bookNames()
{
    return {S::spend(), S::income(), S::balance(), S::weekly_stat_title_setting()};
}

void showLoading(QWidget* window, const ScreenshotContext&)
{
    open(window, [](QWidget*) {
        AbsListSheetWidget::Params p;
        p.title = S::change_log_title();
        return BasePage::create<LoadingSheet>(p);
    });
}

void showItems(QWidget* window, const ScreenshotContext&)
{
    open(window, [](QWidget*) {
        SimpleOptionListSheet::Options o;
        o.title = S::common_setting();
        o.options = bookNames();
        // One description for four options, so the sheet is also shown with a descriptions list
        // shorter than its options.
        o.descriptions = QStringList{S::weekly_stat_type()};
        // Index 1 is the income label in bookNames().
        o.selectedIndex = 1;
        return BasePage::create<SimpleOptionListSheet>(o);
    });
}

void showEmpty(QWidget* window, const ScreenshotContext&)
{
    // The options are left at their default, so the sheet has a title and nothing to choose from.
    open(window, [](QWidget*) {
        SimpleOptionListSheet::Options o;
        o.title = S::common_setting();
        return BasePage::create<SimpleOptionListSheet>(o);
    });
}

// Returned by value, so a caller can change its copy without touching the other tips sheets.
BaseTipsListSheet::Params tipsParams()
{
    BaseTipsListSheet::Params p;
    p.title = S::common_tips();
    p.confirmText = S::common_confirm();
    p.cancelText = S::common_cancel();
    return p;
}

void showIndexTips(QWidget* window, const ScreenshotContext&)
{
    open(window, [](QWidget*) {
        return new IndexTipsListSheet(tipsParams(),
                                      QStringList{S::login_tip_without_login_hint(),
                                                  S::weekly_stat_title_setting(), S::common_no_data()});
    });
}

void showTileTips(QWidget* window, const ScreenshotContext&)
{
    open(window, [](QWidget*) {
        // The three tiles cover the optional parts: subtitle with icon, subtitle alone, and icon
        // alone.
        QList<TileItem> items{
            {S::spend(), S::weekly_stat_title_week_spend(),
             QStringLiteral("assets/icons/ic_check_circle.svg")},
            {S::income(), S::weekly_stat_title_week_income(), std::nullopt},
            {S::balance(), std::nullopt, QStringLiteral("assets/icons/ic_check_circle.svg")}};
        BaseTipsListSheet::Params p = tipsParams();
        // Takes the cancel text out of this copy, which shows the sheet with a confirm text alone;
        // showIndexTips keeps both.
        p.cancelText.reset();
        return new TileTipsListSheet(p, items);
    });
}

void showSimpleTips(QWidget* window, const ScreenshotContext&)
{
    open(window, [](QWidget*) {
        return new SimpleTipsSheet(S::common_tips(), S::login_tip_without_login_hint(), S::common_confirm());
    });
}

void showChangeLog(QWidget* window, const ScreenshotContext&)
{
    // The one builder here that uses the widget it is given: the dialog needs it as its context.
    open(window, [](QWidget* context) { return new UpgradeInfoDialog(context); });
}

} // namespace

ZV_SCREENSHOT_CASE({QStringLiteral("list_sheet_loading"), hostBackdrop, showLoading});
ZV_SCREENSHOT_CASE({QStringLiteral("list_sheet_items"), hostBackdrop, showItems});
ZV_SCREENSHOT_CASE({QStringLiteral("list_sheet_empty"), hostBackdrop, showEmpty});
ZV_SCREENSHOT_CASE({QStringLiteral("tips_index_sheet"), hostBackdrop, showIndexTips});
ZV_SCREENSHOT_CASE({QStringLiteral("tips_tile_sheet"), hostBackdrop, showTileTips});
ZV_SCREENSHOT_CASE({QStringLiteral("tips_simple_sheet"), hostBackdrop, showSimpleTips});
ZV_SCREENSHOT_CASE({QStringLiteral("change_log"), hostBackdrop, showChangeLog});
