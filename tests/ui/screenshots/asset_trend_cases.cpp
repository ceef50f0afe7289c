/*
 * Registers the screenshot cases for the asset trend page, the balance sheet detail page, the
 * record guide, the record init page and the debt ratio sheet. Build functions store or assemble
 * sample data and host a page; the fill functions find that page in the window, or open the sheet,
 * and wait until the picture can be taken. Two pieces of shared state are changed on the way, the
 * user hook and the request hook of the init page, and both are put back when the window is
 * destroyed. Sample dates are counted from Clock, so they move along with the time it reports.
 */
#include "core/clock.h"
#include "core/core_hooks.h"
#include "core/kv.h"
#include "db/asset_dao.h"
#include "model/balance_sheet.h"
#include "model/filter/date_filter.h"
#include "screenshots/screenshot_host.h"
#include "screenshots/screenshot_registry.h"
#include "ui/assetrecord/assettrend/asset_trend_page.h"
#include "ui/assetrecord/assettrend/asset_trend_state.h"
#include "ui/assetrecord/balancesheet/debtratio/debt_ratio_sheet.h"
#include "ui/assetrecord/balancesheet/detail/balance_sheet_detail_page.h"
#include "ui/assetrecord/balancesheet/start/asset_record_init_page.h"
#include "ui/assetrecord/balancesheet/start/asset_record_setting_page.h"
#include "ui/assetrecord/balancesheet/start/guide_pager.h"
#include "ui/kit/base_page.h"

#include <QCoroTimer>
#include <QDateTime>
#include <QTest>

#include <chrono>

using namespace zv;
using namespace zv::test;

