/*
 * Drives the balance sheet card of the asset list against a scripted API server and checks its
 * figures, where a tap leads, and the switch that hides it. Accounts made by hand go through
 * sheetOf into a sheet, and the card is tested either on its own or as row 1 of an AssetListPage.
 * The init step signs a user in and turns the switch on; tests that hide the module then walk the
 * menu and the dialog through openConfirmation. The switch is read from both UserApiConfigs and
 * HomeState, which outlive a single card, so the tests set and check the two together.
 */
#include "core/core_hooks.h"
#include "core/event_bus.h"
#include "core/kv.h"
#include "core/user_api_configs.h"
#include "i18n/s.h"
#include "model/asset_stat.h"
#include "model/balance_sheet.h"
#include "model/filter/date_filter.h"
#include "model/home/home_state.h"
#include "model/user.h"
#include "net/account_manager.h"
#include "support/asset_screen_fixture.h"
#include "support/page_host.h"
#include "support/test_main.h"
#include "ui/asset/list/asset_balance_sheet_widget.h"
#include "ui/asset/list/asset_list_page.h"
#include "ui/asset/list/asset_list_state.h"
#include "ui/asset/list/balance_sheet_entry_percent_widget.h"
#include "ui/kit/dialog_overlay.h"
#include "ui/kit/modal_overlay.h"
#include "ui/kit/option/tap_surface.h"
#include "ui/kit/page_navigator.h"
#include "ui/kit/sheet/lazy_widget_list.h"
#include "ui/kit/zv_dialog_button.h"
#include "ui/kit/zv_dialog_react.h"
#include "ui/kit/zv_simple_dialog_option.h"
#include "ui/kit/zv_simple_dialog_option_cancel.h"
#include "ui/namedpages/named_pages.h"

#include <QAbstractButton>
#include <QJsonDocument>
#include <QLabel>
#include <QVBoxLayout>
#include <memory>

using namespace zv;
using namespace zv::server;
using namespace zv::test;

namespace {

const QString kUser = QStringLiteral("42");

// The stype argument is ignored for credit accounts, which get 21 whatever the caller passes. The
// creation time is offset by the id, so accounts with different ids have different times: id 3
// gives 1715000003.
Asset account(qint64 id, int type, double money, int stype = 12)
{
    Asset a(kUser);
    a.assetId = id;
    a.name = QStringLiteral("Account %1").arg(id);
    a.icon = QString();
    a.type = type;
    a.stype = type == Asset::kTypeCredit ? 21 : stype;
    a.money = money;
    a.createtime = 1715000000 + id;
    return a;
}

/// The month's sheet of these assets.
BalanceSheet sheetOf(const QList<Asset>& assets)
{
    AssetStat stat;
    // CNY at base price 1 is the sole entry of the price map, so the accounts built here need no
    // other rate.
    Currency cny;
    cny.symbol = QStringLiteral("CNY");
    cny.baseprice = 1;
    stat.setAssetList(assets, 0, true, true, CurrencyConvertor::PriceMap{{cny.symbol, cny}}, false);
    return BalanceSheet::newSheetFromAssetStat(stat, DateFilter::newMonthFilter());
}

// Stores the switch first and then has HomeState reload it. In the other order HomeState would
// reload the old value, and the two readings that the tests compare could disagree.
void setSwitch(bool on)
{
    UserApiConfigs::updateUserSwitch(QStringLiteral("assetrecord"), on ? 1 : 0);
    HomeState::instance().reloadBalanceSheetSwitch();
}

} // namespace

// QTest keeps table cells as QVariant, so the list type has to be known to the meta-type system
// before addColumn and QFETCH can use it in cardReadsTheSheet.
Q_DECLARE_METATYPE(QList<zv::Asset>)

