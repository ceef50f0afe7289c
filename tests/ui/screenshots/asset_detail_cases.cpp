/*
 * Sets up four shots: a cash account and a credit card with their bills, an empty hidden list, and
 * the grace period list with its switch off. A build function makes the window and a fill function
 * then brings it to the state to capture. The detail cases sign in, store the account and its
 * bills, then refresh the page. The user hook and the switches outlive a window, so handlers on
 * its destroyed signal set them again for later cases.
 */
#include "core/core_hooks.h"
#include "core/user_api_configs.h"
#include "db/asset_dao.h"
#include "db/bill_dao.h"
#include "model/installment.h"
#include "screenshots/screenshot_host.h"
#include "screenshots/screenshot_registry.h"
#include "ui/asset/credit/graceperiod/grace_period_list_page.h"
#include "ui/asset/detail/abs_asset_detail_state.h"
#include "ui/asset/detail/asset_detail_list_view.h"
#include "ui/asset/detail/common_asset_detail_page.h"
#include "ui/asset/detail/credit_asset_detail_page.h"
#include "ui/asset/list/hide_asset_list_page.h"
#include "ui/asset/list/hide_asset_list_state.h"
#include "ui/bill/bill_list_model.h"
#include "ui/kit/base_page.h"
#include "ui/kit/show_sheet.h"

#include <QDateTime>
#include <QTest>

using namespace zv;
using namespace zv::test;