namespace {

const QString kTrendUser = QStringLiteral("shot-trend-user");
/// The page with the hint has accounts of its own, so the other page never shows it.
const QString kTrendHintUser = QStringLiteral("shot-trend-hint-user");

// Makes `user` the current user until the window is destroyed. The name is captured by value
// because the hook is called long after this function has returned, when the reference would no
// longer be valid.
void signInTrendUser(QWidget* window, const QString& user)
{
    const auto previous = CoreHooks::userId;
    CoreHooks::userId = [user] { return user; };
    QObject::connect(window, &QObject::destroyed, [previous] { CoreHooks::userId = previous; });
}

// Builds an account for kTrendUser without storing it. Its creation date is 10 February at 9:00,
// the given number of years before the clock's year: with a clock in 2024, yearsAgo 2 gives 10
// February 2022. The start amount goes into both money and the extra data, so the two agree.
Asset account(qint64 id, const QString& name, int type, int stype, double initmoney, int yearsAgo)
{
    const QDate today = Clock::instance().now().date();
    Asset a(kTrendUser);
    a.assetId = id;
    a.name = name;
    a.icon = QStringLiteral("icon");
    a.type = type;
    a.stype = stype;
    a.incount = 1;
    a.money = initmoney;
    a.createtime = QDateTime(QDate(today.year() - yearsAgo, 2, 10), QTime(9, 0)).toSecsSinceEpoch();
    AssetExtra extra;
    extra.initmoney = initmoney;
    a.extra = extra;
    return a;
}

/// Savings, a loan given and a mortgage; with `withOpenEnd` a finished debt
/// without an end date as well.
void storeTrendAccounts(bool withOpenEnd)
{
    // The two sets have separate id ranges, 9101 to 9103 and 9111 to 9114, so saving one cannot
    // replace accounts of the other.
    const qint64 base = withOpenEnd ? 9110 : 9100;
    QList<Asset> assets{
        account(base + 1, QStringLiteral("Savings 储蓄卡"), Asset::kTypeCash, 12, 1288456.78, 2),
        account(base + 2, QStringLiteral("Lent to Alex"), Asset::kTypeDebtLoan, Asset::kSTypeLoan, 50000, 1),
        account(base + 3, QStringLiteral("Mortgage 房贷"), Asset::kTypeDebtLoan, Asset::kSTypeDebt, 420000,
                2),
    };
    if (withOpenEnd) {
        Asset open = account(base + 4, QStringLiteral("Old car loan"), Asset::kTypeDebtLoan,
                             Asset::kSTypeDebt, 3000, 1);
        open.status = Asset::kStatusFinished;
        assets << open;
    }
    // account() makes kTrendUser the owner of everything it builds, so the owner has to be set
    // again here for the set with the open end.
    for (Asset& a : assets)
        a.userid = withOpenEnd ? kTrendHintUser : kTrendUser;
    [[maybe_unused]] const auto saved = AssetDao().saveAll(assets);
}

std::unique_ptr<QWidget> buildTrend(bool withOpenEnd)
{
    storeTrendAccounts(withOpenEnd);
    // The adjusted months count as fresh: no download is tried.
    auto host = hostPage(BasePage::create<AssetTrendPage>(std::nullopt));
    // Needs the hosted window, since the restore of the user hook hangs on its destroyed signal.
    signInTrendUser(host.get(), withOpenEnd ? kTrendHintUser : kTrendUser);
    KV::saveUserInt(AssetTrendState::kRefreshStampKey, Clock::instance().nowMs());
    return host;
}

// Waits for the load by polling the state while events keep running. When the load does not end
// within Qt's time limit, the macro records a failure and returns, and the last wait is skipped.
// That wait gives the page 200 ms more to handle events after loading.
void settleTrend(QWidget* window, const ScreenshotContext&)
{
    auto* page = window->findChild<AssetTrendPage*>();
    QVERIFY(page);
    QTRY_VERIFY(!page->state()->isLoading());
    QTest::qWait(200);
}

std::unique_ptr<QWidget> buildGuide(const ScreenshotContext&)
{
    return hostPage(BasePage::create<AssetRecordSettingPage>(std::function<void()>()));
}

// Turns the hosted guide to one of its pages. The three guide cases share buildGuide and differ
// only in the index passed here, from 0 to 2.
void guidePage(QWidget* window, int index)
{
    auto* page = window->findChild<AssetRecordSettingPage*>();
    QVERIFY(page);
    page->pager()->animateTo(index, 0);
    QTest::qWait(150);
}

// Keeps the init request open for the busy picture. It suspends for four seconds without blocking
// the event loop, while the busy case waits only 150 ms, so the picture is taken long before the
// failure is returned. A longer wait in that case must stay below the four seconds.
QCoro::Task<APIResult> heldBack(const QString&)
{
    co_await QCoro::sleepFor(std::chrono::seconds(4));
    co_return APIResult::localFailure();
}

// Answers at once with an error code and never suspends, so the failed case does not have to sit
// out a delay.
QCoro::Task<APIResult> refused(const QString&)
{
    co_return APIResult{1001, std::nullopt, QVariant()};
}

std::unique_ptr<QWidget> buildInit(bool fails)
{
    AssetRecordInitPage::initRequest = fails ? refused : heldBack;
    auto host = hostPage(BasePage::create<AssetRecordInitPage>(std::function<void()>()));
    QObject::connect(host.get(), &QObject::destroyed, [] { AssetRecordInitPage::initRequest = nullptr; });
    return host;
}

// Wraps an amount of one account at one time in a snapshot. The snapshot gets its own copy of the
// account, so later changes to `a` do not reach it. `inBase` is the amount converted to the base
// currency and stays empty for accounts that need no conversion.
std::shared_ptr<AssetSnapshot> snapOf(const Asset& a, qint64 time, double value,
                                      std::optional<double> inBase = {})
{
    auto s = std::make_shared<AssetSnapshot>(a.assetId, AssetSnapshot::newDataId(a, time), true, time,
                                             kTrendUser, value);
    s->asset = std::make_shared<const Asset>(a);
    s->valueInBase = inBase;
    return s;
}

std::unique_ptr<QWidget> buildDetail(const ScreenshotContext&)
{
    // Only the year and month of this date are used. addMonths handles the ends: a day in January
    // gives December of the year before, and 31 March gives the last day of February.
    const QDate last = Clock::instance().now().date().addMonths(-1);
    BalanceSheet sheet(AssetSnapshot::getDataTimeInSec(DateFilter::create(last.year(), last.month())));
    // These accounts are not written to the database; the sheet carries them inside its snapshots.
    // Their own amounts are 0 because the figures come from the snapshots added below. Each
    // account stands for another kind of row: plain, foreign currency, hidden, finished loan, debt
    // and credit card.
    Asset cash = account(9201, QStringLiteral("Savings 储蓄卡"), Asset::kTypeCash, 12, 0, 1);
    Asset usd =
        account(9202, QStringLiteral("US broker account with a long name"), Asset::kTypeCash, 12, 0, 1);
    usd.currency = QStringLiteral("USD");
    Asset hidden = account(9203, QStringLiteral("Old wallet"), Asset::kTypeCash, 12, 0, 1);
    hidden.status = Asset::kStatusHidden;
    Asset lent = account(9204, QStringLiteral("Lent to Alex"), Asset::kTypeDebtLoan, Asset::kSTypeLoan, 0, 1);
    lent.status = Asset::kStatusFinished;
    Asset mortgage =
        account(9205, QStringLiteral("Mortgage 房贷"), Asset::kTypeDebtLoan, Asset::kSTypeDebt, 0, 1);
    Asset card = account(9206, QStringLiteral("Credit card 信用卡"), Asset::kTypeCredit, 21, 0, 1);
    sheet.addOrUpdate(snapOf(cash, sheet.timeInSec, 1288456.78));
    // The one entry with two amounts: 23450.5 in USD and 168843.6 in the base currency.
    sheet.addOrUpdate(snapOf(usd, sheet.timeInSec, 23450.5, 168843.6));
    sheet.addOrUpdate(snapOf(hidden, sheet.timeInSec, 320));
    sheet.addOrUpdate(snapOf(lent, sheet.timeInSec, 50000));
    // What the user owes goes in as a negative value, here and for the credit card.
    sheet.addOrUpdate(snapOf(mortgage, sheet.timeInSec, -420000));
    sheet.addOrUpdate(snapOf(card, sheet.timeInSec, -8650.3));
    // Runs after the last addOrUpdate, so the grouping covers all six entries.
    sheet.reGroup();
    return hostPage(BasePage::create<BalanceSheetDetailPage>(
        DateFilter::newMonthFilter(last.year(), last.month()), sheet));
}

void openDebtSheet(QWidget* window, const ScreenshotContext&)
{
    // The sheet is opened here and not in a build function, because it needs the hosted backdrop
    // window to lie over.
    DebtRatioSheet::show(hostTop(window));
    QTest::qWait(300);
}

} // namespace

