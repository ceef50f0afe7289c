/*
 * Checks the balance sheet cards, the month detail page, the debt ratio views and the guide, setup
 * and trend pages. Many tests build a month in memory with plain, snap and sheetOf and read the
 * labels of a widget made from it. Others save accounts through AssetDao and let a page state work
 * the sheets out again. The fixture is given 15 June 2025 as its time, so June 2025 counts as the
 * live month throughout. Opening the trend depends on a user switch and a stored key, which the
 * tests set to reach the guide, the trend or neither.
 */
#include "core/event_bus.h"
#include "core/kv.h"
#include "core/user_api_configs.h"
#include "db/asset_dao.h"
#include "i18n/app_locale.h"
#include "i18n/s.h"
#include "model/asset_snapshot.h"
#include "model/balance_sheet.h"
#include "model/debt_ratio.h"
#include "model/filter/date_filter.h"
#include "support/asset_line_fixture.h"
#include "support/page_host.h"
#include "support/test_main.h"
#include "ui/asset/list/asset_balance_sheet_widget.h"
#include "ui/assetrecord/assettrend/asset_trend_page.h"
#include "ui/assetrecord/assettrend/asset_trend_state.h"
#include "ui/assetrecord/assettrend/asset_trend_tips_widget.h"
#include "ui/kit/display/readable_column.h"
#include "ui/kit/zv_refresh_app_bar_button.h"
#include "ui/assetrecord/balancesheet/debtratio/debt_ratio_label.h"
#include "ui/assetrecord/balancesheet/debtratio/debt_ratio_sheet.h"
#include "ui/assetrecord/balancesheet/detail/balance_sheet_asset_widget.h"
#include "ui/assetrecord/balancesheet/detail/balance_sheet_detail_page.h"
#include "ui/assetrecord/balancesheet/detail/balance_sheet_detail_state.h"
#include "ui/assetrecord/balancesheet/detail/balance_sheet_header_widget.h"
#include "ui/assetrecord/balancesheet/home/balance_sheet_change_label_widget.h"
#include "ui/assetrecord/balancesheet/home/balance_sheet_realtime_label.h"
#include "ui/assetrecord/balancesheet/home/balance_sheet_share_bar.h"
#include "ui/assetrecord/balancesheet/home/balance_sheet_widget_content.h"
#include "ui/assetrecord/balancesheet/home/balance_sheet_widget_style1.h"
#include "ui/assetrecord/balancesheet/start/asset_record_init_page.h"
#include "ui/assetrecord/balancesheet/start/asset_record_guide_page.h"
#include "ui/assetrecord/balancesheet/start/asset_record_setting_page.h"
#include "ui/assetrecord/balancesheet/start/guide_dots_indicator.h"
#include "ui/assetrecord/balancesheet/start/guide_pager.h"
#include "ui/kit/modal_overlay.h"
#include "ui/kit/page_navigator.h"
#include "ui/kit/plain_label.h"
#include "ui/namedpages/named_pages.h"

#include <QCoroTask>
#include <QDate>
#include <QDateTime>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

#include <cmath>
#include <limits>

using namespace zv;
using namespace zv::test;

