/*
 * Checks the asset list's widgets, sheets and pages at two levels. Widget tests fill an AssetStat
 * by hand from account() and rate() and compare labels and tap results without loading a page.
 * Page tests give the asset service a list, create the page inside a PageHost and poll until its
 * requests and lazily built rows have arrived. AccountManager, EventBus and NamedPages are shared
 * by the whole process, so init() and cleanup() reset them around each test, together with a new
 * server fixture and database.
 */
#include "core/core_hooks.h"
#include "core/event_bus.h"
#include "core/format_money.h"
#include "core/kv.h"
#include "core/user_api_configs.h"
#include "db/asset_dao.h"
#include "i18n/s.h"
#include "model/asset_stat.h"
#include "model/debt_ratio.h"
#include "model/user.h"
#include "net/account_manager.h"
#include "support/api_test_fixture.h"
#include "server/asset_list_service.h"
#include "server/currency_list_service.h"
#include "support/fake_clock.h"
#include "support/recording_clipboard.h"
#include "support/page_host.h"
#include "support/temp_database.h"
#include "support/test_main.h"
#include "ui/asset/list/asset_group_common_widget.h"
#include "ui/asset/list/asset_group_credit_widget.h"
#include "ui/asset/list/asset_info_sheet.h"
#include "ui/asset/list/asset_installment_widget.h"
#include "ui/asset/list/asset_list_page.h"
#include "ui/asset/list/asset_list_state.h"
#include "ui/asset/list/asset_top_header_widget.h"
#include "ui/asset/list/balance_sheet_entry_percent_widget.h"
#include "ui/asset/list/currency_set_detail_sheet.h"
#include "ui/asset/list/debt_loan_entry_widget.h"
#include "ui/asset/list/hide_asset_list_page.h"
#include "net/currency_helper.h"
#include "ui/kit/display/arrow_indicator_right_widget.h"
#include "ui/kit/display/header_item_widget.h"
#include "ui/kit/modal_overlay.h"
#include "ui/kit/option/tap_surface.h"
#include "ui/kit/page_navigator.h"
#include "ui/kit/sheet/lazy_widget_list.h"
#include "ui/kit/sheet/list_sheet_action_button.h"
#include "ui/kit/sheet/sheet_title_widget.h"
#include "ui/kit/zv_app_bar.h"
#include "ui/kit/zv_refresh_app_bar_button.h"

#include <QGuiApplication>
#include "ui/namedpages/named_pages.h"

#include <QAbstractButton>
#include <QLabel>
#include <QVBoxLayout>
#include <memory>

using namespace zv;
using namespace zv::server;
using namespace zv::test;

namespace {

const QString kUser = QStringLiteral("42");

// Without a currency the account counts in the base currency, which init() leaves at CNY. The id
// also feeds the name and the creation time, so two accounts with different ids differ in both.
Asset account(qint64 id, int type, double money, const std::optional<QString>& currency = std::nullopt)
{
    Asset a(kUser);
    a.assetId = id;
    a.name = QStringLiteral("Account %1").arg(id);
    a.icon = QString();
    a.type = type;
    // The subtype follows the type: credit gives 21, debt or loan gives 51, everything else 12.
    // Tests that need another subtype, such as a loan or plain cash, overwrite it afterwards.
    a.stype = type == Asset::kTypeCredit ? 21 : type == Asset::kTypeDebtLoan ? 51 : 12;
    a.money = money;
    a.currency = currency;
    a.createtime = 1715000000 + id;
    return a;
}

// The price is the worth of one unit in the base currency: 10 USD at a price of 7 count as 70 CNY.
// The code doubles as name and sign because no test here looks at those.
Currency rate(const QString& code, double price)
{
    Currency c;
    c.symbol = code;
    c.name = code;
    c.sign = code;
    c.baseprice = price;
    return c;
}

// Keeps the order of the widgets, so comparing the result checks the order of the buttons as well
// as their presence.
QStringList objectNames(const QList<QWidget*>& widgets)
{
    QStringList out;
    for (QWidget* w : widgets)
        out << w->objectName();
    return out;
}

} // namespace

