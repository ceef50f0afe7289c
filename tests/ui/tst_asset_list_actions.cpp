/*
 * Tests what can be done from the asset lists: hiding and unhiding, sorting, adding, collapsing
 * groups, refreshing on return and drawing icons. Pages run against a test server whose calls are
 * recorded, and their local table is read directly, which lets a test tell what happened locally
 * from what was sent. Dialogs are found through the overlay on top, and other pages through the
 * record of opened pages. The clock is fake, so an hour away takes no time.
 */
#include "core/core_hooks.h"
#include "core/event_bus.h"
#include "core/kv.h"
#include "core/user_api_configs.h"
#include "db/asset_dao.h"
#include "i18n/s.h"
#include "model/home/home_state.h"
#include "model/user.h"
#include "net/account_manager.h"
#include "support/asset_screen_fixture.h"
#include "support/fake_clock.h"
#include "support/page_host.h"
#include "support/temp_database.h"
#include "support/test_main.h"
#include "ui/asset/asset_editor_screens.h"
#include "ui/asset/assettype/choose_asset_type_sheet.h"
#include "ui/asset/build_asset_icon.h"
#include "ui/asset/list/asset_list_page.h"
#include "ui/asset/list/asset_list_state.h"
#include "ui/asset/list/hide_asset_list_page.h"
#include "ui/asset/list/hide_asset_list_state.h"
#include "ui/asset/submit/submit_asset_common_widget.h"
#include "ui/kit/circle_image.h"
#include "ui/kit/dialog_overlay.h"
#include "ui/kit/modal_overlay.h"
#include "ui/kit/page_lifecycle_listener.h"
#include "ui/kit/page_navigator.h"
#include "ui/kit/sheet/lazy_widget_list.h"
#include "ui/kit/zv_dialog_button.h"
#include "ui/kit/zv_dialog_react.h"
#include "ui/namedpages/named_pages.h"

#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QSignalSpy>
#include <QVBoxLayout>
#include <memory>

using namespace zv;
using namespace zv::server;
using namespace zv::test;

namespace {

const QString kUser = QStringLiteral("42");
// In milliseconds, as the fake clock is moved in them.
constexpr qint64 kMinute = 60LL * 1000;

// The subtype follows from the type: 21 for credit, 51 for debts and loans, 12 for the rest. The
// creation time grows with the id, so no two accounts with different ids share one.
Asset account(qint64 id, int type, double money)
{
    Asset a(kUser);
    a.assetId = id;
    a.name = QStringLiteral("Account %1").arg(id);
    a.icon = QString();
    a.type = type;
    a.stype = type == Asset::kTypeCredit ? 21 : type == Asset::kTypeDebtLoan ? 51 : 12;
    a.money = money;
    a.createtime = 1715000000 + id;
    return a;
}

// The subtype is built from the type, so type 5 has subtype 51.
AssetType typeOf(int type)
{
    AssetType t;
    t.type = type;
    t.stype = type * 10 + 1;
    t.name = QStringLiteral("Type %1").arg(type);
    return t;
}

// Gives null when nothing is on top, and also when the topmost overlay is not a dialog. Tests use
// that to show that no question was asked.
ZVDialogReact* topDialog(QWidget* context)
{
    auto* overlay = qobject_cast<DialogOverlay*>(ModalOverlay::topOf(context));
    return overlay ? overlay->findChild<ZVDialogReact*>() : nullptr;
}

// Reads the table itself, not what a page shows, and finds hidden assets too. A missing asset
// gives -1 and a failed read -100, so a failing comparison tells which it was.
int localStatus(qint64 id)
{
    const DbResult<QList<Asset>> rows = AssetDao().listAllAssets(kUser, -1);
    if (!rows.ok())
        return -100;
    for (const Asset& a : rows.value()) {
        if (a.assetId == id)
            return a.status;
    }
    return -1;
}

} // namespace

class TestAssetListActions : public QObject
{
    Q_OBJECT

private:
    // The screen fixture owns both the API fixture and the asset service, and the two raw pointers
    // below point into it.
    std::unique_ptr<FakeClock> m_clock;
    std::unique_ptr<AssetScreenFixture> m_screen;
    ApiTestFixture* m_fixture = nullptr;
    AssetListService* m_assets = nullptr;