namespace {

// Used for the fixture and for the assets built here, so that stored values and rows belong to one
// user.
const QString kUser = QStringLiteral("42");

// Leaves money, currency and creation time at their defaults; tests that have months worked out
// from the database set the creation time themselves.
Asset plain(qint64 id, int type = Asset::kTypeCash, int stype = 12)
{
    Asset a(kUser);
    a.assetId = id;
    a.name = QStringLiteral("Asset ") + QString::number(id);
    a.icon = QStringLiteral("icon");
    a.type = type;
    a.stype = stype;
    a.incount = 1;
    return a;
}

// The value is signed: a debt of 1000 is passed as -1000. The snapshot gets its own copy of the
// asset, so changing the caller's asset afterwards does not reach it.
std::shared_ptr<AssetSnapshot> snap(const Asset& a, qint64 time, double value)
{
    auto s = std::make_shared<AssetSnapshot>(a.assetId, AssetSnapshot::newDataId(a, time), true, time, kUser,
                                             value);
    s->asset = std::make_shared<const Asset>(a);
    return s;
}

/// A sheet of the month with one asset row and, for a liability, one debt row.
BalanceSheet sheetOf(int year, int month, double assets, double liabilities)
{
    BalanceSheet sheet(AssetSnapshot::getDataTimeInSec(DateFilter::create(year, month)));
    // Zero means no row at all, not a row worth zero. sheetOf(2024, 5, 0, 0) is therefore a sheet
    // without rows.
    if (assets != 0)
        sheet.addOrUpdate(snap(plain(1), sheet.timeInSec, assets));
    // Liabilities are passed as negative numbers, and the debt uses another asset id so that it
    // cannot replace the asset row.
    if (liabilities != 0)
        sheet.addOrUpdate(
            snap(plain(2, Asset::kTypeDebtLoan, Asset::kSTypeDebt), sheet.timeInSec, liabilities));
    // Runs after the last row is in and before any total or percentage is read from the sheet.
    sheet.reGroup();
    return sheet;
}

} // namespace

class TestBalanceSheetScreens : public QObject
{
    Q_OBJECT

private:
    // Built anew for each test, so accounts and stored keys are set up by the test that needs
    // them.
    std::unique_ptr<AssetLineFixture> m_fx;

private Q_SLOTS:
    void init()
    {
        // The tests compare English texts, so the language is fixed before any widget is built.
        S::load(AppLocale(QStringLiteral("en")));
        m_fx = std::make_unique<AssetLineFixture>(kUser, QStringLiteral("balancesheet"),
                                                  QDateTime(QDate(2025, 6, 15), QTime(10, 0)));
        QVERIFY(m_fx->ready);
    }
    void cleanup()
    {
        // These static hooks outlive a single test. They are cleared before the fixture goes, so
        // nothing set during the test can be called after it.
        AssetRecordInitPage::initRequest = nullptr;
        AssetBalanceSheetWidget::openAssetTrend = nullptr;
        m_fx.reset();
    }

    // The percentage is the change divided by the size of the previous net value. The amount is
    // written without a sign, since the line before it already says increased or decreased.
    void changeBadge_data()
    {
        QTest::addColumn<double>("before");
        QTest::addColumn<double>("now");
        QTest::addColumn<QString>("badge"); // empty: no badge
        QTest::addColumn<bool>("up");
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("amount");
        // (1125 - 1000) / 1000 is 0.125, hence 12.5%.
        QTest::newRow("grew by an eighth")
            << 1000.0 << 1125.0 << QStringLiteral("12.5%") << true
            << QStringLiteral("Increased Compared to Last Month ") << QStringLiteral("125.00");
        // The change is 875 - (-1000) = 1875, divided by 1000, the absolute previous value, which
        // gives 187.5%. Dividing by -1000 itself would turn this growth into a fall.
        QTest::newRow("from below zero")
            << -1000.0 << 875.0 << QStringLiteral("187.5%") << true
            << QStringLiteral("Increased Compared to Last Month ") << QStringLiteral("1875.00");
        // The change of 34.7 on 1000 is 3.47%, rounded to one decimal as 3.5%.
        QTest::newRow("fell") << 1000.0 << 965.3 << QStringLiteral("3.5%") << false
                              << QStringLiteral("Decreased Compared to Last Month ")
                              << QStringLiteral("34.70");
        // A previous value of zero gives nothing to divide by, so there is no badge, while the
        // line and the amount still appear. The "up" column is not read for this row.
        QTest::newRow("previous zero")
            << 0.0 << 500.0 << QString() << true << QStringLiteral("Increased Compared to Last Month ")
            << QStringLiteral("500.00");
    }
    void changeBadge()
    {
        QFETCH(double, before);
        QFETCH(double, now);
        QFETCH(QString, badge);
        QFETCH(bool, up);
        QFETCH(QString, line);
        QFETCH(QString, amount);
        // Splits a signed net value over the two parameters: 875 becomes assets 875 and
        // liabilities 0, -1000 becomes assets 0 and liabilities -1000.
        BalanceSheet sheet = sheetOf(2024, 5, std::max(now, 0.0), std::min(now, 0.0));
        // The previous month is linked by hand and before the card is built, as the card's texts
        // depend on it.
        sheet.previous = std::make_shared<const BalanceSheet>(
            sheetOf(2024, 4, std::max(before, 0.0), std::min(before, 0.0)));
        if (now < 0 || before < 0) {
            // Net assets of -1000: no assets, a debt of 1000.
            QCOMPARE(sheet.previous->getTotalBalance(), before);
        }
        BalanceSheetWidgetContent card(sheet, true);
        if (badge.isEmpty()) {
            QVERIFY(!card.badge());
        } else {
            QVERIFY(card.badge());
            QCOMPARE(card.badge()->text(), badge);
            QCOMPARE(card.badge()->isUp(), up);
        }
        QCOMPARE(card.changeLine()->text(), line);
        QCOMPARE(card.changeAmount()->text(), amount);
        QVERIFY(!card.realtimeLabel()); // May 2024 is not this month
    }