class TestAssetListPage : public QObject
{
    Q_OBJECT

private:
    // The two services are built on this fixture's server, so the fixture has to outlive them. It
    // is declared first for that reason, which also makes it the last member to be destroyed.
    std::unique_ptr<ApiTestFixture> m_fixture;
    std::unique_ptr<AssetListService> m_assets;
    std::unique_ptr<CurrencyListService> m_currencies;
    std::unique_ptr<TempDatabase> m_db;

private Q_SLOTS:
    // Qt Test runs this before every test function and again before each data row, so no row sees
    // the rows, calls or toasts of the one before it.
    void init()
    {
        m_fixture = std::make_unique<ApiTestFixture>();
        QVERIFY(m_fixture->started);
        m_assets = std::make_unique<AssetListService>(m_fixture->server);
        m_currencies = std::make_unique<CurrencyListService>(m_fixture->server);
        m_currencies->setCurrencies({CurrencyListService::currency("CNY", 1), CurrencyListService::currency("USD", 7)});
        m_db = std::make_unique<TempDatabase>(QStringLiteral("assetpage"));
        m_fixture->signIn(kUser, QStringLiteral("tok"));
        // The account manager survives from test to test. It is emptied first and then given the
        // same user and token as the fixture, so that both agree on who is signed in.
        AccountManager::instance().resetForTest();
        QVERIFY(AccountManager::instance().onPreLogin(User(kUser), QStringLiteral("tok")));
        UserApiConfigs::onLogout(); // base currency CNY
        EventBus::eventBus().clear();
        NamedPages::reset();
        // The hook is static, and debtLoanEntry() sets it to a lambda that refers to one of its
        // own local variables. Clearing it here keeps a later test from calling into a list that
        // no longer exists.
        DebtLoanEntryWidget::openDebtLoanHome = nullptr;
    }
    // Runs after failed tests too. The order is the reverse of init(): the services go before the
    // fixture whose server they use.
    void cleanup()
    {
        AccountManager::instance().resetForTest();
        EventBus::eventBus().clear();
        NamedPages::reset();
        m_db.reset();
        m_currencies.reset();
        m_assets.reset();
        m_fixture.reset();
    }

    // The rows for 0.299 and 0.3 pin the start of Normal and show that the bound itself belongs to
    // the higher level. The remaining rows take one sample for each further level and do not fix
    // where Danger begins.
    void debtRatioLevels_data()
    {
        QTest::addColumn<double>("ratio");
        QTest::addColumn<int>("level");
        QTest::newRow("none") << 0.0 << int(DebtRatio::Level::Low);
        QTest::newRow("just below 0.3") << 0.299 << int(DebtRatio::Level::Low);
        QTest::newRow("0.3") << 0.3 << int(DebtRatio::Level::Normal);
        QTest::newRow("0.5") << 0.5 << int(DebtRatio::Level::Alert);
        QTest::newRow("0.7") << 0.7 << int(DebtRatio::Level::High);
        QTest::newRow("1.6") << 1.6 << int(DebtRatio::Level::Danger);
    }
    void debtRatioLevels()
    {
        QFETCH(double, ratio);
        QFETCH(int, level);
        QCOMPARE(int(DebtRatio::levelOf(ratio)), level);
    }

    // The filled part is held between 0 and 1. Not-a-number needs its own row because it compares
    // false with both limits, so a plain clamp would hand it on to the painting code; the bar has
    // to show 0 instead.
    void percentBar_data()
    {
        QTest::addColumn<double>("ratio");
        QTest::addColumn<double>("fill");
        QTest::newRow("a quarter") << 0.25 << 0.25;
        QTest::newRow("above 1 fills the bar") << 1.6 << 1.0;
        QTest::newRow("negative") << -0.2 << 0.0;
        QTest::newRow("not a number") << std::nan("") << 0.0;
    }
    void percentBar()
    {
        QFETCH(double, ratio);
        QFETCH(double, fill);
        BalanceSheetEntryPercentWidget bar(ratio);
        QCOMPARE(bar.fillFraction(), fill);
        QCOMPARE(bar.height(), 8);
        // Only the drawn length is capped. A ratio of 1.6 fills the bar to 1.0, yet the level must
        // still come from 1.6. The exact comparison works because the value is the same literal as
        // in the data row.
        if (ratio == 1.6)
            QCOMPARE(bar.level(), DebtRatio::Level::Danger); // the level of the uncapped ratio
    }

