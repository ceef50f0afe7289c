/*
 * Shoots the page that charts one account's balance over time, in four states, and the trend chart
 * card on its own. The page cases share one build step, which stores an account's bills and one
 * snapshot and signs the user in; their fill steps build on each other, from waiting for the load
 * to moving the range or starting an adjustment. The card case needs no user or database, because
 * its sheets are made in memory and handed over directly.
 */
#include "core/clock.h"
#include "core/core_hooks.h"
#include "db/asset_snapshot_dao.h"
#include "db/bill_dao.h"
#include "model/filter/date_filter.h"
#include "screenshots/screenshot_host.h"
#include "screenshots/screenshot_registry.h"
#include "ui/assetrecord/assetline/list/asset_line_page.h"
#include "ui/assetrecord/assetline/list/asset_line_state.h"
#include "ui/assetrecord/assettrend/asset_trend_chart_line_widget.h"
#include "ui/assetrecord/assettrend/asset_trend_chart_state.h"
#include "ui/assetrecord/assettrend/asset_trend_chart_wrapper.h"
#include "ui/kit/base_page.h"
#include "ui/kit/chart/touch_chart_widget.h"
#include "model/balance_sheet.h"
#include "ui/kit/picker/range_year_switch_widget.h"

#include <QDateTime>
#include <QTest>
#include <QVBoxLayout>

using namespace zv;
using namespace zv::test;