    // Without a previous month the growth amount stays visible as 0.00 and only the badge is left
    // out. The net value is 3000 - 1000 = 2000.
    void noPreviousShowsNoBadgeAndZeroGrowth()
    {
        const BalanceSheet sheet = sheetOf(2024, 5, 3000, -1000);
        BalanceSheetWidgetContent card(sheet, false);
        QVERIFY(!card.badge());
        QCOMPARE(card.changeAmount()->text(), QStringLiteral("0.00"));
        // Grouped only by the user's thousands switch (off here), as every
        // other amount: never a grouping of the card's own.
        QCOMPARE(card.netLabel()->text(), QStringLiteral("2000.00"));
        QCOMPARE(card.liabilityLabel()->text(), QStringLiteral("-1000.00"));
        QCOMPARE(card.shareBar()->share(), 0.75); // 3:1
    }

    // The share is assets / (assets + size of the liabilities): 3000 / 4000 = 0.75. With one side
    // missing it is exactly 0 or 1.
    void shareBar_data()
    {
        QTest::addColumn<double>("assets");
        QTest::addColumn<double>("liabilities");
        QTest::addColumn<double>("share");
        QTest::newRow("3:1") << 3000.0 << -1000.0 << 0.75;
        QTest::newRow("no assets: all liability colour") << 0.0 << -1000.0 << 0.0;
        QTest::newRow("no liabilities: all asset colour") << 500.0 << 0.0 << 1.0;
    }
    void shareBar()
    {
        QFETCH(double, assets);
        QFETCH(double, liabilities);
        QFETCH(double, share);
        BalanceSheetShareBar bar(sheetOf(2024, 5, assets, liabilities).getPercent());
        QCOMPARE(bar.share(), share);
        // The widget is never shown, so it needs a size of its own before grab() can paint it into
        // an image.
        bar.resize(100, BalanceSheetShareBar::kHeight);
        const QImage image = bar.grab().toImage();
        // Samples at a tenth and at nine tenths of the width, the same places as the 0.1 and 0.9
        // limits below. At 0.75 the colours change between the two points; at 0 or 1 both points
        // have one colour. The image's own width is used because on a scaled display it can exceed
        // the widget's 100.
        const QRgb left = image.pixel(image.width() / 10, 2);
        const QRgb right = image.pixel(image.width() * 9 / 10, 2);
        QCOMPARE(left,
                 share > 0.1 ? BalanceSheetShareBar::kAssetColor : BalanceSheetShareBar::kLiabilityColor);
        QCOMPARE(right,
                 share > 0.9 ? BalanceSheetShareBar::kAssetColor : BalanceSheetShareBar::kLiabilityColor);
    }