    void topHeaderWhileConverting()
    {
        AssetStat stat;
        // USD is present in the price map but holds a default Currency without a price. That is
        // what puts the stat into the converting state, as the next check confirms.
        stat.setAssetList({account(1, Asset::kTypeCash, 100), account(2, Asset::kTypeCash, 10, "USD")}, 0, true,
                          true, CurrencyConvertor::PriceMap{{"CNY", rate("CNY", 1)}, {"USD", Currency()}});
        QVERIFY(stat.needConvertCurrency());
        AssetTopHeaderWidget header(stat);
        QCOMPARE(header.totalItem()->valueLabel()->text(), S::currency_converting());
        QCOMPARE(header.debtItem()->valueLabel()->text(), S::currency_converting());
        // The net amount is shown even while a rate is missing, and it counts only what can be
        // counted: the 100 CNY, without the 10 USD.
        QCOMPARE(header.netLabel()->text(), formatMoney(100));
        // The group total stays empty meanwhile.
        QCOMPARE(AssetGroupCommonWidget::totalText(stat, stat.itemList().at(0)), QString());
    }

    void topHeaderTotals()
    {
        AssetStat stat;
        Asset debt = account(3, Asset::kTypeDebtLoan, -2000);
        stat.setAssetList({account(1, Asset::kTypeCash, 500), account(2, Asset::kTypeCredit, -300), debt}, 0, true,
                          true, CurrencyConvertor::PriceMap{{"CNY", rate("CNY", 1)}});
        // The expected texts are built from the stat's own getters, so this test ties each label
        // to the right total and leaves the sums themselves to other tests.
        AssetTopHeaderWidget header(stat);
        QCOMPARE(header.totalItem()->valueLabel()->text(), formatMoney(stat.getTotalMoney()));
        QCOMPARE(header.debtItem()->valueLabel()->text(), formatMoney(stat.getTotalLiability()));
        // The message has two lines, with debts first and credit cards second, because the
        // liability in the header combines both.
        QCOMPARE(AssetTopHeaderWidget::debtMessage(stat),
                 S::title_total_debt() + ": " + formatMoney(stat.debtLeft()) + "\n" + S::credit_card_title() +
                     ": " + formatMoney(stat.getTotalCredit()));
    }

    void totalTapOpensDetailsOnlyWithSeveralCurrencies_data()
    {
        QTest::addColumn<bool>("foreign");
        QTest::newRow("one currency") << false;
        QTest::newRow("USD and the base currency") << true;
    }
    // A breakdown by currency only tells the user something when there are at least two, so the
    // tap opens no sheet for the single CNY account.
    void totalTapOpensDetailsOnlyWithSeveralCurrencies()
    {
        QFETCH(bool, foreign);
        AssetStat stat;
        QList<Asset> assets{account(1, Asset::kTypeCash, 100)};
        CurrencyConvertor::PriceMap prices{{"CNY", rate("CNY", 1)}};
        if (foreign) {
            assets << account(2, Asset::kTypeCash, 10, "USD");
            prices.insert("USD", rate("USD", 7));
        }
        // Both currencies have a price here, so the stat is not converting and the number of
        // currencies alone decides whether the sheet opens.
        stat.setAssetList(assets, 0, true, true, prices);
        auto* header = new AssetTopHeaderWidget(stat);
        PageHost host(header);
        header->onClickTotal();
        auto* sheet = host.widget.findChild<CurrencySetDetailSheet*>();
        // One comparison covers both rows: the sheet has to exist with USD and has to be absent
        // without it.
        QCOMPARE(sheet != nullptr, foreign);
        if (foreign) {
            const auto lines = CurrencySetDetailSheet::linesOf(*stat.moneySet(), prices);
            QCOMPARE(lines.size(), 2);
            QCOMPARE(lines.at(1).code, QStringLiteral("USD"));
            // The base currency comes first, so USD is at index 1. Its value in the base currency
            // is 10 × 7 = 70, shown with the base currency's sign.
            QCOMPARE(lines.at(1).inBase, formatMoney(70, {.currencySign = CurrencyHelper::getCurrencySign()}));
        }
    }

    void debtTapDoesNothingWhileConverting()
    {
        AssetStat stat;
        // The only account is in a currency without a price, so there is no final debt figure to
        // explain and the tap must not open an overlay.
        stat.setAssetList({account(2, Asset::kTypeCash, 10, "USD")}, 0, true, true,
                          CurrencyConvertor::PriceMap{{"USD", Currency()}});
        auto* header = new AssetTopHeaderWidget(stat);
        PageHost host(header);
        header->onClickDebt();
        QVERIFY(!ModalOverlay::topOf(header));
    }