    /// A page showing the server's list of shown assets.
    AssetListPage* openPage(const QList<Asset>& shown, std::unique_ptr<PageHost>& host)
    {
        // The server's list has to be ready before the page exists, since opening it already sends
        // the first request.
        QList<QJsonObject> json;
        for (const Asset& a : shown)
            json << a.toJson();
        m_assets->setAssets(kUser, 0, json);
        auto* page = BasePage::create<AssetListPage>();
        host = std::make_unique<PageHost>(page);
        // Waits for a request first: before it is sent the page is not refreshing either, and the
        // second check alone would pass too early.
        [&] {
            QTRY_VERIFY(!m_assets->calls().isEmpty());
            QTRY_VERIFY(!page->state()->isRefreshing());
            // Showing the window may bring the application to the
            // foreground, which asks once more; let that pass.
            QTest::qWait(50);
            QTRY_VERIFY(!page->state()->isRefreshing());
        }();
        return page;
    }

private Q_SLOTS:
    void init()
    {
        // The clock comes first, so that whatever the fixture sets up already runs on fake time.
        m_clock =
            std::make_unique<FakeClock>(QDateTime(QDate(2026, 5, 10), QTime(12, 0)).toMSecsSinceEpoch());
        m_screen = std::make_unique<AssetScreenFixture>(kUser, QStringLiteral("assetactions"));
        QVERIFY(m_screen->ready);
        m_fixture = m_screen->api.get();
        m_assets = &m_screen->assets;
    }
    void cleanup()
    {
        // Taken down in the reverse order of init(), so the clock is still there while the screen
        // goes away.
        m_screen.reset();
        m_clock.reset();
    }

    // Hiding an asset.

    void hideIsLocalFirstAndStandsWhateverTheServerSays_data()
    {
        QTest::addColumn<int>("httpFailure");
        // 0 stands for no failure.
        QTest::newRow("server agrees") << 0;
        QTest::newRow("server fails with 500") << 500;
    }
    void hideIsLocalFirstAndStandsWhateverTheServerSays()
    {
        QFETCH(int, httpFailure);
        // The delay of 300 ms opens a gap in which the local result can be seen while the server's
        // answer is still to come.
        m_assets->delayVisible(300);
        m_assets->failVisibleWithHttp(httpFailure);
        std::unique_ptr<PageHost> host;
        AssetListPage* page =
            openPage({account(1, Asset::kTypeCash, 10), account(2, Asset::kTypeCash, 20)}, host);
        QTRY_COMPARE(page->entryKinds(),
                     (QStringList{"header", "sheet", "debt", "group:1", "asset:1", "asset:2", "footer"}));
        // Counted after opening, so that the last check can show whether hiding fetched the list
        // again.
        const qsizetype listCalls = m_assets->calls().size();

        page->onHideAsset(account(1, Asset::kTypeCash, 10));
        ZVDialogReact* dialog = topDialog(page);
        QVERIFY(dialog);
        QCOMPARE(dialog->findChild<QLabel*>("dialogTitle")->text(), S::asset_hide());
        QCOMPARE(dialog->findChild<QLabel*>("dialogMessage")->text(), S::asset_hide_tips());
        QTest::mouseClick(dialog->confirmButton(), Qt::LeftButton);

        // Stored and gone from the list before the server has answered.
        QCOMPARE(localStatus(1), int(Asset::kStatusHidden));
        QTRY_COMPARE(page->entryKinds(),
                     (QStringList{"header", "sheet", "debt", "group:1", "asset:2", "footer"}));
        QCOMPARE(m_fixture->server.requestsTo("asset/visible").size(), 0);

        QTRY_COMPARE(m_assets->visibleCalls(), QList<qint64>{1});
        // Longer than the 300 ms delay, so a late answer would have had its effect by now. After a
        // failure the server's hidden list stays empty, but the asset stays hidden locally: the
        // change is not rolled back.
        QTest::qWait(400); // the answer is in
        QCOMPARE(localStatus(1), int(Asset::kStatusHidden));
        QCOMPARE(m_assets->idsOf(kUser, 2), httpFailure ? QList<qint64>() : QList<qint64>{1});
        QCOMPARE(m_assets->calls().size(), listCalls); // no refresh from the server followed
    }