    void timelineEntries()
    {
        const BalanceSheet empty(AssetSnapshot::getDataTimeInSec(DateFilter::create(2024, 3)));
        BalanceSheetWidgetStyle1 bare(empty, false, true);
        // The month is padded to two digits, so March reads "03".
        QCOMPARE(bare.marker(), QStringLiteral("03"));
        QVERIFY(!bare.content()); // no rows, no card
        BalanceSheetWidgetStyle1 full(sheetOf(2024, 11, 10, 0), true, false);
        QCOMPARE(full.marker(), QStringLiteral("11"));
        QVERIFY(full.content());

        // Only this month's card is real-time; its badge explains itself.
        PageHost host(new QWidget);
        // June 2025 is the fixture's month. The card is placed inside the host because its tips
        // open as an overlay there.
        auto* live = new BalanceSheetWidgetContent(sheetOf(2025, 6, 10, 0), true, &host.widget);
        live->resize(400, 200);
        QVERIFY(live->realtimeLabel());
        live->realtimeLabel()->showTips();
        QTRY_VERIFY(ModalOverlay::topOf(&host.widget));
    }

    // Opens the detail page from a card and checks that it shows the card's own month. The debt
    // ratio in its header is 100 / 500, so 20.00%.
    void cardTapOpensTheMonth()
    {
        PageHost host(new QWidget);
        // The card's parent is the page on top of the navigator, which puts it in the widget tree
        // that openDetail() pushes the new page onto.
        auto* card = new BalanceSheetWidgetContent(sheetOf(2024, 3, 500, -100), true,
                                                   PageNavigator::of(&host.widget)->top());
        card->openDetail();
        auto* page = qobject_cast<BalanceSheetDetailPage*>(PageNavigator::of(&host.widget)->top());
        QVERIFY(page);
        QCOMPARE(page->state()->dateFilter().year, 2024);
        QCOMPARE(page->state()->dateFilter().month, 3);
        QCOMPARE(BalanceSheetDetailPage::monthTitle(page->state()->dateFilter()), QStringLiteral("2024-03"));
        QCOMPARE(page->header()->ratioLabel()->text(), QStringLiteral("20.00%"));
    }

    // The ratio is liabilities over assets, so 700 / 1000 is 70%. With liabilities but no assets
    // there is nothing to divide by, and the ratio is given as 100%.
    void headerLevels_data()
    {
        QTest::addColumn<double>("assets");
        QTest::addColumn<double>("liabilities");
        QTest::addColumn<QString>("ratio");
        QTest::addColumn<QString>("level");
        QTest::newRow("assets only") << 1000.0 << 0.0 << QStringLiteral("0.00%") << QStringLiteral("No Risk");
        QTest::newRow("liabilities only")
            << 0.0 << -50.0 << QStringLiteral("100.00%") << QStringLiteral("Very High Risk");
        QTest::newRow("seventy percent")
            << 1000.0 << -700.0 << QStringLiteral("70.00%") << QStringLiteral("High Risk");
    }
    void headerLevels()
    {
        QFETCH(double, assets);
        QFETCH(double, liabilities);
        QFETCH(QString, ratio);
        QFETCH(QString, level);
        const BalanceSheet sheet = sheetOf(2024, 3, assets, liabilities);
        BalanceSheetHeaderWidget header(sheet.getDebtRatio());
        QCOMPARE(header.ratioLabel()->text(), ratio);
        QCOMPARE(header.levelLabel()->text(), level);
        // The colour is compared with the level worked out for the same ratio, so text and colour
        // cannot drift apart.
        QCOMPARE(header.levelLabel()->color(),
                 QColor::fromRgba(DebtRatio::getLevel(sheet.getDebtRatio()).color));
    }

    void debtRatioSheetListsFiveLevels()
    {
        PageHost host(new QWidget);
        DebtRatioSheet::show(PageNavigator::of(&host.widget)->top());
        QTRY_VERIFY(ModalOverlay::topOf(&host.widget));
        auto* sheet = host.widget.findChild<DebtRatioSheet*>();
        QVERIFY(sheet);
        QCOMPARE(sheet->boxes().size(), 5);
        // Found by object name, in the order they were added to the sheet; the first and last
        // texts therefore also check that the levels run from the lowest to the highest.
        const auto ranges = sheet->findChildren<QLabel*>(QStringLiteral("levelRange"));
        QCOMPARE(ranges.size(), 5);
        QCOMPARE(ranges.first()->text(), QStringLiteral("< 30%"));
        QCOMPARE(ranges.last()->text(), QStringLiteral(">= 100%"));
    }

