/*
 * Checks the parts that account detail screens share: the state that loads an account's bills and
 * reloads on events, the inflow and outflow summary, and the group header with its pop-up. State
 * tests write bills to a temporary database or send events on the global bus, then read the
 * refresh count and the asset held. Summary and header tests fill a StatSet by hand and compare
 * totals, labels and menu entries. The user hook, the configuration and the bus are process-wide,
 * so they are set up before each test and the hook and bus are cleared after it.
 */
#include "core/core_hooks.h"
#include "core/event_bus.h"
#include "core/user_api_configs.h"
#include "db/bill_dao.h"
#include "i18n/s.h"
#include "net/currency_helper.h"
#include "core/format_money.h"
#include "model/billlist/bill_group_credit.h"
#include "model/billlist/range_bill_list_month.h"
#include "model/installment.h"
#include "model/stat/stat_set.h"
#include "support/bill_builder.h"
#include "support/temp_database.h"
#include "support/test_main.h"
#include "ui/asset/bill_group_in_out_widget.h"
#include "ui/asset/detail/abs_asset_detail_state.h"
#include "ui/asset/detail/asset_detail_entry_button2.h"
#include "ui/asset/in_out_details_widget.h"
#include "ui/asset/in_out_pop_menu_divider.h"
#include "ui/asset/in_out_summary.h"
#include "ui/kit/display/arrow_indicator_right_widget.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QSignalSpy>
#include <memory>

using namespace zv;
using namespace zv::test;

namespace {

const QString kUser = QStringLiteral("42");

/// Money text with the base currency's sign, as the group headers write it.
QString money(double value)
{
    MoneyFormatOptions options;
    options.currencySign = CurrencyHelper::getCurrencySign();
    return formatMoney(value, options);
}

// Adds nothing to the base class but a month-based bill list, the least needed to create one. The
// same asset goes to the base and to the list, so events and bills concern one account.
class MonthDetailState final : public AbsAssetDetailState
{
public:
    explicit MonthDetailState(const Asset& asset)
        : AbsAssetDetailState(asset, std::make_unique<RangeBillListMonth>(asset))
    {
    }
};

Asset cash(qint64 id, const QString& name = QStringLiteral("Wallet"))
{
    Asset a(kUser);
    a.assetId = id;
    a.name = name;
    a.type = Asset::kTypeCash;
    return a;
}

Bill billOn(qint64 id, qint64 assetId, int type, double money, qint64 time)
{
    Bill b = makeBill(id, type, money, time);
    // Matches the id that the CoreHooks::userId hook returns during the tests, so the stored bills
    // belong to the current user.
    b.userid = kUser;
    b.assetid = assetId;
    b.status = Bill::kStatusChanged;
    return b;
}

/// The texts of the pop-up's entries; "--" for a divider line.
QStringList menuTexts(QMenu* menu)
{
    QStringList out;
    for (QAction* a : menu->actions()) {
        out << (qobject_cast<InOutPopMenuDivider*>(a) ? QStringLiteral("--") : a->text());
        // Entries other than dividers only inform and must not be clickable. The check sits in a
        // lambda because QVERIFY returns without a value, which this function cannot do.
        if (!qobject_cast<InOutPopMenuDivider*>(a))
            [&] { QVERIFY(!a->isEnabled()); }();
    }
    return out;
}

} // namespace

// Lets a StatSet be a column of the summary table, whose cells are stored as QVariant.
Q_DECLARE_METATYPE(zv::StatSet)

class TestAssetDetailBase : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<TempDatabase> m_db;