    void installmentLine_data()
    {
        QTest::addColumn<double>("money");
        QTest::addColumn<bool>("shown");
        QTest::newRow("nothing owed") << 0.0 << false;
        QTest::newRow("negative") << -5.0 << false;
        QTest::newRow("owed") << 1234.5 << true;
    }
    // The widget takes the owed amount as a positive number and shows it as negative: 1234.5
    // appears as formatMoney(-1234.5). Zero and negative amounts hide the line altogether.
    void installmentLine()
    {
        QFETCH(double, money);
        QFETCH(bool, shown);
        auto* line = new AssetInstallmentWidget(money);
        QCOMPARE(line->isShown(), shown);
        if (!shown) {
            // This line was never given to a host and has no parent, so the test has to delete it
            // itself.
            delete line;
            return;
        }
        QCOMPARE(line->amountLabel()->text(), formatMoney(-money));
        PageHost host(line);
        line->tap();
        // init() emptied the record of opened pages, so a size of 1 means that this single tap
        // opened exactly one page.
        QCOMPARE(NamedPages::opened().size(), 1);
        QCOMPARE(NamedPages::opened().at(0).name, QString(PageNames::kRepeatTaskTab));
        QCOMPARE(NamedPages::opened().at(0).args.value("initialTab").toInt(), 0);
    }

    void creditGroupShowsInstallmentsOnlyWhenOpen_data()
    {
        QTest::addColumn<bool>("collapsed");
        QTest::newRow("open") << false;
        QTest::newRow("collapsed") << true;
    }
    // Collapsing removes the installment line and turns the arrow to the right, but the group's
    // total stays readable in both states.
    void creditGroupShowsInstallmentsOnlyWhenOpen()
    {
        QFETCH(bool, collapsed);
        AssetStat stat;
        stat.setAssetList({account(2, Asset::kTypeCredit, -300)}, 0, true, true,
                          CurrencyConvertor::PriceMap{{"CNY", rate("CNY", 1)}}, false);
        const AssetItem header = stat.itemList().at(0);
        // The first item of the list is the group's header and not the card, and the group widget
        // is built from that header.
        QVERIFY(header.isHeader());
        AssetGroupCreditWidget group(stat, header, collapsed, 100, {});
        QCOMPARE(group.installment() != nullptr, !collapsed);
        QCOMPARE(group.line()->arrow()->pointsRight(), collapsed);
        QCOMPARE(group.line()->totalLabel()->text(), formatMoney(-300));
    }

    void debtLoanEntry()
    {
        AssetStat stat;
        Asset debt = account(3, Asset::kTypeDebtLoan, -2000);
        Asset loan = account(4, Asset::kTypeDebtLoan, 300);
        // Debts and loans share one type and differ only in the subtype. account() already gave
        // both 51, so the loan has to be changed here to land on the other half.
        loan.stype = Asset::kSTypeLoan;
        stat.setAssetList({debt, loan}, 0, true, true, CurrencyConvertor::PriceMap{{"CNY", rate("CNY", 1)}});
        QCOMPARE(stat.debtLeft(), -2000.0);
        auto* entry = new DebtLoanEntryWidget(stat);
        QVERIFY(entry->isShown());
        // A debt is kept as a negative balance, -2000, but the entry shows it without the sign
        // because the half it stands in already says what it is.
        QCOMPARE(entry->debtLabel()->text(), formatMoney(2000));
        QCOMPARE(entry->loanLabel()->text(), formatMoney(300));
        QList<int> opened;
        DebtLoanEntryWidget::openDebtLoanHome = [&](QWidget*, int stype) { opened << stype; };
        PageHost host(entry);
        entry->debtHalf()->tap();
        entry->loanHalf()->tap();
        // Each half passes its own subtype to the hook, 51 for debts and 52 for loans. The list
        // keeps the order of the taps, so swapped halves would fail here.
        QCOMPARE(opened, (QList<int>{51, 52}));
    }

