/*
 * Pictures the account list with its balance sheet, the question asked before hiding that module,
 * and several sheets and fields used around accounts. The list cases build an empty page first;
 * the step on the shown window then signs a user in, stores accounts and reloads the page. The
 * sheets open over a plain backdrop with callbacks that do nothing, so no choice made in them is
 * kept.
 */
#include "core/core_hooks.h"
#include "core/user_api_configs.h"
#include "db/asset_dao.h"
#include "db/bank_dao.h"
#include "model/home/home_state.h"
#include "screenshots/screenshot_host.h"
#include "screenshots/screenshot_registry.h"
#include "ui/asset/asseticon/search_bank_input_widget.h"
#include "ui/asset/choose_date_sheet.h"
#include "ui/asset/list/asset_balance_sheet_widget.h"
#include "ui/asset/list/asset_list_page.h"
#include "ui/asset/list/asset_list_state.h"
#include "ui/asset/submit/choose_asset_sheet_widget.h"
#include "ui/kit/base_page.h"
#include "ui/kit/sheet/lazy_widget_list.h"
#include "ui/kit/show_sheet.h"

#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

using namespace zv;
using namespace zv::test;

namespace {

// Both the stored accounts and the sign-in hook use this id; they have to agree for the list to
// find its rows.
const QString kUser = QStringLiteral("shot-actions");

Asset account(qint64 id, int type, const QString& name, double money)
{
    Asset a(kUser);
    a.assetId = id;
    a.type = type;
    // Credit gets 21, a loan 51, and every other type, cash and investment included, 12.
    a.stype = type == Asset::kTypeCredit ? 21 : type == Asset::kTypeDebtLoan ? 51 : 12;
    a.name = name;
    a.icon = QString();
    a.money = money;
    // Fixed and distinct: account 401 gets 1715000401, so creation order follows the ids on every
    // run.
    a.createtime = 1715000000 + id;
    return a;
}

/// Signs the screenshot's user in, with the net-worth module on, until the
/// window goes, so that later cases start signed out again.
void signInWhileShown(QWidget* window)
{
    // The hook is replaced before the switch is set, because the calls that follow take no user
    // and must act for this one. The home state is reloaded last, once the switch has its new
    // value.
    const auto previous = CoreHooks::userId;
    CoreHooks::userId = [] { return kUser; };
    UserApiConfigs::updateUserSwitch(QStringLiteral("assetrecord"), 1);
    HomeState::instance().reloadBalanceSheetSwitch();
    // Undone in reverse: the switch goes off while this user is still signed in, and only then
    // does the earlier hook return.
    QObject::connect(window, &QObject::destroyed, [previous] {
        UserApiConfigs::updateUserSwitch(QStringLiteral("assetrecord"), 0);
        CoreHooks::userId = previous;
    });
}

std::unique_ptr<QWidget> buildList(const ScreenshotContext&)
{
    return hostPage(BasePage::create<AssetListPage>());
}

void fillListWithSheet(QWidget* window, const ScreenshotContext&)
{
    signInWhileShown(window);
    Asset card = account(401, Asset::kTypeCredit, QStringLiteral("招商银行信用卡 Merchants"), -2350.5);
    CreditInfo credit;
    credit.limit = 20000;
    card.creditInfo = credit;
    // Replacing by fixed ids lets the case be rendered repeatedly without piling up accounts.
    for (const Asset& a : {card, account(402, Asset::kTypeCash, QStringLiteral("现金 Cash"), 1288),
                           account(403, Asset::kTypeInvest, QStringLiteral("Index fund"), 15000),
                           account(404, Asset::kTypeDebtLoan, QStringLiteral("Borrowed"), -2000)})
        QVERIFY(AssetDao().insertOrReplace(a).ok());
    auto* page = window->findChild<AssetListPage*>();
    QVERIFY(page);
    // The page was built before these accounts were stored, so it has to read them again.
    page->state()->refreshLocal();
    // The list builds its widgets some time after the reload, so both checks poll instead of
    // looking once.
    QTRY_VERIFY(page->list()->builtCount() > 4);
    QTRY_VERIFY(page->findChild<AssetBalanceSheetWidget*>());
}

// Needs the filled list first, since the question is asked by the balance sheet shown in it.
void openHideModuleConfirmation(QWidget* window, const ScreenshotContext& context)
{
    fillListWithSheet(window, context);
    auto* card = window->findChild<AssetBalanceSheetWidget*>();
    QVERIFY(card && card->isShown());
    QVERIFY(card->confirmHide());
}

void openDateSheet(QWidget* window, const ScreenshotContext&)
{
    QVERIFY(openSheet(hostTop(window), [](QWidget*) {
        return new ChooseDateSheet([](int) {}, QStringLiteral("账单日 Statement day"), 15, 31);
    }));
}

void openMonthStartSheet(QWidget* window, const ScreenshotContext&)
{
    // Passes 28, a day every month has, where the statement day passes 31, and -1 in place of a
    // day.
    QVERIFY(openSheet(hostTop(window), [](QWidget*) {
        return new ChooseDateSheet([](int) {}, QStringLiteral("Month start"), -1, 28);
    }));
}

// The display mode is kept per user and none is saved here for this one, so the chooser asks for
// it. The account is handed over directly and needs no database row.
void openModeQuestion(QWidget* window, const ScreenshotContext&)
{
    signInWhileShown(window);
    QVERIFY(openSheet(hostTop(window), [](QWidget*) {
        ChooseAssetSheetWidget::Options options;
        options.givenAssets = QList<Asset>{account(501, Asset::kTypeCash, QStringLiteral("现金 Cash"), 20)};
        return BasePage::create<ChooseAssetSheetWidget>(ChooseAssetSheetWidget::OnSelected(), options);
    }));
}

// Stacks an empty and a filled field so that one picture shows both states; the stretch keeps them
// at the top.
std::unique_ptr<QWidget> buildSearchField(const ScreenshotContext&)
{
    auto* page = new QWidget;
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(16, 16, 16, 16);
    auto* empty = new SearchBankInputWidget({});
    auto* typed = new SearchBankInputWidget({});
    typed->lineEdit()->setText(QStringLiteral("工商 ICBC"));
    column->addWidget(empty);
    column->addWidget(typed);
    column->addStretch(1);
    return hostPage(page);
}

} // namespace

ZV_SCREENSHOT_CASE({QStringLiteral("asset_list_with_balance_sheet"), buildList, fillListWithSheet});
ZV_SCREENSHOT_CASE({QStringLiteral("asset_balance_sheet_hide_confirm"), buildList,
                    openHideModuleConfirmation});
ZV_SCREENSHOT_CASE({QStringLiteral("choose_date_sheet"), hostBackdrop, openDateSheet});
ZV_SCREENSHOT_CASE({QStringLiteral("choose_date_sheet_month_start"), hostBackdrop, openMonthStartSheet});
ZV_SCREENSHOT_CASE({QStringLiteral("choose_asset_mode_question"), hostBackdrop, openModeQuestion});
ZV_SCREENSHOT_CASE({QStringLiteral("search_bank_input"), buildSearchField, {}});