    // Opens a month, announces a correction to one account and follows the reload until the sheet
    // has been worked out again from the database.
    void detailReloadSpinsTheCorrectedRowOnly()
    {
        // January 2024 lies before the month opened below, so both accounts already exist in
        // March.
        const qint64 created = QDateTime(QDate(2024, 1, 5), QTime(9, 0)).toSecsSinceEpoch();
        Asset cash = plain(1);
        cash.createtime = created;
        cash.money = 100;
        AssetExtra extra;
        extra.initmoney = 100;
        cash.extra = extra;
        // Copied after the extra is set, so both accounts start from 100 and differ only in their
        // id.
        Asset wallet = cash;
        wallet.assetId = 3;
        QVERIFY(AssetDao().saveAll({cash, wallet}).ok());
        // The 999 is wrong on purpose: it matches nothing in the database, so the total below can
        // only come from a reload.
        const BalanceSheet march = sheetOf(2024, 3, 999, 0);
        PageHost host(new QWidget);
        BalanceSheetDetailPage::start(PageNavigator::of(&host.widget)->top(), march);
        auto* page = qobject_cast<BalanceSheetDetailPage*>(PageNavigator::of(&host.widget)->top());
        QVERIFY(page);
        QVERIFY(page->subscribedEvents().contains(QStringLiteral("asset_trend.refresh")));

        // The payload is a qint64 asset id. The event is handled within this call, as the next
        // line reads the spinning id without returning to the event loop.
        EventBus::eventBus().sendEvent(QStringLiteral("asset_trend.refresh"), qint64(3));
        QCOMPARE(page->state()->refreshingAssetId(), std::optional<qint64>(3));
        QTRY_VERIFY(!page->state()->refreshingAssetId());
        // The month worked out again from the two accounts.
        QCOMPARE(page->state()->sheet().assetTotal(), 200.0);
        int rows = 0;
        for (QWidget* w : page->rows()) {
            if (auto* row = qobject_cast<BalanceSheetAssetWidget*>(w)) {
                ++rows;
                // Checked on each row, so a spinner left behind after the reload fails the test.
                QVERIFY(!row->spinner());
            }
        }
        QCOMPARE(rows, 2);
    }

    // Uses the state without a page. For the live month the account's present money, 321, replaces
    // the 5 handed in.
    void detailReloadOfTheCurrentMonthStopsSpinning()
    {
        Asset cash = plain(1);
        cash.createtime = QDateTime(QDate(2024, 1, 5), QTime(9, 0)).toSecsSinceEpoch();
        cash.money = 321;
        QVERIFY(AssetDao().saveAll({cash}).ok());
        BalanceSheetDetailState state(DateFilter::newMonthFilter(2025, 6), sheetOf(2025, 6, 5, 0));
        // Runs the reload to its end, so the checks after it need no polling.
        QCoro::waitFor(state.reload(1));
        QVERIFY(!state.refreshingAssetId());
        QCOMPARE(state.sheet().assetTotal(), 321.0); // the live sheet again

        // A past month the year's sheets do not hold keeps its sheet.
        BalanceSheetDetailState old(DateFilter::newMonthFilter(2019, 6), sheetOf(2019, 6, 5, 0));
        // The reload finds no sheet for 2019, yet it still has to clear the spinning id or the row
        // would spin forever.
        QCoro::waitFor(old.reload(1));
        QVERIFY(!old.refreshingAssetId());
        QCOMPARE(old.sheet().assetTotal(), 5.0);
    }