private Q_SLOTS:
    void init()
    {
        m_db = std::make_unique<TempDatabase>(QStringLiteral("detail"));
        CoreHooks::userId = [] { return kUser; };
        UserApiConfigs::onLogout(); // base currency CNY, one currency
        // The bus outlives each test, so any subscriber left from before is dropped; it would
        // otherwise react to this test's events.
        EventBus::eventBus().clear();
    }
    void cleanup()
    {
        // Subscribers and hooks go before the database, so nothing can be called through them once
        // it is closed.
        EventBus::eventBus().clear();
        CoreHooks::reset();
        m_db.reset();
    }

    void refreshReadsTheAccountsBills()
    {
        // Bill 2 belongs to account 8 and must be left out. Bills 1 and 3 belong to account 7 but
        // fall in May and April, which gives two month groups.
        QVERIFY(BillDao()
                    .saveAll({billOn(1, 7, Bill::kSpend, 10, localTime(2026, 5, 3)),
                              billOn(2, 8, Bill::kSpend, 99, localTime(2026, 5, 4)),
                              billOn(3, 7, Bill::kIncome, 30, localTime(2026, 4, 20))})
                    .ok());
        MonthDetailState state(cash(7));
        QSignalSpy changed(&state, &AbsAssetDetailState::changed);
        state.doRefresh();
        // Read straight after the call, so the refresh has to finish, and signal once, before
        // doRefresh returns.
        QCOMPARE(changed.count(), 1);
        QList<qint64> ids;
        for (const auto& b : state.billList().bills)
            ids << b->id;
        // The test is about which bills are loaded, not their order, so the ids are sorted before
        // the comparison.
        std::sort(ids.begin(), ids.end());
        QCOMPARE(ids, (QList<qint64>{1, 3}));
        // Two months: two groups.
        int groups = 0;
        // The rows mix group headers and bills, so the headers are counted by type and not taken
        // from the list's length.
        for (const BillListRow& row : state.billList().rows)
            groups += row.isGroup() ? 1 : 0;
        QCOMPARE(groups, 2);
    }

    void assetEvents_data()
    {
        QTest::addColumn<QString>("event");
        QTest::addColumn<qint64>("assetId");
        QTest::addColumn<bool>("reloads");
        // The asset id in the event decides: the state under test holds account 7, so 8 and 9 must
        // leave it alone. Both event names follow this rule.
        QTest::newRow("submit of another account") << "asset.submit" << qint64(8) << false;
        QTest::newRow("submit of its account") << "asset.submit" << qint64(7) << true;
        QTest::newRow("single change of another account") << "asset.detail_change_single" << qint64(9) << false;
        QTest::newRow("single change of its account") << "asset.detail_change_single" << qint64(7) << true;
    }
    void assetEvents()
    {
        QFETCH(QString, event);
        QFETCH(qint64, assetId);
        QFETCH(bool, reloads);
        Asset own = cash(7);
        // The state's own asset has one plan while the event's copy has an empty list. A reload
        // must take the new name but keep the plan, so plain replacement of the asset would fail
        // here.
        Installment plan;
        plan.dataId = 5;
        own.installmentList = QList<Installment>{plan};
        MonthDetailState state(own);
        Asset changed = cash(assetId, QStringLiteral("Renamed"));
        changed.installmentList = QList<Installment>{}; // what an event's copy carries
        EventBus::eventBus().sendEvent(event, QVariant::fromValue(changed));
        // Events are delivered during sendEvent, so the count can be read without waiting.
        QCOMPARE(state.refreshCount(), reloads ? 1 : 0);
        QCOMPARE(state.asset().name, reloads ? QStringLiteral("Renamed") : QStringLiteral("Wallet"));
        // Guards the dereferences below, since the list is optional and could have been reset by
        // the event.
        QVERIFY(state.asset().installmentList.has_value());
        QCOMPARE(state.asset().installmentList->size(), 1);
        QCOMPARE(state.asset().installmentList->at(0).dataId, std::optional<qint64>(5));
    }

    void eventWithoutAnAssetIsIgnored()
    {
        MonthDetailState state(cash(7));
        EventBus::eventBus().sendEvent(QStringLiteral("asset.submit"));
        // The number equals the account's id but is not an Asset, so it must be ignored just like
        // the event without data.
        EventBus::eventBus().sendEvent(QStringLiteral("asset.submit"), QVariant(7));
        QCOMPARE(state.refreshCount(), 0);
        QVERIFY(!state.onChangeAsset(std::nullopt));
    }

    void billEventsAlwaysReload_data()
    {
        QTest::addColumn<QString>("event");
        QTest::newRow("bill.add") << "bill.add";
        QTest::newRow("bill.edit") << "bill.edit";
        QTest::newRow("bill.on_sync_success") << "bill.on_sync_success";
    }
    void billEventsAlwaysReload()
    {
        QFETCH(QString, event);
        MonthDetailState state(cash(7));
        // Sent twice in a row without returning to the event loop, so a state that delayed or
        // combined its reloads would count fewer than two.
        EventBus::eventBus().sendEvent(event);
        EventBus::eventBus().sendEvent(event);
        QCOMPARE(state.refreshCount(), 2); // never merged
    }

    void eventsStopWithTheState()
    {
        // Held by pointer so that it can be destroyed in the middle of the test. Its subscriptions
        // must end with it, because the bus itself lives on.
        auto state = std::make_unique<MonthDetailState>(cash(7));
        state.reset();
        // The sanitiser reports any call into the freed state.
        EventBus::eventBus().sendEvent(QStringLiteral("bill.add"));
        EventBus::eventBus().sendEvent(QStringLiteral("asset.submit"), QVariant::fromValue(cash(7)));
    }

    void summary_data()
    {
        QTest::addColumn<StatSet>("stat");
        QTest::addColumn<double>("inflow");
        QTest::addColumn<double>("outflow");
        QTest::addColumn<QStringList>("inLabels");
        QTest::addColumn<QStringList>("outLabels");
        StatSet feeOnly;
        // A fee is money that left the account, so it alone makes an outflow of 2 with one label,
        // and no inflow.
        feeOnly.transferFeeOut = 2;
        QTest::newRow("only a fee") << feeOnly << 0.0 << 2.0 << QStringList() << QStringList{S::fee()};
        QTest::newRow("nothing") << StatSet() << 0.0 << 0.0 << QStringList() << QStringList();
        // Both sides add up to 1 + 2 + ... + 8 = 36. The different values make a missing or
        // doubled field show in the total.
        StatSet all;
        all.incomeIn = 1;
        all.baoxiaoIn = 2;
        all.refundIn = 3;
        all.transferIn = 4;
        all.creditHuanKuanIn = 5;
        all.zhaiwuDebtIn = 6;
        all.zhaiwuShouKuanIn = 7;
        all.zhaiwuLixiInflow = 8;
        // Interest income and interest spend stay out of the totals; only their inflow and outflow
        // counterparts count. Using 80 in place of 8 would give 108, and 90 in place of 8 on the
        // other side 118.
        all.zhaiwuLixiIncome = 80;
        all.spendOut = 1;
        all.baoxiaoOut = 2;
        all.transferOut = 3;
        all.transferFeeOut = 4;
        all.creditHuanKuanOut = 5;
        all.zhaiwuLoanOut = 6;
        all.zhaiwuHuanKuanOut = 7;
        all.zhaiwuLixiOutflow = 8;
        all.zhaiwuLixiSpend = 90;
        // The label lists fix the order of the pop-up as well as its content: the fee comes after
        // the credit repayment, although its field is set before it above.
        QTest::newRow("every kind")
            << all << 36.0 << 36.0
            << QStringList{S::income(),       S::baoxiao_inflow(), S::refund_inflow(),   S::transfer_in(),
                           S::credit_huankuan_in(), S::zhaiwu_debt(), S::zhaiwu_shoukuan(), S::zhaiwu_lixi_income()}
            << QStringList{S::spend(), S::baoxiao(),     S::transfer_out(),    S::credit_huankuan_out(),
                           S::fee(),   S::zhaiwu_loan(), S::zhaiwu_huankuan(), S::zhaiwu_lixi_outcome()};
        // Interest that moved through another account shows in the pop-up
        // only while the account had other inflow.
        StatSet interestElsewhere;
        // The 50 never passed through this account, so the inflow is 0 and no label is listed.
        interestElsewhere.zhaiwuLixiIncome = 50;
        QTest::newRow("interest through another account")
            << interestElsewhere << 0.0 << 0.0 << QStringList() << QStringList();
    }
    void summary()
    {
        QFETCH(StatSet, stat);
        QFETCH(double, inflow);
        QFETCH(double, outflow);
        QFETCH(QStringList, inLabels);
        QFETCH(QStringList, outLabels);
        const InOutSummary s = InOutSummary::of(stat);
        QCOMPARE(s.inflow, inflow);
        QCOMPARE(s.outflow, outflow);
        QStringList in, out;
        for (const auto& e : s.inEntries)
            in << e.label;
        for (const auto& e : s.outEntries)
            out << e.label;
        QCOMPARE(in, inLabels);
        QCOMPARE(out, outLabels);
    }

    void groupHeaderWithOnlyAFee()
    {
        // The second argument is the statement day. Day 1 makes the period match the calendar
        // month, which needs no text of its own.
        auto group = std::make_shared<BillGroupCredit>(localTime(2026, 5, 3), 1, false);
        group->stat.transferFeeOut = 2.5;
        bool tapped = false;
        BillGroupInOutWidget header(group, false, [&] { tapped = true; });
        QCOMPARE(header.inflowLabel()->text(), S::inflow() + QStringLiteral(": ") + money(0));
        QCOMPARE(header.outflowLabel()->text(), S::outflow() + QStringLiteral(": ") + money(2.5));
        QVERIFY(!header.rangeLabel()); // statement day 1: no period text
        // Set to an empty string and not left as nullopt: the range has been worked out and has no
        // text to show.
        QCOMPARE(group->dateRange, std::optional<QString>(QString()));
        // The second argument of the header turns the arrow: false here, and true in
        // creditGroupShowsItsStatementPeriod, where it points right.
        QVERIFY(!header.arrow()->pointsRight());
        // The caller owns the menu that buildMenu returns, hence the unique_ptr.
        std::unique_ptr<QMenu> menu(header.details()->buildMenu());
        QCOMPARE(menuTexts(menu.get()),
                 (QStringList{S::asset_group_detail_title(), "--", S::fee() + QStringLiteral(": ") + money(2.5)}));
        header.tap();
        QVERIFY(tapped);
    }

    void groupHeaderMenuSections_data()
    {
        QTest::addColumn<double>("income");
        QTest::addColumn<double>("spend");
        QTest::addColumn<QStringList>("entries");
        // The title and its divider are there even with nothing to list. A second divider appears
        // only between an inflow and an outflow section, so "both" has two and "inflow only" has
        // one.
        QTest::newRow("neither") << 0.0 << 0.0 << QStringList{S::asset_group_detail_title(), "--"};
        QTest::newRow("both")
            << 3.0 << 4.0
            << QStringList{S::asset_group_detail_title(), "--", S::income() + QStringLiteral(": ") + money(3), "--",
                           S::spend() + QStringLiteral(": ") + money(4)};
        QTest::newRow("inflow only")
            << 3.0 << 0.0 << QStringList{S::asset_group_detail_title(), "--", S::income() + QStringLiteral(": ") + money(3)};
    }
    void groupHeaderMenuSections()
    {
        QFETCH(double, income);
        QFETCH(double, spend);
        QFETCH(QStringList, entries);
        StatSet stat;
        stat.incomeIn = income;
        stat.spendOut = spend;
        // Built straight from a StatSet with a plain label as its face, so the menu is tested
        // without a group or header around it.
        InOutDetailsWidget details(stat, QString(), new QLabel(QStringLiteral("face")));
        std::unique_ptr<QMenu> menu(details.buildMenu());
        QCOMPARE(menuTexts(menu.get()), entries);
    }

    void creditGroupShowsItsStatementPeriod()
    {
        auto group = std::make_shared<BillGroupCredit>(localTime(2026, 5, 20), 15, false);
        // An empty callback is enough, as this test does not tap the header.
        BillGroupInOutWidget header(group, true, {});
        QVERIFY(header.rangeLabel());
        // Statement day 15 does not line up with the calendar month, so unlike day 1 the period
        // has to be spelled out.
        QCOMPARE(header.rangeLabel()->text(), group->getDateRange());
        QVERIFY(header.arrow()->pointsRight());
        QVERIFY(group->dateRange.has_value());
    }

    void entryButton()
    {
        int taps = 0;
        AssetDetailEntryButton2 button(S::stat_title(), QIcon(), [&] { ++taps; });
        QVERIFY(button.minimumWidth() >= 32);
        QVERIFY(button.minimumHeight() >= 46);
        // Sized to the minimum height and shown before the click, which QTest sends to the centre
        // of the widget.
        button.resize(120, 46);
        button.show();
        QTest::mouseClick(&button, Qt::LeftButton);
        QCOMPARE(taps, 1);
    }

    void dividerEntry()
    {
        InOutPopMenuDivider divider(QColor(255, 255, 255, 26));
        QMenu menu;
        // addAction does not take ownership, so an entry on the stack is fine; it is declared
        // before the menu and therefore outlives it.
        menu.addAction(&divider);
        // A divider must not be selectable, and its colour, including the alpha of 26, has to come
        // back unchanged.
        QVERIFY(!divider.isEnabled());
        QCOMPARE(divider.color(), QColor(255, 255, 255, 26));
    }
};

ZV_TEST_MAIN(TestAssetDetailBase)
#include "tst_asset_detail_base.moc"