    // init() signed the user in at the fixture and at the account manager, so both have to be
    // undone. The entry then takes no height, which lets the page keep a "debt" row in its list
    // when nobody is signed in.
    void debtLoanEntrySignedOut()
    {
        m_fixture->signOut();
        AccountManager::instance().resetForTest();
        AssetStat stat;
        DebtLoanEntryWidget entry(stat);
        QVERIFY(!entry.isShown());
        QCOMPARE(entry.height(), 0);
    }

    // The order of the titles is part of the check. The optional lines are placed around the two
    // fixed ones: bank and initial value before them, the remark after them.
    void infoSheetLines_data()
    {
        QTest::addColumn<bool>("full");
        QTest::addColumn<QStringList>("titles");
        QTest::newRow("plain cash") << false << QStringList{S::common_create_time(), S::account_in_count()};
        QTest::newRow("bank account with everything")
            << true << QStringList{S::common_bank(), S::asset_init_value(), S::common_create_time(),
                                   S::account_in_count(), S::remark()};
    }
    void infoSheetLines()
    {
        QFETCH(bool, full);
        QFETCH(QStringList, titles);
        Asset a = account(1, Asset::kTypeCash, 5);
        // The type stays cash in both rows; the subtype tells a bank account, 12, from plain cash,
        // 11.
        a.stype = full ? 12 : 11;
        if (full) {
            AssetExtra extra;
            extra.bank = QStringLiteral("Bank <b>");
            extra.initmoney = 100;
            a.extra = extra;
            a.remark = QStringLiteral("note");
            a.incount = 0;
        }
        const auto lines = AssetInfoSheet::linesOf(a);
        QStringList got;
        for (const auto& line : lines)
            got << line.title;
        QCOMPARE(got, titles);
        // The line saying whether the account is counted moves with the optional lines: two lines
        // come before the creation time in the full case, so it sits at index 3 instead of 1.
        // Setting incount to 0 gives "no", and the untouched default gives "yes".
        QCOMPARE(lines.at(full ? 3 : 1).value, full ? S::common_no() : S::common_yes());
        int deletes = 0;
        // The sheet does not delete anything itself. Its only title button calls the function
        // passed in, and the counter shows that one click calls it once.
        AssetInfoSheet sheet(a, [&] { ++deletes; });
        QCOMPARE(sheet.remarkLine() != nullptr, full);
        QCOMPARE(sheet.titleWidget()->actionButtons().size(), 1);
        sheet.titleWidget()->actionButtons().at(0)->click();
        QCOMPARE(deletes, 1);
        if (full) {
            // The recorder has to exist before the tap to catch the copied text. Only the remark
            // itself is copied, without its title.
            RecordingClipboard clipboard;
            qobject_cast<TapSurface*>(sheet.remarkLine())->tap();
            QCOMPARE(clipboard.texts, QStringList{"note"});
        }
    }

    void pageSignedOut()
    {
        m_fixture->signOut();
        AccountManager::instance().resetForTest();
        auto* page = BasePage::create<AssetListPage>();
        PageHost host(page);
        // Four rows are expected, so the test waits until the lazy list has built at least that
        // many before it reads anything.
        QTRY_VERIFY(page->list()->builtCount() >= 4);
        QCOMPARE(objectNames(page->appBar()->actions()), QStringList{"addAction"});
        QVERIFY(!page->refreshButton());
        // Signed out, a hint takes the place of the groups and the footer. The add button stays,
        // but using it only shows a toast and sends no request.
        QTRY_COMPARE(page->entryKinds(), (QStringList{"header", "sheet", "debt", "hint"}));
        page->onAdd();
        QCOMPARE(m_fixture->toasts.messages.size(), 1);
        QVERIFY(m_assets->calls().isEmpty());
    }

    // The page's listener follows the application by itself; a second
    // connection asked the server twice on every return.
    void returnAfterAnHourAsksOnce()
    {
        m_assets->setAssets(kUser, 0, {account(1, Asset::kTypeCash, 100).toJson()});
        auto* page = BasePage::create<AssetListPage>();
        PageHost host(page);
        // The request made on opening has to be finished first, so that the second one can only
        // come from the return to the application.
        QTRY_COMPARE(m_assets->calls().size(), 1);
        QTRY_VERIFY(!page->state()->isRefreshing());
        // The clock moves two hours, 7,200,000 ms, between going inactive and becoming active,
        // well past the one hour after which a return asks the server. The signals are emitted by
        // hand because the test cannot send the real application to the background.
        FakeClock clock(1'700'000'000'000);
        Q_EMIT qGuiApp->applicationStateChanged(Qt::ApplicationInactive);
        clock.advanceMs(2 * 3600 * 1000);
        Q_EMIT qGuiApp->applicationStateChanged(Qt::ApplicationActive);
        QTRY_VERIFY(!page->state()->isRefreshing());
        QCOMPARE(m_assets->calls().size(), 2);
    }