    // A foreign currency account has two lines, its own value and the value in the base currency,
    // the latter marked as approximate by U+2248.
    void assetRowShowsBaseLineAndSpinner()
    {
        Asset usd = plain(5);
        usd.currency = QStringLiteral("USD");
        usd.status = Asset::kStatusHidden;
        auto s = snap(usd, 0, 12.5);
        // snap() does not set the base value, so it is given here: 12.5 in dollars stands beside
        // 90.25 in the base currency.
        s->valueInBase = 90.25;
        BalanceSheetAssetWidget row(BalanceSheetItemWrapper(0, 10, s, true), false);
        QVERIFY(row.valueLabel());
        QVERIFY(row.baseLabel());
        QVERIFY(row.baseLabel()->text().startsWith(QStringLiteral("\u2248")));
        QVERIFY(row.baseLabel()->text().endsWith(QStringLiteral("90.25")));
        // While it spins, the row has a spinner in place of its value, so an outdated figure is
        // not shown.
        BalanceSheetAssetWidget spinning(BalanceSheetItemWrapper(0, 10, s, false), true);
        QVERIFY(spinning.spinner());
        QVERIFY(!spinning.valueLabel());
    }

    // With the switch on and setup not yet done, starting the trend leads to the guide. Closing it
    // on the last page returns to the host page and leaves the setup key unset, so the guide comes
    // up again next time.
    void guideClosesWithoutStoring()
    {
        UserApiConfigs::updateUserSwitch(QStringLiteral("assetrecord"), 1);
        PageHost host(new QWidget);
        bool ran = false;
        AssetTrendPage::start(PageNavigator::of(&host.widget)->top(), sheetOf(2025, 6, 5, 0));
        auto* guide = qobject_cast<AssetRecordSettingPage*>(PageNavigator::of(&host.widget)->top());
        QVERIFY(guide);
        QCOMPARE(guide->currentIndex(), 0);
        QCOMPARE(guide->nextButton()->text(), QStringLiteral("Next step"));
        guide->onNext();
        QCOMPARE(guide->currentIndex(), 1);
        // The zero duration puts the pager on its last page without an animation to wait for.
        // Button text and dots must follow the pager, not only onNext().
        guide->pager()->animateTo(2, 0); // as a swipe would
        QCOMPARE(guide->nextButton()->text(), QStringLiteral("Get Started"));
        QCOMPARE(guide->dots()->current(), 2);
        guide->onClose();
        QTRY_COMPARE(PageNavigator::of(&host.widget)->depth(), 1);
        QVERIFY(!ran);
        QVERIFY(!KV::getUserBool(AssetRecordInitPage::kInitDoneKey));
    }

    void guidePagesFitAPhoneBeforeTheyScroll_data()
    {
        QTest::addColumn<QSize>("window");
        QTest::addColumn<bool>("fullGap");
        QTest::newRow("desktop: the whole gap") << QSize(1280, 800) << true;
        QTest::newRow("phone: the gap gives way") << QSize(400, 680) << false;
    }
    void guidePagesFitAPhoneBeforeTheyScroll()
    {
        QFETCH(QSize, window);
        QFETCH(bool, fullGap);
        auto* page = new AssetRecordGuidePage(AssetRecordGuidePage::Kind::BalanceSheet);
        PageHost host(page, window);
        auto* scroll = page->findChild<QScrollArea*>();
        QVERIFY(scroll);
        // The gap is settled by layout, so it is read only after the page has a height.
        QTRY_VERIFY(page->height() > 0);
        // 84 is the gap when there is room to spare, as at 800 high; at 680 it has to be smaller.
        QCOMPARE(page->topGap() == 84, fullGap);
        // The texts below the picture are in view without scrolling when the
        // gap can make the room.
        if (!fullGap && page->topGap() > 0)
            QVERIFY(!scroll->verticalScrollBar()->isVisible() || scroll->verticalScrollBar()->maximum() == 0);
    }

    void switchedOffOpensNothing()
    {
        // With the switch off, start() pushes neither the guide nor the trend, so the host page
        // stays alone at depth 1.
        UserApiConfigs::updateUserSwitch(QStringLiteral("assetrecord"), 0);
        PageHost host(new QWidget);
        AssetTrendPage::start(PageNavigator::of(&host.widget)->top(), sheetOf(2025, 6, 5, 0));
        QCOMPARE(PageNavigator::of(&host.widget)->depth(), 1);
    }