namespace {

const QString kLineShotUser = QStringLiteral("shot-line-user");
constexpr qint64 kLineAssetId = 881;

void signInLineUser(QWidget* window)
{
    const auto previous = CoreHooks::userId;
    CoreHooks::userId = [] { return kLineShotUser; };
    QObject::connect(window, &QObject::destroyed, [previous] { CoreHooks::userId = previous; });
}

/// A savings account opened two years ago with monthly pay and spending,
/// one adjusted month stored.
Asset lineAccount()
{
    // Dates follow the app's clock. With today at 15 May 2026 the account opens on 10 March 2024
    // and the loop covers March 2024 to April 2026: 26 months, 52 bills, ids 88101 to 88152. The
    // current month gets none.
    const QDate today = Clock::instance().now().date();
    const QDate opened = QDate(today.year() - 2, 3, 10);
    Asset a(kLineShotUser);
    a.assetId = kLineAssetId;
    a.type = Asset::kTypeCash;
    a.stype = 12;
    a.name = QStringLiteral("Savings 储蓄卡");
    a.money = 1288456.78;
    a.createtime = QDateTime(opened, QTime(9, 0)).toSecsSinceEpoch();
    AssetExtra extra;
    extra.initmoney = 1000000;
    a.extra = extra;
    QList<Bill> bills;
    qint64 id = 88100;
    for (QDate m = QDate(opened.year(), opened.month(), 1); m < QDate(today.year(), today.month(), 1);
         m = m.addMonths(1)) {
        Bill pay;
        pay.id = ++id;
        pay.type = Bill::kIncome;
        // The remainders make the amounts vary by month: March pays 18000 + 3 * 1234.5 = 21703.5
        // and spends 9000, April pays 22938 and spends 13321.25.
        pay.money = 18000 + (m.month() % 5) * 1234.5;
        // Nine days after the 1st is the 10th. In the first month that is 10:00 on the opening
        // day, an hour after the account was created, so no bill is older than the account.
        pay.time = QDateTime(m.addDays(9), QTime(10, 0)).toSecsSinceEpoch();
        pay.userid = kLineShotUser;
        pay.assetid = kLineAssetId;
        pay.status = Bill::kStatusSynced;
        Bill spend = pay;
        spend.id = ++id;
        spend.type = Bill::kSpend;
        spend.money = 9000 + (m.month() % 3) * 4321.25;
        spend.time = QDateTime(m.addDays(19), QTime(20, 0)).toSecsSinceEpoch();
        bills << pay << spend;
    }
    // QVERIFY returns without a value when it fails, so it can't be used in a function that
    // returns an Asset; the save results go into named variables instead.
    [[maybe_unused]] const auto saved = BillDao().saveAll(bills);
    const QDate stored = QDate(today.year() - 1, 6, 1);
    // The same time goes into the data id and the snapshot, so both refer to the same month.
    const qint64 time = AssetSnapshot::getDataTimeInSec(DateFilter::create(stored.year(), stored.month()));
    [[maybe_unused]] const auto kept = AssetSnapshotDao().saveAll(
        {AssetSnapshot(kLineAssetId, AssetSnapshot::newDataId(a, time), false, time, kLineShotUser, 1100000)});
    return a;
}

AssetLinePage* linePage(QWidget* window)
{
    return window->findChild<AssetLinePage*>();
}

std::unique_ptr<QWidget> buildLinePage(const ScreenshotContext&)
{
    auto host = hostPage(BasePage::create<AssetLinePage>(lineAccount()));
    // Signing in here lets the four cases that share this page leave it out of their fill steps.
    // It comes after hostPage because the restore is tied to the window.
    signInLineUser(host.get());
    return host;
}

void settle(QWidget* window, const ScreenshotContext&)
{
    AssetLinePage* page = linePage(window);
    QVERIFY(page);
    QTRY_VERIFY(page->state()->isLoaded());
    QTest::qWait(200);
}

void adjustSome(QWidget* window, const ScreenshotContext& context)
{
    settle(window, context);
    AssetLineState* state = linePage(window)->state();
    state->startAdjust();
    const qsizetype n = state->history().size();
    // More than four entries keep both indexes in range: with 12, entries 8 and 1 are changed.
    // With exactly 5, both calls hit entry 1.
    if (n > 4) {
        state->adjustValue(int(n) - 4, 1234567.5);
        state->adjustValue(1, -2500.75);
    }
    QTest::qWait(200);
}

void emptyRange(QWidget* window, const ScreenshotContext& context)
{
    settle(window, context);
    AssetLinePage* page = linePage(window);
    page->rangeSwitch()->goLeft(); // five years before the account was opened
    QTRY_VERIFY(page->state()->isLoaded());
    QTest::qWait(200);
}

void emptyAdjust(QWidget* window, const ScreenshotContext& context)
{
    emptyRange(window, context);
    linePage(window)->state()->startAdjust();
    QTest::qWait(100);
}

/// The trend chart card over a year of sheets, in net assets.
std::unique_ptr<QWidget> buildTrendCard(const ScreenshotContext&)
{
    auto window = std::make_unique<QWidget>();
    auto* state = new AssetTrendChartState(window.get());
    state->setMode(AssetTrendChartState::kNetAssets);
    auto* column = new QVBoxLayout(window.get());
    auto* card = new AssetTrendChartWrapper(state, window.get());
    Asset cash(kLineShotUser);
    cash.assetId = 1;
    cash.incount = 1;
    Asset debt = cash;
    debt.assetId = 2;
    debt.type = Asset::kTypeDebtLoan;
    debt.stype = Asset::kSTypeDebt;
    QList<BalanceSheet> sheets;
    // Runs from December back to January. December holds 850000 + 281478 = 1131478 against -192000
    // of debt, January 873456.5 against -291000, so net assets climb through the year.
    for (int m = 12; m >= 1; --m) {
        BalanceSheet sheet(AssetSnapshot::getDataTimeInSec(DateFilter::create(2025, m)));
        auto a = std::make_shared<AssetSnapshot>(1, QString(), true, sheet.timeInSec, kLineShotUser, 850000 + m * 23456.5);
        a->asset = std::make_shared<const Asset>(cash);
        auto d = std::make_shared<AssetSnapshot>(2, QString(), true, sheet.timeInSec, kLineShotUser, -300000 + m * 9000);
        d->asset = std::make_shared<const Asset>(debt);
        sheet.addOrUpdate(a);
        sheet.addOrUpdate(d);
        // Has to follow both additions and come before the sheet is copied into the list.
        sheet.reGroup();
        sheets << sheet;
    }
    card->setSheets(sheets);
    column->addWidget(card);
    column->addStretch();
    return window;
}

void touchTrend(QWidget* window, const ScreenshotContext&)
{
    if (auto* card = window->findChild<AssetTrendChartWrapper*>(); card && card->chart())
        card->chart()->findChild<TouchChartWidget*>()->touch(5);
    QTest::qWait(200);
}

} // namespace

ZV_SCREENSHOT_CASE({QStringLiteral("asset_trend_chart_card"), buildTrendCard, touchTrend});
ZV_SCREENSHOT_CASE({QStringLiteral("asset_line_page"), buildLinePage, settle});
ZV_SCREENSHOT_CASE({QStringLiteral("asset_line_adjust"), buildLinePage, adjustSome});
ZV_SCREENSHOT_CASE({QStringLiteral("asset_line_empty"), buildLinePage, emptyRange});
ZV_SCREENSHOT_CASE({QStringLiteral("asset_line_empty_adjust"), buildLinePage, emptyAdjust});