class TestAssetBalanceSheetCard : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<AssetScreenFixture> m_screen;
    // Borrowed from m_screen, like m_assets below: both are set in init and must not be used once
    // cleanup has destroyed the screen.
    ApiTestFixture* m_fixture = nullptr;
    AssetListService* m_assets = nullptr;
    // The decoded "v" field of the updateconfig requests, in order of arrival. It is filled by the
    // handler that init installs, so a test that installs its own handler leaves it empty.
    QList<QJsonObject> m_configPosts;

    /// The card of the page's second row once the list is in.
    AssetBalanceSheetWidget* pageCard(AssetListPage* page)
    {
        // QTRY_VERIFY contains a bare return, which does not compile in a function that returns a
        // pointer; the lambda gives it a void function to return from.
        [&] { QTRY_VERIFY(page->list()->rowWidget(1)); }();
        // Null when the row exists but holds no card, which is how the page tests recognise a
        // hidden module.
        return page->list()->rowWidget(1)->findChild<AssetBalanceSheetWidget*>();
    }

    /// The menu, its one action, then the confirmation dialog.
    ZVDialogReact* openConfirmation(AssetBalanceSheetWidget* card)
    {
        // Returns null as soon as a step differs from the expected path, so callers need a single
        // QVERIFY on the result to cover the whole walk.
        DialogOverlay* sheet = card->showOptionDialog();
        if (!sheet)
            return nullptr;
        QList<ZVSimpleDialogOption*> options;
        // The search by base type also finds the cancel entry, so that one is filtered out before
        // the options are counted; otherwise the size check for one action would fail.
        for (auto* option : sheet->findChildren<ZVSimpleDialogOption*>()) {
            if (!qobject_cast<ZVSimpleDialogOptionCancel*>(option))
                options << option;
        }
        if (options.size() != 1 || options.at(0)->text() != S::asset_balance_sheet_entry_hide_title())
            return nullptr;
        options.at(0)->click();
        // The menu has to be closed by the click itself. Checking this first also keeps the next
        // lookup from mistaking a menu that is still open for the confirmation.
        if (!sheet->isClosed())
            return nullptr;
        auto* dialog = qobject_cast<DialogOverlay*>(ModalOverlay::topOf(card));
        return dialog ? dialog->findChild<ZVDialogReact*>() : nullptr;
    }