    // Walks from the guide through the setup page to the trend, then starts the trend a second
    // time to see that the stored key skips both steps.
    void initStoresBothKeysBeforeTheTrendOpens()
    {
        UserApiConfigs::updateUserSwitch(QStringLiteral("assetrecord"), 1);
        PageHost host(new QWidget);
        PageNavigator* nav = PageNavigator::of(&host.widget);
        AssetTrendPage::start(nav->top(), sheetOf(2025, 6, 5, 0));
        auto* guide = qobject_cast<AssetRecordSettingPage*>(nav->top());
        QVERIFY(guide);
        // Goes to the last page first, since onNext() starts the setup only from there; on the
        // earlier pages it moves on by one.
        guide->pager()->animateTo(2, 0);
        guide->onNext(); // Get Started
        // The setup page is on top only until its request is answered, so it is waited for before
        // the trend that takes its place.
        QTRY_VERIFY(qobject_cast<AssetRecordInitPage*>(nav->top()));
        QTRY_VERIFY(qobject_cast<AssetTrendPage*>(nav->top()));
        QCOMPARE(nav->depth(), 2); // the guide and the init page are gone
        // Setup must leave its mark in three places: the local key, the user switch and the
        // fixture's own record of the user.
        QVERIFY(KV::getUserBool(AssetRecordInitPage::kInitDoneKey));
        QVERIFY(UserApiConfigs::isAssetRecordOpened());
        QVERIFY(m_fx->lineInit->isInitialised(kUser));

        // Initialised: the trend opens at once.
        nav->pop();
        QTRY_COMPARE(nav->depth(), 1);
        AssetTrendPage::start(nav->top(), sheetOf(2025, 6, 5, 0));
        // A plain check without waiting: once setup is done, start() pushes the trend within the
        // same call.
        QVERIFY(qobject_cast<AssetTrendPage*>(nav->top()));
    }

    void theTrendKeepsAReadableColumn_data()
    {
        QTest::addColumn<int>("width");
        QTest::newRow("desktop") << 1280;
        QTest::newRow("phone") << 400;
    }
    void theTrendKeepsAReadableColumn()
    {
        QFETCH(int, width);
        UserApiConfigs::updateUserSwitch(QStringLiteral("assetrecord"), 1);
        // Marks setup as done directly, so that start() goes to the trend without the guide.
        KV::saveUserBool(AssetRecordInitPage::kInitDoneKey, true);
        PageHost host(new QWidget, QSize(width, 800));
        PageNavigator* nav = PageNavigator::of(&host.widget);
        AssetTrendPage::start(nav->top(), sheetOf(2025, 6, 5, 0));
        auto* page = qobject_cast<AssetTrendPage*>(nav->top());
        QVERIFY(page);
        auto* body = page->findChild<QWidget*>(QStringLiteral("trendBody"));
        QVERIFY(body);
        // A freshly created widget has no useful size yet; waiting for more than 100 pixels makes
        // sure the layout has run.
        QTRY_VERIFY(body->isVisible() && body->width() > 100);
        const auto* list = qobject_cast<QAbstractScrollArea*>(page->primaryScrollArea());
        QVERIFY(list);
        // The list spans the window; the months keep to a readable width
        // in its middle.
        const QWidget* column = body->parentWidget();
        QVERIFY(column);
        QTRY_VERIFY(column->width() >= list->viewport()->width());
        // The body takes the readable width, or the whole column when that is narrower, as can
        // happen in the 400 wide window.
        QTRY_COMPARE(body->width(), std::min(column->width(), ReadableColumn::kWidth));
        // The body sits in the middle with half of the spare width on each side. The division
        // drops an odd pixel, so a difference of 1 is accepted. A body as wide as its column
        // starts at 0.
        QVERIFY(std::abs(body->x() - (column->width() - body->width()) / 2) <= 1);
        if (width > ReadableColumn::kWidth)
            QCOMPARE(body->width(), ReadableColumn::kWidth);
    }