ZV_SCREENSHOT_CASE({QStringLiteral("asset_record_guide_0"), buildGuide,
                    [](QWidget* w, const ScreenshotContext&) { guidePage(w, 0); }});
ZV_SCREENSHOT_CASE({QStringLiteral("asset_record_guide_1"), buildGuide,
                    [](QWidget* w, const ScreenshotContext&) { guidePage(w, 1); }});
ZV_SCREENSHOT_CASE({QStringLiteral("asset_record_guide_2"), buildGuide,
                    [](QWidget* w, const ScreenshotContext&) { guidePage(w, 2); }});
ZV_SCREENSHOT_CASE({QStringLiteral("asset_record_init_busy"),
                    [](const ScreenshotContext&) { return buildInit(false); },
                    [](QWidget*, const ScreenshotContext&) { QTest::qWait(150); }});
ZV_SCREENSHOT_CASE({QStringLiteral("asset_record_init_failed"),
                    [](const ScreenshotContext&) { return buildInit(true); },
                    [](QWidget* w, const ScreenshotContext&) {
                        auto* page = w->findChild<AssetRecordInitPage*>();
                        QVERIFY(page);
                        // Polls until the refused request has reached the page; a picture taken
                        // earlier could still show the page at work.
                        QTRY_VERIFY(page->hasFailed());
                        QTest::qWait(100);
                    }});
ZV_SCREENSHOT_CASE({QStringLiteral("asset_trend_page"),
                    [](const ScreenshotContext&) { return buildTrend(false); }, settleTrend});
ZV_SCREENSHOT_CASE({QStringLiteral("asset_trend_page_hint"),
                    [](const ScreenshotContext&) { return buildTrend(true); }, settleTrend});
ZV_SCREENSHOT_CASE({QStringLiteral("balance_sheet_detail_page"), buildDetail,
                    [](QWidget*, const ScreenshotContext&) { QTest::qWait(150); }});
ZV_SCREENSHOT_CASE({QStringLiteral("debt_ratio_sheet"), hostBackdrop, openDebtSheet});