    void pageSignedInShowsTheServerList()
    {
        m_assets->setAssets(kUser, 0,
                            {account(1, Asset::kTypeCash, 100).toJson(), account(2, Asset::kTypeCredit, -30).toJson()});
        auto* page = BasePage::create<AssetListPage>();
        PageHost host(page);
        QCOMPARE(objectNames(page->appBar()->actions()),
                 (QStringList{"refreshAction", "hiddenAssetsAction", "addAction"}));
        QTRY_COMPARE(m_assets->calls().size(), 1);
        QTRY_VERIFY(!page->state()->isRefreshing());
        // The server sends the cash account first, yet the credit group stands above the cash
        // group: the list is ordered by group and not by the server's order.
        QTRY_COMPARE(page->entryKinds(),
                     (QStringList{"header", "sheet", "debt", "group:2", "asset:2", "group:1", "asset:1", "footer"}));
    }

    void collapsingAGroupLeavesEmptyBoxes()
    {
        m_assets->setAssets(kUser, 0, {account(1, Asset::kTypeCash, 1).toJson()});
        auto* page = BasePage::create<AssetListPage>();
        PageHost host(page);
        QTRY_COMPARE(m_assets->calls().size(), 1);
        QTRY_VERIFY(!page->state()->isRefreshing());
        QTRY_COMPARE(page->entryKinds(), (QStringList{"header", "sheet", "debt", "group:1", "asset:1", "footer"}));
        page->state()->toggleGroup(0);
        // The hidden account's row becomes an empty one instead of going away, so the list still
        // has six rows and the footer keeps its index.
        QTRY_COMPARE(page->entryKinds(), (QStringList{"header", "sheet", "debt", "group:1", "empty", "footer"}));
        QVERIFY(KV::containsKey(kUser + QStringLiteral("_asset_visible_type_1")));
        // The default passed is true, so a missing entry would read as visible. Only a stored
        // false satisfies this line.
        QCOMPARE(KV::getSysBool(kUser + QStringLiteral("_asset_visible_type_1"), true), false);
    }

    void phoneWidthHasNoBar()
    {
        auto* page = BasePage::create<AssetListPage>();
        // At a width of 400 the page builds no bar of its own, which is why code that uses
        // appBar() has to expect null.
        PageHost host(page, {400, 860});
        QTRY_VERIFY(!page->appBar());
    }

    void f5Refreshes()
    {
        auto* page = BasePage::create<AssetListPage>();
        PageHost host(page);
        // The first load has to be over before the key is pressed; otherwise the second request
        // could not be put down to F5.
        QTRY_COMPARE(m_assets->calls().size(), 1);
        QTRY_VERIFY(!page->state()->isRefreshing());
        QTest::keyClick(page, Qt::Key_F5);
        QTRY_COMPARE(m_assets->calls().size(), 2);
    }

    void hiddenPageListsHiddenAssets()
    {
        Asset hidden = account(7, Asset::kTypeCash, 3);
        hidden.status = Asset::kStatusHidden;
        m_assets->setAssets(kUser, 2, {hidden.toJson()});
        auto* page = BasePage::create<HideAssetListPage>();
        PageHost host(page);
        QTRY_COMPARE(m_assets->calls().size(), 1);
        // The second part of a recorded call is the requested status. 2 asks for hidden assets,
        // while the normal page asks for 0.
        QCOMPARE(m_assets->calls().at(0).second, 2);
        // One hidden asset gives three rows, since the list also builds rows that are not assets.
        QTRY_VERIFY(page->list()->rowCount() == 3);
    }
};

// The include that follows pulls in the meta-object code, which is needed here because a class
// with Q_OBJECT is defined in a .cpp file. It has to come after the class.
ZV_TEST_MAIN(TestAssetListPage)
#include "tst_asset_list_page.moc"