    void failedInitOffersRetry()
    {
        // A non-zero code makes the setup request fail, again and again, until the code is set
        // back to 0.
        m_fx->lineInit->failWith(1001);
        PageHost host(new QWidget);
        PageNavigator* nav = PageNavigator::of(&host.widget);
        bool ran = false;
        // The callback captures a local by reference, so the flag is declared ahead of the page
        // and lives until the test ends.
        nav->push(BasePage::create<AssetRecordInitPage>(std::function<void()>([&] { ran = true; })));
        auto* page = qobject_cast<AssetRecordInitPage*>(nav->top());
        QVERIFY(page);
        QTRY_VERIFY(page->hasFailed());
        QVERIFY(page->failedView()->isVisible());
        // A failed setup stores nothing and does not run the callback; the page stays open so the
        // user can try again.
        QVERIFY(!KV::getUserBool(AssetRecordInitPage::kInitDoneKey));
        QVERIFY(!ran);

        m_fx->lineInit->failWith(0);
        // Retries on the same page. Once it succeeds the callback has run, the key is stored and
        // the page closes itself, which brings the depth back to 1.
        QCoro::waitFor(page->checkInit());
        QVERIFY(ran);
        QVERIFY(KV::getUserBool(AssetRecordInitPage::kInitDoneKey));
        QTRY_COMPARE(nav->depth(), 1);
    }

    // Loads the live year, dismisses the hint and then steps back one year, checking the number of
    // months each time.
    void trendPageLoadsAndDropsTheHint()
    {
        Asset debt = plain(7, Asset::kTypeDebtLoan, Asset::kSTypeDebt);
        // Creation time is in seconds, while the refresh stamp below is in milliseconds. January
        // 2024 lets the account cover all of the year the test steps back to.
        debt.createtime = QDateTime(QDate(2024, 1, 5), QTime(9, 0)).toSecsSinceEpoch();
        debt.status = Asset::kStatusFinished;
        AssetExtra extra;
        extra.initmoney = 400;
        debt.extra = extra;
        QVERIFY(AssetDao().saveAll({debt}).ok());
        // The same moment as the fixture's time, so no time has passed since the stored refresh.
        KV::saveUserInt(AssetTrendState::kRefreshStampKey,
                        QDateTime(QDate(2025, 6, 15), QTime(10, 0)).toMSecsSinceEpoch());
        PageHost host(new QWidget);
        PageNavigator* nav = PageNavigator::of(&host.widget);
        // Pushed directly, not through start(), so neither the switch nor the setup key matters
        // here.
        nav->push(BasePage::create<AssetTrendPage>(sheetOf(2025, 6, 5, 0)));
        auto* page = qobject_cast<AssetTrendPage*>(nav->top());
        QVERIFY(page);
        QVERIFY(page->refreshButton()); // signed in
        QTRY_VERIFY(!page->state()->sheets().isEmpty() && !page->state()->isLoading());
        QCOMPARE(page->entries().size(), 6); // January to May and the live month
        QTRY_VERIFY(page->tipsWidget()->isShown());
        // The hint leaves the page because of this call on the state, not through a click on the
        // widget.
        page->state()->acknowledgeTips();
        QTRY_VERIFY(!page->tipsWidget()->isShown());

        // True steps towards the past, from 2025 to 2024.
        page->stepYear(true);
        // The year is waited for first: isLoading() alone could still be false from before the
        // step and let the test go on too early.
        QTRY_COMPARE(page->state()->year(), 2024);
        QTRY_VERIFY(!page->state()->isLoading());
        // 2024 lies wholly in the past, so all twelve months are listed, against six for the
        // running year.
        QCOMPARE(page->entries().size(), 12);
    }
};

// Q_OBJECT is used in a source file here, so the moc output has to be included after the class is
// complete.
ZV_TEST_MAIN(TestBalanceSheetScreens)
#include "tst_balance_sheet_screens.moc"