namespace {

const QString kDetailShotUser = QStringLiteral("shot-detail-user");

// Replaces the shared user hook and puts the earlier one back when the window is destroyed. The
// old hook is captured by value because the handler runs after this function has returned.
void signInDetailUser(QWidget* window)
{
    const auto previous = CoreHooks::userId;
    CoreHooks::userId = [] { return kDetailShotUser; };
    QObject::connect(window, &QObject::destroyed, [previous] { CoreHooks::userId = previous; });
}

Asset shotAccount(qint64 id, int type, const QString& name, double money)
{
    Asset a(kDetailShotUser);
    a.assetId = id;
    a.type = type;
    a.stype = type == Asset::kTypeCredit ? 21 : 12;
    a.name = name;
    a.icon = QString();
    a.money = money;
    a.createtime = 1715000000 + id;
    return a;
}

Asset shotCard()
{
    Asset card =
        shotAccount(701, Asset::kTypeCredit, QStringLiteral("招商银行信用卡 Merchants Bank"), -2350.5);
    CreditInfo credit;
    credit.limit = 20000;
    credit.statedate = 5;
    credit.paydate2 = QStringLiteral("20d");
    card.creditInfo = credit;
    Installment plan;
    plan.money = 480;
    plan.fee = 20;
    card.installmentList = QList<Installment>{plan};
    return card;
}

// The year is fixed, so the bills keep their dates whenever the cases run. The time is local:
// at(5, 20, 9) reads 09:15 on 20 May 2026 in any time zone.
qint64 at(int month, int day, int hour)
{
    return QDateTime(QDate(2026, month, day), QTime(hour, 15)).toSecsSinceEpoch();
}

void storeShotBills(qint64 assetId)
{
    const QStringList remarks{QStringLiteral("午餐 Lunch with the team"), QStringLiteral("Groceries"),
                              QStringLiteral("地铁 Metro"), QStringLiteral("Coffee"), QString()};
    QList<Bill> bills;
    // Four months of six bills take 24 ids, 701001 to 701024 for account 701, so the bills of
    // accounts 701 and 702 don't collide.
    qint64 id = assetId * 1000;
    for (int month = 5; month >= 2; --month) {
        for (int i = 0; i < 6; ++i) {
            Bill b;
            b.id = ++id;
            b.userid = kDetailShotUser;
            b.bookId = 1;
            b.type = i == 2 ? Bill::kIncome : Bill::kSpend;
            // In May the first bill is 12.5 + 5 = 17.5 on the 20th at 09:15, and the sixth is 75 +
            // 5 = 80 on the 5th at 14:15. With five remarks for six bills, the sixth wraps round
            // to the first remark.
            b.money = 12.5 * (i + 1) + month;
            b.time = at(month, 20 - i * 3, 9 + i);
            b.assetid = assetId;
            b.remark = remarks.at(i % remarks.size());
            b.status = Bill::kStatusSynced;
            bills << b;
        }
    }
    QVERIFY(BillDao().saveAll(bills).ok());
}

/// Call with the user signed in.
template <typename Page> void fillDetail(QWidget* window, const Asset& asset)
{
    QVERIFY(AssetDao().insertOrReplace(asset).ok());
    storeShotBills(asset.assetId);
    auto* page = window->findChild<Page*>();
    QVERIFY(page);
    // The page was built before these rows were stored, so the refresh has to follow both saves.
    // The waits below run the event loop and ask for a minimum, not for all 24 bills.
    page->state().doRefresh();
    QTRY_VERIFY(page->list()->groupWidgetCount() >= 1);
    QTRY_VERIFY(page->list()->billModel().builtCount() >= 3);
}

std::unique_ptr<QWidget> buildCommonDetail(const ScreenshotContext&)
{
    // Id 702 has to match the account that fillCommonDetail stores, since the bills are saved
    // under that id.
    return hostPage(BasePage::create<CommonAssetDetailPage>(
        shotAccount(702, Asset::kTypeCash, QStringLiteral("工商银行 ICBC Salary"), 5230.8)));
}

void fillCommonDetail(QWidget* window, const ScreenshotContext&)
{
    signInDetailUser(window);
    fillDetail<CommonAssetDetailPage>(
        window, shotAccount(702, Asset::kTypeCash, QStringLiteral("工商银行 ICBC Salary"), 5230.8));
}

std::unique_ptr<QWidget> buildCreditDetail(const ScreenshotContext&)
{
    return hostPage(BasePage::create<CreditAssetDetailPage>(shotCard()));
}

void fillCreditDetail(QWidget* window, const ScreenshotContext&)
{
    signInDetailUser(window);
    UserApiConfigs::updateUserSwitch(QStringLiteral("assetrecord"), 1);
    QObject::connect(window, &QObject::destroyed,
                     [] { UserApiConfigs::updateUserSwitch(QStringLiteral("assetrecord"), 0); });
    fillDetail<CreditAssetDetailPage>(window, shotCard());
}

std::unique_ptr<QWidget> buildHiddenEmpty(const ScreenshotContext&)
{
    return hostPage(BasePage::create<HideAssetListPage>());
}

void fillHiddenEmpty(QWidget* window, const ScreenshotContext&)
{
    auto* page = window->findChild<HideAssetListPage*>();
    QVERIFY(page);
    QTRY_VERIFY(!page->state()->isRefreshing());
    QTRY_VERIFY(page->emptyHint()->isVisible());
}

void openGraceListSwitchedOff(QWidget* window, const ScreenshotContext&)
{
    // Turned off before the page is created, so that its first load already finds the switch off.
    UserApiConfigs::updateUserSwitch(QStringLiteral("graceperiod"), 0);
    QObject::connect(window, &QObject::destroyed,
                     [] { UserApiConfigs::updateUserSwitch(QStringLiteral("graceperiod"), 1); });
    QVERIFY(openSheet(hostTop(window), [](QWidget*) { return BasePage::create<GracePeriodListPage>(); }));
    auto* page = window->findChild<GracePeriodListPage*>();
    QVERIFY(page);
    // An optional that holds an empty list still has a value, so this waits for the load to end
    // and not for cards to turn up.
    QTRY_VERIFY(page->rows().has_value());
}

} // namespace

ZV_SCREENSHOT_CASE({QStringLiteral("asset_detail_common"), buildCommonDetail, fillCommonDetail});
ZV_SCREENSHOT_CASE({QStringLiteral("asset_detail_credit"), buildCreditDetail, fillCreditDetail});
ZV_SCREENSHOT_CASE({QStringLiteral("asset_hidden_list_empty"), buildHiddenEmpty, fillHiddenEmpty});
ZV_SCREENSHOT_CASE({QStringLiteral("grace_period_list_switched_off"), hostBackdrop,
                    openGraceListSwitchedOff});
