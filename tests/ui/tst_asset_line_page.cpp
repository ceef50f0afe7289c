/*
 * Drives the page that lists an asset's months, from its list model up to taps on real row
 * widgets. A test opens the page in a host window, waits for the first load, scrolls to a month
 * and taps one of its cells, then checks the page's state, the dialogs and the pages that were
 * opened. The clock stands in September 2024 and the account dates from March, so there are seven
 * months, the last of them live. Row numbers throughout the tests rely on those two dates.
 */
#include "core/kv.h"
#include "db/asset_snapshot_dao.h"
#include "i18n/s.h"
#include "model/filter/date_filter.h"
#include "support/asset_line_fixture.h"
#include "support/bill_builder.h"
#include "support/page_host.h"
#include "support/test_main.h"
#include "support/top_dialogs.h"
#include "ui/assetrecord/assetline/list/asset_line_list_model.h"
#include "ui/assetrecord/assetline/list/asset_line_page.h"
#include "ui/assetrecord/assetline/list/asset_line_state.h"
#include "ui/assetrecord/assetline/list/asset_snapshot_item_widget.h"
#include "ui/kit/amount_label.h"
#include "ui/kit/base_page.h"
#include "ui/kit/picker/range_year_switch_widget.h"
#include "ui/kit/process_button.h"
#include "ui/kit/sheet/lazy_widget_list.h"
#include "ui/kit/zv_dialog_button.h"
#include "ui/kit/zv_dialog_react.h"
#include "ui/namedpages/named_pages.h"

#include <QAbstractItemModelTester>
#include <QLabel>
#include <QTest>

using namespace zv;
using namespace zv::server;
using namespace zv::test;

namespace {

const QString kUser = QStringLiteral("42");

// There are no bills, so the months up to August all show the initial 1000. September is live and
// shows the account's current money instead.
Asset account()
{
    Asset a(kUser);
    a.assetId = 7;
    a.name = QStringLiteral("Wallet");
    a.type = Asset::kTypeCash;
    a.stype = 12;
    a.createtime = localTime(2024, 3, 10);
    a.money = 321.5;
    AssetExtra extra;
    extra.initmoney = 1000;
    a.extra = extra;
    return a;
}

} // namespace

class TestAssetLinePage : public QObject
{
    Q_OBJECT

private:
    // Owner of the clock and the service that the two raw pointers below refer to; they are set
    // again for every test.
    std::unique_ptr<AssetLineFixture> m_fx;
    FakeClock* m_clock = nullptr;
    AssetLineService* m_lines = nullptr;

    AssetLinePage* openPage(std::unique_ptr<PageHost>& host)
    {
        // The host is handed back through the parameter because the page lives in its window: the
        // caller has to keep it for as long as the page is used.
        auto* page = BasePage::create<AssetLinePage>(account());
        host = std::make_unique<PageHost>(page, QSize(820, 1180));
        [&] { QTRY_VERIFY(page->state()->isLoaded()); }();
        return page;
    }

    AssetSnapshotItemWidget* monthRow(AssetLinePage* page, int row)
    {
        // The list has other rows above the months, so a month's number is shifted by the first
        // month's position. Row widgets are built lazily, hence the scroll and the short wait
        // before asking for one. The result is null when the row has no widget.
        const int position = page->firstMonthRow() + row;
        page->list()->scrollTo(page->list()->model()->index(position, 0));
        QTest::qWait(30);
        QWidget* box = page->list()->rowWidget(position);
        return box ? box->findChild<AssetSnapshotItemWidget*>() : nullptr;
    }

private Q_SLOTS:
    void init()
    {
        m_fx = std::make_unique<AssetLineFixture>(kUser, QStringLiteral("assetlinepage"), QDateTime(QDate(2024, 9, 20), QTime(10, 0)));
        QVERIFY(m_fx->ready);
        m_clock = m_fx->clock.get();
        m_lines = m_fx->lines.get();
    }
    void cleanup() { m_fx.reset(); }