private Q_SLOTS:
    void init()
    {
        m_screen = std::make_unique<AssetScreenFixture>(kUser, QStringLiteral("sheetcard"));
        QVERIFY(m_screen->ready);
        m_fixture = m_screen->api.get();
        m_assets = &m_screen->assets;
        // A static hook shared by all cards. With it null, a tap goes through NamedPages, which
        // tapOpensTheTrendWithTheSheet relies on for its first half.
        AssetBalanceSheetWidget::openAssetTrend = nullptr;
        m_configPosts.clear();
        m_fixture->server.setHandler(
            QStringLiteral("user"), QStringLiteral("updateconfig"), [this](const ServerRequest& r) {
                m_configPosts << QJsonDocument::fromJson(r.field("v").toUtf8()).object();
                return ServerReply::okWithoutData();
            });
        // Each test starts with the module on. This must not itself send updateconfig, because the
        // cancel and signed-out tests expect the server to have seen no such request.
        setSwitch(true);
    }
    void cleanup()
    {
        // A test may have left a lambda here that captures its own locals by reference; clearing
        // it keeps a later card from calling into a finished test.
        AssetBalanceSheetWidget::openAssetTrend = nullptr;
        m_screen.reset();
    }

    void ratio_data()
    {
        QTest::addColumn<double>("assets");
        QTest::addColumn<double>("liabilities");
        QTest::addColumn<double>("ratio");
        QTest::addColumn<QString>("text");
        // Liabilities arrive as a negative total, and the ratio is their size over the assets:
        // 2000 / 8000 = 0.25, shown as 25.00%. It is not capped at 1, so 6000 / 4000 gives
        // 150.00%.
        QTest::newRow("a quarter") << 8000.0 << -2000.0 << 0.25 << "25.00%";
        QTest::newRow("ten thousand against 2,500") << 10000.0 << -2500.0 << 0.25 << "25.00%";
        QTest::newRow("more debt than assets") << 4000.0 << -6000.0 << 1.5 << "150.00%";
        QTest::newRow("15,000 against 10,000") << 10000.0 << -15000.0 << 1.5 << "150.00%";
        // With assets at zero or below there is nothing sensible to divide by, so any debt counts
        // as a full 100%. Without debt the result is 0, even when assets are zero too.
        QTest::newRow("debt without assets") << 0.0 << -50.0 << 1.0 << "100.00%";
        QTest::newRow("debt with negative assets") << -10.0 << -100.0 << 1.0 << "100.00%";
        QTest::newRow("no liabilities") << 5000.0 << 0.0 << 0.0 << "0.00%";
        QTest::newRow("nothing at all") << 0.0 << 0.0 << 0.0 << "0.00%";
        // A total above zero is not debt, so the result is 0 and not 30%.
        QTest::newRow("a positive liability total") << 100.0 << 30.0 << 0.0 << "0.00%";
        QTest::newRow("a third") << 300.0 << -100.0 << 1.0 / 3 << "33.33%";
    }
    void ratio()
    {
        QFETCH(double, assets);
        QFETCH(double, liabilities);
        QFETCH(QString, text);
        const double got = AssetBalanceSheetWidget::debtRatio(assets, liabilities);
        // QTEST reads the expected value from the "ratio" column itself, which is why that column
        // is not fetched above. Doubles are compared with a tolerance, as 1.0 / 3 needs.
        QTEST(got, "ratio");
        QCOMPARE(AssetBalanceSheetWidget::ratioText(got), text);
    }

    void cardReadsTheSheet_data()
    {
        QTest::addColumn<QList<Asset>>("assets");
        QTest::addColumn<QString>("count");
        QTest::addColumn<QString>("ratio");
        // Assets are 6000 + 2000 = 8000 and liabilities 1500 + 500 = 2000, hence two of each and
        // 2000 / 8000 = 25.00%.
        QTest::newRow("two assets, a card in debt and a debt")
            << QList<Asset>{account(1, Asset::kTypeCash, 6000), account(2, Asset::kTypeInvest, 2000),
                            account(3, Asset::kTypeCredit, -1500), account(4, Asset::kTypeDebtLoan, -500, 51)}
            << "2 assets | 2 liabilities"
            << "25.00%";
        // The sign of the balance, not the account type, puts a credit account on one side or the
        // other: 300 is an asset here, while -50 in the next row is a liability.
        QTest::newRow("a card in credit counts as an asset")
            << QList<Asset>{account(1, Asset::kTypeCredit, 300)} << "1 assets | 0 liabilities"
            << "0.00%";
        QTest::newRow("only liabilities")
            << QList<Asset>{account(3, Asset::kTypeCredit, -50)} << "0 assets | 1 liabilities"
            << "100.00%";
        QTest::newRow("empty") << QList<Asset>{} << "0 assets | 0 liabilities"
                               << "0.00%";
    }
    void cardReadsTheSheet()
    {
        QFETCH(QList<Asset>, assets);
        QFETCH(QString, count);
        QFETCH(QString, ratio);
        AssetBalanceSheetWidget card(sheetOf(assets));
        // Holds for the empty row as well: a sheet without accounts still shows its card, with
        // zero counts.
        QVERIFY(card.isShown());
        QCOMPARE(card.countLabel()->text(), count);
        QCOMPARE(card.ratioLabel()->text(), ratio);
        // The bar carries its own ratio, so it is formatted the same way and compared, to catch a
        // bar that drifts from the label.
        QCOMPARE(AssetBalanceSheetWidget::ratioText(card.bar()->ratio()), ratio);
    }

    void emptyWhileTheSwitchIsOff()
    {
        // Switched off before the card is built. The sheet has an account in it, so the zero
        // height can come from the switch alone.
        setSwitch(false);
        AssetBalanceSheetWidget card(sheetOf({account(1, Asset::kTypeCash, 5)}));
        QVERIFY(!card.isShown());
        QCOMPARE(card.height(), 0);
    }

    void tapOpensTheTrendWithTheSheet()
    {
        const BalanceSheet sheet = sheetOf({account(1, Asset::kTypeCash, 5)});
        auto* card = new AssetBalanceSheetWidget(sheet);
        PageHost host(card);
        card->card()->tap();
        QCOMPARE(NamedPages::opened().size(), 1);
        QCOMPARE(NamedPages::opened().at(0).name, QStringLiteral("AssetTrendPage"));
        QCOMPARE(NamedPages::opened().at(0).args.value("time").toLongLong(), sheet.timeInSec);
        QList<qint64> trends;
        // Once the hook is set, openTrend hands it the sheet; the timestamp shows that it is the
        // same sheet the card was built from.
        AssetBalanceSheetWidget::openAssetTrend = [&](QWidget*, const BalanceSheet& s) {
            trends << s.timeInSec;
        };
        card->openTrend();
        QCOMPARE(trends, QList<qint64>{sheet.timeInSec});
    }

    void hidingTheModule()
    {
        m_assets->setAssets(
            kUser, 0,
            {account(1, Asset::kTypeCash, 8000).toJson(), account(2, Asset::kTypeCredit, -2000).toJson()});
        auto* page = BasePage::create<AssetListPage>();
        PageHost host(page);
        // The request is awaited before the refreshing flag, since that flag could still be false
        // before loading has begun and the second wait would then pass too early.
        QTRY_COMPARE(m_assets->calls().size(), 1);
        QTRY_VERIFY(!page->state()->isRefreshing());
        AssetBalanceSheetWidget* card = pageCard(page);
        QVERIFY(card);
        QTRY_COMPARE(card->ratioLabel()->text(), QStringLiteral("25.00%"));

        ZVDialogReact* dialog = openConfirmation(card);
        QVERIFY(dialog);
        QCOMPARE(dialog->findChild<QLabel*>("dialogMessage")->text(),
                 S::asset_balance_sheet_entry_hide_msg1() + "\n" + S::asset_balance_sheet_entry_hide_msg2());
        QCOMPARE(dialog->confirmButton()->text(), S::common_confirm());
        QTest::mouseClick(dialog->confirmButton(), Qt::LeftButton);

        // Checked without waiting: the local switch changes on the click, before the server's
        // answer is looked at.
        QVERIFY(!HomeState::instance().balanceSheetSwitch());
        QVERIFY(!UserApiConfigs::isAssetRecordOpened());
        // Looks the card up again, as the earlier pointer may no longer be valid once the row has
        // been refreshed.
        QTRY_VERIFY(!pageCard(page));
        // The hidden module keeps its entry in the list and shrinks to height 0, so the rows after
        // it keep their indexes.
        QCOMPARE(page->entryKinds().at(1), QStringLiteral("sheet"));
        QCOMPARE(page->list()->rowWidget(1)->height(), 0);
        QTRY_COMPARE(m_configPosts.size(), 1);
        // The post carries just the changed key. The extra parentheses keep the commas inside the
        // braces from splitting the macro's arguments.
        QCOMPARE(m_configPosts.at(0), (QJsonObject{{"assetrecord", 0}}));
        QCOMPARE(m_fixture->server.requestsTo("user/updateconfig").at(0).field("uid"), kUser);
    }

    void failedServerUpdateKeepsTheModuleHidden()
    {
        m_fixture->server.setHandler(
            QStringLiteral("user"), QStringLiteral("updateconfig"),
            [](const ServerRequest&) { return ServerReply::raw(500, QByteArrayLiteral("down")); });
        auto* card = new AssetBalanceSheetWidget(sheetOf({account(1, Asset::kTypeCash, 5)}));
        PageHost host(card);
        ZVDialogReact* dialog = openConfirmation(card);
        QVERIFY(dialog);
        QTest::mouseClick(dialog->confirmButton(), Qt::LeftButton);
        QTRY_COMPARE(m_fixture->server.requestsTo("user/updateconfig").size(), 1);
        // The server has counted the request, but the card's side may not have handled the 500
        // yet. The pause gives it time, so that a rollback would show in the checks below.
        QTest::qWait(50);
        QVERIFY(!HomeState::instance().balanceSheetSwitch());
        QVERIFY(!UserApiConfigs::isAssetRecordOpened());
    }

    void cancelAtEitherStepKeepsTheModule_data()
    {
        QTest::addColumn<bool>("atConfirmation");
        QTest::newRow("the action sheet") << false;
        QTest::newRow("the confirmation") << true;
    }
    void cancelAtEitherStepKeepsTheModule()
    {
        QFETCH(bool, atConfirmation);
        auto* card = new AssetBalanceSheetWidget(sheetOf({account(1, Asset::kTypeCash, 5)}));
        PageHost host(card);
        if (atConfirmation) {
            ZVDialogReact* dialog = openConfirmation(card);
            QVERIFY(dialog);
            QTest::mouseClick(dialog->cancelButton(), Qt::LeftButton);
        } else {
            DialogOverlay* sheet = card->showOptionDialog();
            QVERIFY(sheet);
            auto* cancel = sheet->findChild<ZVSimpleDialogOptionCancel*>();
            QVERIFY(cancel);
            cancel->click();
            QVERIFY(sheet->isClosed());
        }
        // Leaves time for a late request to arrive; without it the final check for no requests
        // could pass too soon.
        QTest::qWait(50);
        // A closed overlay may still be found for a while before it is gone, so both outcomes are
        // accepted.
        QVERIFY(!ModalOverlay::topOf(card) || ModalOverlay::topOf(card)->isClosed());
        QVERIFY(HomeState::instance().balanceSheetSwitch());
        QVERIFY(UserApiConfigs::isAssetRecordOpened());
        QVERIFY(m_fixture->server.requestsTo("user/updateconfig").isEmpty());
    }

    void signedOutTheMenuOpensNothing()
    {
        auto* card = new AssetBalanceSheetWidget(sheetOf({account(1, Asset::kTypeCash, 5)}));
        PageHost host(card);
        m_screen->signOut();
        // Created after signing out, so that the list holds just the toast raised by trying to
        // open the menu.
        ToastRecorder toasts;
        QVERIFY(!card->showOptionDialog());
        QCOMPARE(toasts.texts(), QStringList{S::login_check_not()});
        QVERIFY(!ModalOverlay::topOf(card));
        QTest::qWait(50);
        QVERIFY(m_fixture->server.requestsTo("user/updateconfig").isEmpty());
    }

    void theListFollowsTheSwitch()
    {
        setSwitch(false);
        auto* page = BasePage::create<AssetListPage>();
        PageHost host(page);
        QTRY_COMPARE(m_assets->calls().size(), 1);
        QTRY_VERIFY(!page->state()->isRefreshing());
        QVERIFY(!pageCard(page));
        // Another user with the module on signs in.
        UserApiConfigs::updateUserSwitch(QStringLiteral("assetrecord"), 1);
        // HomeState is deliberately not reloaded by hand here, unlike in setSwitch: the event
        // alone has to make the page pick up the new value.
        EventBus::eventBus().sendEvent(QStringLiteral("account.change"));
        QTRY_VERIFY(pageCard(page) && pageCard(page)->isShown());
    }
};

ZV_TEST_MAIN(TestAssetBalanceSheetCard)
#include "tst_asset_balance_sheet_card.moc"
