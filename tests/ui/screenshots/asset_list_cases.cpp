/*
 * Shoots the asset list with accounts and signed out, the hidden list with two accounts, the info
 * sheet of one account, and the headers above groups of bills. The two filled lists are built
 * empty first; their fill steps then sign in, store accounts, make the page load and wait until
 * enough rows are built. The info sheet and the headers take their data as arguments, so they work
 * without a user or stored rows.
 */
#include "core/core_hooks.h"
#include "core/shared_functions.h"
#include "db/asset_dao.h"
#include "model/billlist/bill_group_credit.h"
#include "net/catcher/start_task.h"
#include "screenshots/screenshot_host.h"
#include "screenshots/screenshot_registry.h"
#include "ui/asset/bill_group_in_out_widget.h"
#include "ui/asset/list/asset_info_sheet.h"
#include "ui/asset/list/asset_list_page.h"
#include "ui/asset/list/asset_list_state.h"
#include "ui/asset/list/hide_asset_list_page.h"
#include "ui/asset/list/hide_asset_list_state.h"
#include "ui/kit/base_page.h"
#include "ui/kit/sheet/lazy_widget_list.h"
#include "ui/kit/show_sheet.h"

#include <QDateTime>
#include <QTest>
#include <QVBoxLayout>

using namespace zv;
using namespace zv::test;

namespace {

const QString kUser = QStringLiteral("shot-user");

Asset account(qint64 id, int type, const QString& name, double money, int status = Asset::kStatusNormal)
{
    Asset a(kUser);
    a.assetId = id;
    a.type = type;
    a.stype = type == Asset::kTypeCredit ? 21 : type == Asset::kTypeDebtLoan ? 51 : 12;
    a.name = name;
    a.icon = QString();
    a.money = money;
    a.status = status;
    a.createtime = 1715000000 + id;
    return a;
}

/// Signs the screenshot's user in until the window goes, so that later
/// cases start signed out again.
void signInWhileShown(QWidget* window)
{
    const auto previous = CoreHooks::userId;
    CoreHooks::userId = [] { return kUser; };
    QObject::connect(window, &QObject::destroyed, [previous] { CoreHooks::userId = previous; });
}

void storeAccounts(const QList<Asset>& assets)
{
    for (const Asset& a : assets)
        QVERIFY(AssetDao().insertOrReplace(a).ok());
}

// Shared by the filled and the signed-out case, so signing in has to stay in fillList.
std::unique_ptr<QWidget> buildList(const ScreenshotContext&)
{
    return hostPage(BasePage::create<AssetListPage>());
}

void fillList(QWidget* window, const ScreenshotContext&)
{
    signInWhileShown(window);
    Asset card = account(101, Asset::kTypeCredit, QStringLiteral("招商银行信用卡 Merchants"), -2350.5);
    CreditInfo credit;
    credit.limit = 20000;
    card.creditInfo = credit;
    Asset debt = account(106, Asset::kTypeDebtLoan, QStringLiteral("Borrowed"), -2000);
    storeAccounts({card, account(102, Asset::kTypeCash, QStringLiteral("现金 Cash"), 1288),
                   account(103, Asset::kTypeCash, QStringLiteral("Wallet"), 36.4),
                   account(104, Asset::kTypeRecharge, QStringLiteral("Transit card"), 80),
                   account(105, Asset::kTypeInvest, QStringLiteral("Index fund"), 15000), debt});
    auto* page = window->findChild<AssetListPage*>();
    QVERIFY(page);
    // The page was built before the accounts were stored, so it is told to read them now. Six
    // accounts of five types are stored, and the wait is for at least five built rows.
    page->state()->refreshLocal();
    QTRY_VERIFY(page->list()->builtCount() > 4);
}

std::unique_ptr<QWidget> buildHidden(const ScreenshotContext&)
{
    return hostPage(BasePage::create<HideAssetListPage>());
}

void fillHidden(QWidget* window, const ScreenshotContext&)
{
    signInWhileShown(window);
    storeAccounts({account(201, Asset::kTypeCash, QStringLiteral("旧钱包 Old wallet"), 12, Asset::kStatusHidden),
                   account(202, Asset::kTypeInvest, QStringLiteral("Closed fund"), 0, Asset::kStatusHidden)});
    // Fresh, so the page reads the local table only.
    recordExpire(HideAssetListState::refreshTimeKey());
    auto* page = window->findChild<HideAssetListPage*>();
    QVERIFY(page);
    // Has to come after recordExpire, or the load would not yet count as fresh. Two accounts are
    // stored but four built rows are awaited, so the count takes in more than the accounts
    // themselves.
    startTask(page->state()->autoRefresh());
    QTRY_VERIFY(page->list()->builtCount() >= 4);
}

void showInfoSheet(QWidget* window, const ScreenshotContext&)
{
    Asset a = account(301, Asset::kTypeCash, QStringLiteral("工商银行 ICBC"), 5200);
    AssetExtra extra;
    extra.bank = QStringLiteral("工商银行 ICBC");
    extra.initmoney = 3000;
    a.extra = extra;
    a.remark = QStringLiteral("Salary account, card ending 0421");
    // The lambda holds its own copy of the asset, so it doesn't depend on this function's local
    // variable. The callback does nothing because the shot triggers no action in the sheet.
    QVERIFY(openSheet(hostTop(window), [a](QWidget*) { return new AssetInfoSheet(a, [] {}); }));
}

std::unique_ptr<QWidget> buildGroupHeaders(const ScreenshotContext&)
{
    auto* page = new QWidget;
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(12, 0, 12, 12);
    column->setSpacing(12);
    const qint64 time = QDateTime(QDate(2026, 5, 20), QTime(12, 0)).toSecsSinceEpoch();
    auto credit = std::make_shared<BillGroupCredit>(time, 15, false);
    // The figures are set by hand, with no bills behind them. This group has spending, a fee and
    // 3000 coming in; the one a month earlier has just a fee of 5, and its header is given true
    // where this one is given false.
    credit->stat.spendOut = 1820.4;
    credit->stat.transferFeeOut = 2;
    credit->stat.creditHuanKuanIn = 3000;
    column->addSpacing(12);
    column->addWidget(new BillGroupInOutWidget(credit, false, {}));
    const qint64 before = QDateTime(QDate(2026, 4, 20), QTime(12, 0)).toSecsSinceEpoch();
    auto feeOnly = std::make_shared<BillGroupCredit>(before, 15, false);
    feeOnly->stat.transferFeeOut = 5;
    column->addWidget(new BillGroupInOutWidget(feeOnly, true, {}));
    column->addStretch(1);
    return hostPage(page);
}

} // namespace

ZV_SCREENSHOT_CASE({QStringLiteral("asset_list"), buildList, fillList});
// No fill step, so nobody signs in. The case relies on earlier ones having put the user hook back
// when their windows were destroyed.
ZV_SCREENSHOT_CASE({QStringLiteral("asset_list_signed_out"), buildList, {}});
ZV_SCREENSHOT_CASE({QStringLiteral("asset_hidden_list"), buildHidden, fillHidden});
ZV_SCREENSHOT_CASE({QStringLiteral("asset_info_sheet"), hostBackdrop, showInfoSheet});
ZV_SCREENSHOT_CASE({QStringLiteral("asset_detail_group_header"), buildGroupHeaders, {}});