    void modelRowsAndOrder()
    {
        AssetLineState state(account());
        AssetLineListModel model(&state);
        // Attached before the load, so that the tester also watches the signals the model sends
        // while its rows arrive.
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        state.load();
        QTRY_VERIFY(state.isLoaded());
        QCOMPARE(model.rowCount(), 7); // March to August, then September live
        QCOMPARE(model.index(0).data(AssetLineListModel::MonthRole).toString(), QStringLiteral("2024/03"));
        // March gained the initial money. April changed by nothing and has a different bill type,
        // and the live month shows dashes because it has no difference of its own.
        QCOMPARE(model.index(0).data(AssetLineListModel::DiffTextRole).toString(), QStringLiteral("+1000.00"));
        QCOMPARE(model.index(0).data(AssetLineListModel::DiffBillTypeRole).toInt(), 1);
        QCOMPARE(model.index(1).data(AssetLineListModel::DiffBillTypeRole).toInt(), 20);
        QCOMPARE(model.index(6).data(AssetLineListModel::DiffTextRole).toString(), QStringLiteral("--"));
        QVERIFY(model.index(6).data(AssetLineListModel::RealtimeRole).toBool());
        QVERIFY(model.index(0).data(AssetLineListModel::ClickHintRole).toBool());
        // Reversing puts September in row 0 and March in row 6.
        state.toggleOrder();
        QCOMPARE(model.index(0).data(AssetLineListModel::MonthRole).toString(), QStringLiteral("2024/09"));
        // The hint stays under the earliest month whichever the order.
        QVERIFY(model.index(6).data(AssetLineListModel::ClickHintRole).toBool());
        QVERIFY(!model.index(0).data(AssetLineListModel::ClickHintRole).toBool());
    }

    void discrepancyTapOpensTheMonthsBills()
    {
        std::unique_ptr<PageHost> host;
        AssetLinePage* page = openPage(host);
        AssetSnapshotItemWidget* march = monthRow(page, 0);
        QVERIFY(march);
        QVERIFY(march->clickHint());
        QVERIFY(march->diffLabel()->showsWholeText());
        // The tap opens the bills of that month alone. March's +1000 comes from the initial money
        // and not from a bill, and the opened page is told to show it.
        march->diffCell()->tap();
        QCOMPARE(NamedPages::opened().size(), 1);
        const NamedPages::Opened opened = NamedPages::opened().first();
        QCOMPARE(opened.name, QString(PageNames::kBillListByAsset));
        const DateFilter filter = opened.args.value(QStringLiteral("filter")).value<DateFilter>();
        QCOMPARE(filter.year, 2024);
        QCOMPARE(filter.month, 3);
        QVERIFY(opened.args.value(QStringLiteral("showInitValue")).toBool());
        QCOMPARE(opened.args.value(QStringLiteral("asset")).value<Asset>().assetId, 7);
        QVERIFY(!page->state()->showClickHint());
        // The default is true, so reading false proves that the tap stored the choice and did not
        // merely change the page.
        QVERIFY(!KV::getUserBool(AssetLineState::kClickHintKey, true));
    }

    void adjustModeThroughTheBars()
    {
        std::unique_ptr<PageHost> host;
        AssetLinePage* page = openPage(host);
        QVERIFY(page->rangeSwitch()->isVisible());
        QVERIFY(!page->resetButton()->isVisible());
        // Adjust mode swaps the bars: the year range goes and the reset button comes. Saving stays
        // hidden until a month has been typed.
        page->findChild<ProcessButton*>(QStringLiteral("adjustButton"))->click();
        QVERIFY(page->state()->adjusting());
        QVERIFY(!page->rangeSwitch()->isVisible());
        QVERIFY(page->resetButton()->isVisible());
        QVERIFY(!page->saveButton()->isVisible()); // nothing typed yet

        // The live month explains itself, even in adjust mode.
        monthRow(page, 6)->balanceCell()->tap();
        ZVDialogReact* tips = topReactDialog(page);
        QVERIFY(tips);
        QVERIFY(tips->messageLabel()->text().startsWith(S::asset_line_realtime_ms1()));
        // The dialog must be gone before the next tap, or it would still be the topmost one.
        tips->confirmButton()->click();
        QTRY_VERIFY(!topReactDialog(page));

        // An empty input sets the month to 0.
        monthRow(page, 2)->balanceCell()->tap();
        TextFieldAlertContent* input = topCodeDialog(page);
        QVERIFY(input);
        QCOMPARE(input->titleLabel()->text(), QStringLiteral("2024/05") + S::asset_line_adjust_title());
        input->confirm();
        QCOMPARE(page->state()->history().at(2).adjustedValue, std::optional<double>(0.0));
        QTRY_VERIFY(page->saveButton()->isVisible());
        QCOMPARE(monthRow(page, 3)->balanceLabel()->text(), QStringLiteral("0.00"));

        // Nothing is sent until the question is confirmed. The save then runs on its own, so the
        // test waits for adjust mode to end. The service holds one month, the typed May, without
        // the months that merely followed it.
        page->saveAdjust();
        ZVDialogReact* confirm = topReactDialog(page);
        QVERIFY(confirm);
        QCOMPARE(confirm->messageLabel()->text(), S::asset_line_save_confirm_msg());
        confirm->confirmButton()->click();
        QTRY_VERIFY(!page->state()->adjusting());
        QCOMPARE(m_lines->months(kUser).size(), 1);
        QVERIFY(page->rangeSwitch()->isVisible());
    }
};

ZV_TEST_MAIN(TestAssetLinePage)
#include "tst_asset_line_page.moc"