    void rowMenuReachesHideAndSort_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<bool>("dialog");
        QTest::addColumn<QString>("opened");
        // Hide asks a question and opens no page; Sort opens its page without asking.
        QTest::newRow("hide") << "AssetHideAction" << true << QString();
        QTest::newRow("sort") << "AssetSortAction" << false << "AssetSortPage";
    }
    void rowMenuReachesHideAndSort()
    {
        QFETCH(QString, action);
        QFETCH(bool, dialog);
        QFETCH(QString, opened);
        std::unique_ptr<PageHost> host;
        AssetListPage* page = openPage({account(1, Asset::kTypeCash, 10)}, host);
        QTRY_COMPARE(page->entryKinds(),
                     (QStringList{"header", "sheet", "debt", "group:1", "asset:1", "footer"}));
        // Counting from 0, the asset comes after the header, the sheet, the debt entry and its
        // group.
        QWidget* entry = page->list()->rowWidget(4);
        QWidget* row = nullptr;
        // The widget with the menu lies somewhere inside the list entry and is recognised by its
        // context menu policy.
        for (QWidget* w : entry->findChildren<QWidget*>()) {
            if (w->contextMenuPolicy() == Qt::CustomContextMenu)
                row = w;
        }
        QVERIFY(row);
        // The signal is sent directly, in place of a right click. The menu is then a child of the
        // row. Triggering an action from code does not close the menu, so that is done by hand
        // further down.
        Q_EMIT row->customContextMenuRequested(QPoint(5, 5));
        auto* menu = row->findChild<QMenu*>("AssetRowMenu");
        QVERIFY(menu);
        auto* item = menu->findChild<QAction*>(action);
        QVERIFY(item);
        item->trigger();
        menu->close();
        QCOMPARE(topDialog(page) != nullptr, dialog);
        QCOMPARE(NamedPages::opened().isEmpty(), opened.isEmpty());
        if (!opened.isEmpty())
            QCOMPARE(NamedPages::opened().at(0).name, opened);
    }

    // The hidden assets' own row actions: Cancel Hide without a question,
    // Sort over the hidden assets of the row's type.
    void hiddenRowsUnhideAtOnceAndSortTheirStatus_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("sortOpened");
        QTest::newRow("cancel hide") << "AssetHideAction" << int(Asset::kStatusNormal) << false;
        QTest::newRow("sort") << "AssetSortAction" << int(Asset::kStatusHidden) << true;
    }
    void hiddenRowsUnhideAtOnceAndSortTheirStatus()
    {
        QFETCH(QString, action);
        QFETCH(int, status);
        QFETCH(bool, sortOpened);
        Asset hidden = account(7, Asset::kTypeCash, 3);
        hidden.status = Asset::kStatusHidden;
        // Status 2 is the list of hidden assets, while the main page's assets are set under 0.
        m_assets->setAssets(kUser, 2, {hidden.toJson()});
        auto* page = BasePage::create<HideAssetListPage>();
        PageHost host(page);
        QTRY_VERIFY(!m_assets->calls().isEmpty());
        QTRY_VERIFY(!page->state()->isRefreshing());
        QTRY_COMPARE(localStatus(7), int(Asset::kStatusHidden));
        // Three rows with a single asset, which is the one in the middle.
        QTRY_COMPARE(page->list()->rowCount(), 3);
        QWidget* row = nullptr;
        QTRY_VERIFY(page->list()->rowWidget(1));
        for (QWidget* w : page->list()->rowWidget(1)->findChildren<QWidget*>()) {
            if (w->contextMenuPolicy() == Qt::CustomContextMenu)
                row = w;
        }
        QVERIFY(row);
        Q_EMIT row->customContextMenuRequested(QPoint(5, 5));
        auto* menu = row->findChild<QMenu*>("AssetRowMenu");
        QVERIFY(menu);
        auto* item = menu->findChild<QAction*>(action);
        QVERIFY(item);
        item->trigger();
        menu->close();
        // Neither action asks first, unlike hiding on the main list.
        QVERIFY(!topDialog(page));
        QCOMPARE(localStatus(7), status);
        QCOMPARE(NamedPages::opened().size(), sortOpened ? 1 : 0);
        if (sortOpened) {
            QCOMPARE(NamedPages::opened().at(0).name, QStringLiteral("AssetSortPage"));
            QCOMPARE(NamedPages::opened().at(0).args.value(QStringLiteral("status")).toInt(),
                     int(Asset::kStatusHidden));
        } else {
            // The local status has changed already; the request follows later and has to be waited
            // for.
            QTRY_COMPARE(m_assets->visibleCalls(), (QList<qint64>{7}));
        }
    }

    void cancelledHideChangesNothing()
    {
        std::unique_ptr<PageHost> host;
        AssetListPage* page = openPage({account(1, Asset::kTypeCash, 10)}, host);
        page->onHideAsset(account(1, Asset::kTypeCash, 10));
        ZVDialogReact* dialog = topDialog(page);
        QVERIFY(dialog);
        QTest::mouseClick(dialog->cancelButton(), Qt::LeftButton);
        // Gives a wrongly sent request time to arrive, without which the check for no calls would
        // prove little.
        QTest::qWait(50);
        QCOMPARE(localStatus(1), int(Asset::kStatusNormal));
        QVERIFY(page->entryKinds().contains("asset:1"));
        QVERIFY(m_assets->visibleCalls().isEmpty());
    }

    void hideAndAddNeedASignedInUser()
    {
        std::unique_ptr<PageHost> host;
        AssetListPage* page = openPage({account(1, Asset::kTypeCash, 10)}, host);
        // The editor screens are installed before signing out, so that adding would really open
        // something if it were let through.
        AssetEditorScreens::install();
        m_screen->signOut();
        ToastRecorder toasts;
        page->onHideAsset(account(1, Asset::kTypeCash, 10));
        page->onAdd();
        // One message for each of the two attempts.
        QCOMPARE(toasts.texts(), (QStringList{S::login_check_not(), S::login_check_not()}));
        QVERIFY(!ModalOverlay::topOf(page));
        QVERIFY(!page->window()->findChild<ChooseAssetTypeSheetWidget*>());
        QVERIFY(NamedPages::opened().isEmpty());
        QVERIFY(m_assets->visibleCalls().isEmpty());
    }

    void hideWhoseLocalWriteFailsSendsNothing()
    {
        // A file that is no database is never written: every write fails.
        TempDatabase broken(QStringLiteral("assetactions-broken"));
        QFile file(broken.dataFile());
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(4096, 'x'));
        file.close();
        int refreshes = 0;
        EventBus::eventBus().addListener(QStringLiteral("asset.refresh_local"),
                                         [&](const QVariant&) { ++refreshes; });
        // Needs no page. A failed write returns false, and neither the local refresh event nor the
        // request to the server may follow it.
        QVERIFY(!AssetListState::hideAsset(account(5, Asset::kTypeCash, 1)));
        QTest::qWait(100);
        QCOMPARE(refreshes, 0);
        QVERIFY(m_assets->visibleCalls().isEmpty());
    }

    // Sorting and adding.

    void sortOpensTheOrderOfTheAssetsType()
    {
        std::unique_ptr<PageHost> host;
        AssetListPage* page = openPage({account(2, Asset::kTypeCredit, -5)}, host);
        page->onSortAsset(account(2, Asset::kTypeCredit, -5));
        QCOMPARE(NamedPages::opened().size(), 1);
        QCOMPARE(NamedPages::opened().at(0).name, QStringLiteral("AssetSortPage"));
        const QVariantMap args = NamedPages::opened().at(0).args;
        // The order covers the whole type, so the subtype passed is -1 and not the account's own
        // 21.
        QCOMPARE(args.value("type").toInt(), int(Asset::kTypeCredit));
        QCOMPARE(args.value("stype").toInt(), -1);
        QCOMPARE(args.value("status").toInt(), 0);
    }

    void chosenTypeOpensTheEditorForCommonTypesOnly_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<bool>("opens");
        QTest::newRow("cash") << 1 << true;
        QTest::newRow("recharge") << 3 << true;
        QTest::newRow("investment") << 4 << true;
        // Debts and loans are a known type and 9 is not, yet both close the chooser without
        // opening the editor.
        QTest::newRow("debts and loans") << 5 << false;
        QTest::newRow("unknown kind") << 9 << false;
    }
    void chosenTypeOpensTheEditorForCommonTypesOnly()
    {
        QFETCH(int, type);
        QFETCH(bool, opens);
        std::unique_ptr<PageHost> host;
        AssetListPage* page = openPage({}, host);
        AssetEditorScreens::install();
        page->onAdd();
        QCOMPARE(NamedPages::opened().size(), 1);
        QCOMPARE(NamedPages::opened().at(0).name, QString(PageNames::kChooseAssetType));
        // The chooser deletes itself after a choice. QPointer turns null at that moment, which is
        // what the wait below looks for.
        QPointer<ChooseAssetTypeSheetWidget> chooser = page->window()->findChild<ChooseAssetTypeSheetWidget*>();
        QVERIFY(chooser);
        QVERIFY(chooser->withInstallment());
        chooser->onTypeTap(typeOf(type));
        QTRY_VERIFY(!chooser);
        SubmitAssetCommonWidget* editor = nullptr;
        if (!opens) {
            // An editor that opened a little late would be noticed after this pause. The count
            // stays at 1, the chooser.
            QTest::qWait(20);
            QCOMPARE(NamedPages::opened().size(), 1);
            QVERIFY(!page->window()->findChild<SubmitAssetCommonWidget*>());
            return;
        }
        // The assignment inside the condition is intended: the search is repeated until the editor
        // exists, and the pointer is kept for that moment.
        QTRY_VERIFY((editor = page->window()->findChild<SubmitAssetCommonWidget*>()));
        QCOMPARE(NamedPages::opened().size(), 2);
        QCOMPARE(NamedPages::opened().at(1).name, QString(PageNames::kSubmitAssetCommon));
        QCOMPARE(NamedPages::opened().at(1).args.value("assetType").value<AssetType>().type,
                 std::optional<int>(type));
    }

    void aCardTypeAsksForItsBankFirst()
    {
        std::unique_ptr<PageHost> host;
        AssetListPage* page = openPage({}, host);
        AssetEditorScreens::install();
        page->onAdd();
        QPointer<ChooseAssetTypeSheetWidget> chooser = page->window()->findChild<ChooseAssetTypeSheetWidget*>();
        QVERIFY(chooser);
        // Type 2 is credit. The chooser shows its bank sheet and the editor must not appear before
        // a bank is picked.
        chooser->onTypeTap(typeOf(2));
        QVERIFY(chooser->bankSheet());
        QVERIFY(!page->window()->findChild<SubmitAssetCommonWidget*>());
    }

    // Groups and the lifecycle.

    void collapsedCreditGroupIsKeptPerUser()
    {
        std::unique_ptr<PageHost> host;
        AssetListPage* page = openPage({account(1, Asset::kTypeCredit, -5), account(2, Asset::kTypeCash, 3),
                                        account(3, Asset::kTypeCash, 4)},
                                       host);
        QTRY_COMPARE(page->entryKinds(), (QStringList{"header", "sheet", "debt", "group:2", "asset:1",
                                                      "group:1", "asset:2", "asset:3", "footer"}));
        // The argument is a row position among groups and assets, not a type or a group number.
        // Group 2 is row 0, its asset row 1 and group 1 row 2, which is why the second call passes
        // 2.
        page->state()->toggleGroup(0);
        QCOMPARE(KV::getSysBool(kUser + QStringLiteral("_asset_visible_type_2"), true), false);
        // The last group takes every row to the end of the list with it.
        page->state()->toggleGroup(2);
        // Collapsed assets turn into empty entries instead of disappearing, so the number of rows
        // and their positions stay the same.
        QTRY_COMPARE(page->entryKinds(), (QStringList{"header", "sheet", "debt", "group:2", "empty",
                                                      "group:1", "empty", "empty", "footer"}));
        // With the page gone, the collapsed state can only come from what was stored.
        host.reset();

        // A new page of the same user starts collapsed; another user's does not.
        AssetListState again;
        again.refreshLocal();
        // Unlike toggleGroup(), this list counts groups alone: 0 is credit and 1 is cash.
        QCOMPARE(again.assetStat().itemList().at(0).type, int(Asset::kTypeCredit));
        QVERIFY(!again.assetStat().itemList().at(0).visible);
        QVERIFY(!again.assetStat().itemList().at(1).visible);
        // The same key now belongs to user 43, who has nothing stored and gets the default.
        m_fixture->signIn(QStringLiteral("43"), QStringLiteral("tok2"));
        QVERIFY(KV::getUserBool(AssetStat::visibleTypeKey(Asset::kTypeCredit), true));
    }

    void resumeAfterMoreThanAnHourAsksTheServer_data()
    {
        QTest::addColumn<qint64>("away");
        QTest::addColumn<int>("calls");
        // The expected calls include the one made on opening, so 1 means that no further one was
        // sent.
        QTest::newRow("59 minutes") << 59 * kMinute << 1;
        QTest::newRow("61 minutes") << 61 * kMinute << 2;
    }
    void resumeAfterMoreThanAnHourAsksTheServer()
    {
        QFETCH(qint64, away);
        QFETCH(int, calls);
        std::unique_ptr<PageHost> host;
        AssetListPage* page = openPage({account(1, Asset::kTypeCash, 1)}, host);
        const qsizetype before = m_assets->calls().size();
        // Goes through the states of an application that is put away and brought back. The clock
        // moves while it is hidden, so the time away is measured between those steps.
        page->lifecycle()->handleState(Qt::ApplicationInactive);
        page->lifecycle()->handleState(Qt::ApplicationHidden);
        m_clock->advanceMs(away);
        page->lifecycle()->handleState(Qt::ApplicationInactive);
        page->lifecycle()->handleState(Qt::ApplicationActive);
        // Lets a refresh begin before the next line waits for its end.
        QTest::qWait(100);
        QTRY_VERIFY(!page->state()->isRefreshing());
        QCOMPARE(m_assets->calls().size(), before + calls - 1);
        if (calls > 1)
            QCOMPARE(m_assets->calls().last(), qMakePair(kUser, 0));
    }

    void multiCurrencySwitchRegroupsTheList()
    {
        std::unique_ptr<PageHost> host;
        AssetListPage* page = openPage({account(1, Asset::kTypeCash, 1)}, host);
        const qsizetype before = m_assets->calls().size();
        // The spy is set up after the page has settled, so the changes it counts come from the
        // switch.
        QSignalSpy changed(page->state(), &AssetListState::changed);
        HomeState::instance().notifyMultiCurrencyChanged(true);
        QTRY_VERIFY(!changed.isEmpty());
        QCOMPARE(m_assets->calls().size(), before); // read from the local table
    }

    // The asset icon.

    void assetIcon_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<int>("size");
        QTest::addColumn<bool>("image");
        // Http and https addresses give an image. The others, with no address, another scheme or
        // none, give a plain label without text.
        QTest::newRow("no address") << QString() << 20 << false;
        QTest::newRow("https") << QStringLiteral("https://img.example.com/icbc.png") << 20 << true;
        QTest::newRow("http, larger") << QStringLiteral("http://img.example.com/a.png") << 40 << true;
        QTest::newRow("file address") << QStringLiteral("file:///etc/passwd") << 20 << false;
        QTest::newRow("no scheme") << QStringLiteral("icbc.png") << 20 << false;
    }
    void assetIcon()
    {
        QFETCH(QString, url);
        QFETCH(int, size);
        QFETCH(bool, image);
        // The icon has no parent here, so the test owns it.
        std::unique_ptr<QWidget> icon(buildAssetIcon(size, url));
        QCOMPARE(icon->size(), QSize(size, size));
        // The minimum size matters as well as the size, or a layout could squeeze the icon.
        QCOMPARE(icon->minimumSize(), QSize(size, size));
        auto* circle = qobject_cast<CircleImage*>(icon.get());
        QCOMPARE(circle != nullptr, image);
        if (circle)
            QCOMPARE(circle->url(), url);
        else
            QCOMPARE(qobject_cast<QLabel*>(icon.get())->text(), QString());
    }
};

ZV_TEST_MAIN(TestAssetListActions)
#include "tst_asset_list_actions.moc"
