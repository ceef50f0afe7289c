/*
 * Runs the account chooser sheet against a temporary database, a local test server and a clock the
 * tests can move. A typical test stores accounts, records or omits the refresh stamp, opens the
 * sheet, lets its loads settle and then compares the row ids and the number of server calls. Taps
 * go through the row widgets, and their results come back through the callbacks given to the
 * sheet. Filtering, grid sections and grid geometry are checked on their own, without opening a
 * sheet. The stamp must be written before the sheet is opened, because it helps decide whether the
 * server is asked.
 */
#include "core/kv.h"
#include "core/shared_functions.h"
#include "core/user_api_configs.h"
#include "db/asset_dao.h"
#include "i18n/s.h"
#include "support/api_test_fixture.h"
#include "server/asset_list_service.h"
#include "support/fake_clock.h"
#include "support/temp_database.h"
#include "support/test_main.h"
#include "ui/asset/submit/asset_grid_widget.h"
#include "ui/asset/submit/choose_asset_sheet_widget.h"
#include "ui/kit/option/tap_surface.h"
#include "ui/kit/sheet/lazy_widget_list.h"
#include "ui/kit/sheet/list_sheet_action_button.h"
#include "ui/kit/sheet/sheet_title_widget.h"
#include "ui/kit/show_sheet.h"

#include <QDateTime>
#include <memory>

using namespace zv;
using namespace zv::server;
using namespace zv::test;

namespace {

const QString kUser = QStringLiteral("42");
// Key of the last-refresh stamp. Tests write it with recordExpire so that stored accounts count as
// fresh; without it, opening the sheet for a signed-in user leads to a request.
const QString kStamp = QStringLiteral("time_last_refresh_asset");
constexpr qint64 kHour = 3600LL * 1000;

// Builds an account whose id also gives its name and creation time, so a higher id is a later
// account. The subtype follows the type: 21 for credit, 51 for debt loans and 12 for everything
// else, including investments.
Asset account(qint64 id, int type = Asset::kTypeCash, int status = Asset::kStatusNormal,
              const QString& user = kUser)
{
    Asset a(user);
    a.assetId = id;
    a.name = QStringLiteral("Account %1").arg(id);
    a.icon = QString();
    a.type = type;
    a.stype = type == Asset::kTypeCredit ? 21 : type == Asset::kTypeDebtLoan ? 51 : 12;
    a.status = status;
    a.createtime = id;
    return a;
}

// QVERIFY returns from the function it stands in, which is why this helper is void. A failed
// insert is recorded as a test failure, but the calling test carries on to its next line.
void store(const QList<Asset>& assets)
{
    for (const Asset& a : assets)
        QVERIFY(AssetDao().insertOrReplace(a).ok());
}

/// Ids of the rows; "none" for the no-account row, "empty" for the empty one.
QStringList rowIds(const QList<ChooseAssetItem>& rows)
{
    QStringList out;
    // The two marker flags are looked at first, because only the remaining rows are expected to
    // carry an account that can be dereferenced.
    for (const ChooseAssetItem& row : rows)
        out << (row.isNone ? QStringLiteral("none")
                           : row.isEmpty ? QStringLiteral("empty") : QString::number(row.asset->assetId));
    return out;
}

} // namespace

// These types travel through data columns, which store their values by meta type. The macro
// specialises a Qt template and therefore has to stand at global scope, outside the unnamed
// namespace.
Q_DECLARE_METATYPE(QList<zv::Asset>)
Q_DECLARE_METATYPE(std::optional<qint64>)
Q_DECLARE_METATYPE(QList<zv::ChooseAssetItem>)

class TestChooseAssetSheet : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<ApiTestFixture> m_fixture;
    // Built on the fixture's server, so it is created after the fixture and released before it.
    std::unique_ptr<AssetListService> m_service;
    std::unique_ptr<TempDatabase> m_db;
    std::unique_ptr<FakeClock> m_clock;

    // Creates a sheet of fixed size and shows it. The caller owns it, and its loads may still be
    // running on return, so settle() comes before the rows are compared.
    static std::unique_ptr<ChooseAssetSheetWidget> show(ChooseAssetSheetWidget::OnSelected onSelected,
                                                        ChooseAssetSheetWidget::Options options = {})
    {
        std::unique_ptr<ChooseAssetSheetWidget> sheet(
            BasePage::create<ChooseAssetSheetWidget>(std::move(onSelected), std::move(options)));
        sheet->resize(400, 700);
        sheet->show();
        return sheet;
    }

    /// Waits until the sheet's loads are over.
    static void settle(ChooseAssetSheetWidget& sheet)
    {
        // One wait is not enough, because a second load can start after the first has ended. The
        // short pause lets it begin, and the second wait sees it through.
        QTRY_VERIFY(!sheet.isLoading());
        QTest::qWait(20);
        QTRY_VERIFY(!sheet.isLoading());
    }

    // Returns the widget of a list row, waiting for it first because the lazy list need not have
    // built it yet. After a timeout the result is null.
    static TapSurface* row(ChooseAssetSheetWidget& sheet, int index)
    {
        // QTRY_VERIFY contains a bare return, which does not compile in a function returning a
        // pointer. The lambda gives it a void function to leave.
        [&] { QTRY_VERIFY(sheet.list()->rowWidget(index)); }();
        return qobject_cast<TapSurface*>(sheet.list()->rowWidget(index));
    }

private Q_SLOTS:
    void init()
    {
        // The clock starts at the real time, and tests then move it forward to age a stamp.
        m_clock = std::make_unique<FakeClock>(QDateTime::currentMSecsSinceEpoch());
        m_fixture = std::make_unique<ApiTestFixture>();
        QVERIFY(m_fixture->started);
        m_service = std::make_unique<AssetListService>(m_fixture->server);
        m_db = std::make_unique<TempDatabase>(QStringLiteral("chooser"));
        m_fixture->signIn(kUser, QStringLiteral("tok"));
        UserApiConfigs::onLogout(); // base currency CNY
        // The user has answered the display-mode question (list).
        KV::saveUserInt(QStringLiteral("choose_asset_mode"), ChooseAssetSheetWidget::kModeList);
        // This hook is static and would carry over into the next test, so it is cleared both here
        // and in cleanup.
        ChooseAssetSheetWidget::addAssetFlow = nullptr;
    }
    void cleanup()
    {
        ChooseAssetSheetWidget::addAssetFlow = nullptr;
        // Released in the reverse order of init, so that the service goes before the fixture whose
        // server it uses.
        m_db.reset();
        m_service.reset();
        m_fixture.reset();
        m_clock.reset();
    }

    void filterList_data()
    {
        QTest::addColumn<QList<Asset>>("assets");
        QTest::addColumn<int>("assetType");
        QTest::addColumn<int>("assetStatus");
        QTest::addColumn<bool>("canChooseNull");
        QTest::addColumn<QStringList>("rows");
        // One list serves most rows. Among the nine ids nothing is repeated: 4 is a hidden card, 5
        // a debt, 6 has a type of its own, 7 is a finished investment, and 1 and 8 are plain cash
        // accounts.
        const QList<Asset> mixed{account(1), account(2, Asset::kTypeCredit), account(3, Asset::kTypeCredit),
                                 account(4, Asset::kTypeCredit, Asset::kStatusHidden),
                                 account(5, Asset::kTypeDebtLoan), account(6, 6),
                                 account(7, Asset::kTypeInvest, Asset::kStatusFinished), account(8)};
        QTest::newRow("no accounts") << QList<Asset>() << -1 << 0 << false << QStringList{"empty"};
        // With no account at all, the empty row takes the place of the no-account row, even when
        // choosing none is allowed.
        QTest::newRow("no accounts, no-account allowed")
            << QList<Asset>() << -1 << 0 << true << QStringList{"empty"};
        // Type -1 means no type filter, and status 0 keeps normal accounts only. That removes 4
        // and 7, while 5 and 6 are dropped for their type.
        QTest::newRow("normal ones, cards first, no debts")
            << mixed << -1 << 0 << false << QStringList{"2", "3", "1", "8"};
        QTest::newRow("no-account row first") << mixed << -1 << 0 << true << QStringList{"none", "2", "3", "1", "8"};
        // Status -1 lets hidden and finished accounts in. 5 and 6 still stay out, and the finished
        // 7 comes last.
        QTest::newRow("every status") << mixed << -1 << -1 << false << QStringList{"2", "3", "4", "1", "8", "7"};
        QTest::newRow("credit cards, edited one left out")
            << mixed << 2 << 0 << false << QStringList{"3"};
        // Here the result has no rows at all. The "empty" marker is kept for an input without
        // accounts and is not used when a filter removes them.
        QTest::newRow("debts never, whatever the kind") << mixed << 5 << -1 << false << QStringList();
        QTest::newRow("all filtered away but the no-account row")
            << QList<Asset>{account(5, Asset::kTypeDebtLoan)} << -1 << 0 << true << QStringList{"none"};
    }
    void filterList()
    {
        QFETCH(QList<Asset>, assets);
        QFETCH(int, assetType);
        QFETCH(int, assetStatus);
        QFETCH(bool, canChooseNull);
        QFETCH(QStringList, rows);
        ChooseAssetSheetWidget::Options options;
        options.assetType = assetType;
        options.assetStatus = assetStatus;
        options.canChooseNull = canChooseNull;
        // The exclusion has no column of its own; it is tied to the credit card row, where it
        // removes 2 and leaves 3, since 4 is hidden.
        if (assetType == 2)
            options.excludeIds = {2};
        QCOMPARE(rowIds(ChooseAssetSheetWidget::filterList(assets, options)), rows);
    }

    void refreshByStamp_data()
    {
        QTest::addColumn<std::optional<qint64>>("age");
        QTest::addColumn<int>("localCount");
        QTest::addColumn<int>("requests");
        // The limit is 12 hours. This row lies one minute below it and asks nothing, while the
        // next lies one second above it and asks once.
        QTest::newRow("11 h 59 min old") << std::optional<qint64>(12 * kHour - 60000) << 3 << 0;
        QTest::newRow("12 h 1 s old") << std::optional<qint64>(12 * kHour + 1000) << 3 << 1;
        QTest::newRow("no stamp") << std::optional<qint64>() << 3 << 1;
        // The stamp is only a second old, yet a single stored account is too few to rely on, so
        // the server is asked anyway.
        QTest::newRow("one account, fresh stamp") << std::optional<qint64>(1000) << 1 << 1;
    }
    void refreshByStamp()
    {
        QFETCH(std::optional<qint64>, age);
        QFETCH(int, localCount);
        QFETCH(int, requests);
        for (int i = 1; i <= localCount; ++i)
            store({account(i)});
        // The stamp is written at the current fake time and then aged by moving the clock. Without
        // an age no stamp is written at all.
        if (age) {
            recordExpire(kStamp);
            m_clock->advanceMs(*age);
        }
        auto sheet = show({});
        settle(*sheet);
        QCOMPARE(m_service->calls().size(), requests);
        if (requests)
            QCOMPARE(m_service->calls().first(), (QPair<QString, int>{kUser, 0}));
    }

    void signedOutNeverAsks()
    {
        store({account(1, Asset::kTypeCash, 0, QString())});
        // No stamp is recorded and just one account is stored, which would make a signed-in user's
        // sheet ask. The zero calls below are therefore due to signing out.
        m_fixture->signOut();
        auto sheet = show({});
        settle(*sheet);
        // A request that never comes cannot be waited for, so the test leaves some time in which a
        // late one would show up.
        QTest::qWait(50);
        QCOMPARE(m_service->calls().size(), 0);
        QCOMPARE(rowIds(sheet->items()), QStringList{"1"});
    }

    void serverRowsReplaceLocalOnes()
    {
        // 1 and 2 are normal, 3 is hidden and 4 is finished. The server's answer below holds only
        // 10 and 11.
        store({account(1), account(2), account(3, Asset::kTypeCash, Asset::kStatusHidden),
               account(4, Asset::kTypeCash, Asset::kStatusFinished)});
        m_service->setAssets(kUser, 0, {account(10).toJson(), account(11, Asset::kTypeCredit).toJson()});
        ChooseAssetSheetWidget::Options options;
        options.assetStatus = -1;
        auto sheet = show({}, options);
        settle(*sheet);
        QTRY_COMPARE(rowIds(sheet->items()), (QStringList{"11", "3", "10"})); // the finished one is not listed
        QCOMPARE(m_service->calls().size(), 1);
        // A successful refresh writes the stamp, which is what keeps the second opening local.
        QVERIFY(!isExpired(kStamp, ChooseAssetSheetWidget::kRefreshIntervalMs));
        const auto shown = AssetDao().listAllAssets(kUser, 0);
        QVERIFY(shown.ok());
        // Status 0 now finds just the two server rows, so 1 and 2 are gone from the database and
        // not merely from the view.
        QCOMPARE(shown.value().size(), 2);

        // The next opening is local and lists the finished one again.
        auto again = show({}, options);
        settle(*again);
        QCOMPARE(m_service->calls().size(), 1);
        // 4 was missing from the refreshed view but never left the database, so a local load
        // brings it back.
        QCOMPARE(rowIds(again->items()), (QStringList{"11", "3", "4", "10"}));
    }

    void failedRefreshKeepsLocalRows()
    {
        store({account(1), account(2)});
        m_service->failWith(500);
        auto sheet = show({});
        settle(*sheet);
        QCOMPARE(m_service->calls().size(), 1);
        QCOMPARE(rowIds(sheet->items()), (QStringList{"1", "2"}));
        // A failure must leave the stamp expired, so that the next opening tries again.
        QVERIFY(isExpired(kStamp, ChooseAssetSheetWidget::kRefreshIntervalMs));
        QVERIFY(!sheet->emptyPlaceHolder());
    }

    void emptyRowOffersToAdd()
    {
        recordExpire(kStamp);
        int adds = 0;
        // Stands in for the real add flow and only counts. The lambda refers to a local variable,
        // so cleanup has to clear the hook before another test can tap the row.
        ChooseAssetSheetWidget::addAssetFlow = [&](QWidget*) { ++adds; };
        ChooseAssetSheetWidget::Options options;
        options.canChooseNull = true;
        auto sheet = show({}, options);
        settle(*sheet);
        QCOMPARE(rowIds(sheet->items()), QStringList{"empty"});
        row(*sheet, 0)->tap();
        QCOMPARE(adds, 1);
    }

    void filteredAwayShowsTheHint()
    {
        // No credit card anywhere: the server is asked (no local row) and has none either.
        store({account(1), account(2)});
        m_service->setAssets(kUser, 0, {account(1).toJson(), account(2).toJson()});
        // The stamp is fresh and two accounts are stored, so the one call counted below comes from
        // the filter leaving nothing to show.
        recordExpire(kStamp);
        ChooseAssetSheetWidget::Options options;
        options.assetType = Asset::kTypeCredit;
        options.emptyHint = S::no_credit_asset_hint();
        auto sheet = show({}, options);
        settle(*sheet);
        QCOMPARE(m_service->calls().size(), 1);
        // Accounts exist but none match, so there is no "empty" row either; the hint takes over.
        QVERIFY(sheet->items().isEmpty());
        QVERIFY(sheet->emptyPlaceHolder());
    }

    void singleChoice()
    {
        store({account(1), account(2)});
        recordExpire(kStamp);
        QList<std::optional<Asset>> chosen;
        ChooseAssetSheetWidget::Options options;
        options.canChooseNull = true;
        auto sheet = show([&](const std::optional<Asset>& a) { chosen << a; }, options);
        settle(*sheet);
        QCOMPARE(rowIds(sheet->items()), (QStringList{"none", "1", "2"}));
        // Index 2 is account 2, because the no-account row takes index 0. Tapping that row reports
        // an empty optional.
        row(*sheet, 2)->tap();
        row(*sheet, 0)->tap();
        QCOMPARE(chosen.size(), 2);
        QCOMPARE(chosen[0]->assetId, qint64(2));
        QVERIFY(!chosen[1]);
    }

    void multipleChoice()
    {
        store({account(1), account(2)});
        recordExpire(kStamp);
        QList<QSet<qint64>> reports;
        ChooseAssetSheetWidget::Options options;
        // Account 2 is selected from the start and must appear in the first report as well.
        options.multipleSelects = {account(2)};
        options.onMultipleSelected = [&](const QSet<Asset>& selection) {
            // The callback receives the whole selection each time, not the one account that
            // changed. Reducing it to ids gives sets that are easy to compare.
            QSet<qint64> ids;
            for (const Asset& a : selection)
                ids << a.assetId;
            reports << ids;
        };
        auto sheet = show({}, options);
        settle(*sheet);
        // Multiple choice has no grid, so the sheet stays in list mode.
        QVERIFY(!sheet->supportGrid());
        QCOMPARE(sheet->displayMode(), std::optional<int>(ChooseAssetSheetWidget::kModeList));
        row(*sheet, 0)->tap();
        QTest::qWait(10);
        row(*sheet, 0)->tap();
        // The first tap adds account 1 and gives {1, 2}; the second takes it away again and leaves
        // {2}.
        QCOMPARE(reports, (QList<QSet<qint64>>{{1, 2}, {2}}));
    }

    void titleActions_data()
    {
        QTest::addColumn<bool>("multiple");
        QTest::addColumn<bool>("given");
        QTest::addColumn<int>("count");
        // The mode switch is offered only where a grid is possible, so single choice has two
        // buttons and multiple choice keeps just the add button.
        QTest::newRow("single choice with a mode: mode and add") << false << false << 2;
        QTest::newRow("multiple choice: add") << true << false << 1;
        QTest::newRow("given actions only") << true << true << 1;
    }
    void titleActions()
    {
        QFETCH(bool, multiple);
        QFETCH(bool, given);
        QFETCH(int, count);
        recordExpire(kStamp);
        ChooseAssetSheetWidget::Options options;
        if (multiple)
            options.onMultipleSelected = [](const QSet<Asset>&) {};
        int confirms = 0;
        if (given) {
            ActionItem confirm;
            confirm.text = QStringLiteral("Confirm");
            confirm.onTap = [&] { ++confirms; };
            options.actions = QList<ActionItem>{confirm};
        }
        auto sheet = show({}, options);
        auto* title = sheet->findChild<SheetTitleWidget*>();
        QVERIFY(title);
        QCOMPARE(title->titleLabel()->text(), S::choose_asset_for_outcome());
        QCOMPARE(title->actionButtons().size(), count);
        // A count of 1 also fits the default add button, so the click proves that the button shown
        // is the one passed in.
        if (given) {
            title->actionButtons().first()->click();
            QCOMPARE(confirms, 1);
        }
    }

    void switchShowModeRemembersTheChoice()
    {
        store({account(1), account(2, Asset::kTypeCredit)});
        recordExpire(kStamp);
        // Drops the mode that init stored, so the sheet opens as for a user who has not chosen
        // yet.
        KV::removeUser(QStringLiteral("choose_asset_mode"));
        QList<qint64> chosen;
        auto sheet = show([&](const std::optional<Asset>& a) { chosen << (a ? a->assetId : -1); });
        settle(*sheet);
        QVERIFY(!sheet->displayMode());
        QVERIFY(!sheet->grid());
        sheet->switchShowMode();
        // From the unset state the first switch leads to the grid, which is stored as 1. Switching
        // back later stores 2.
        QCOMPARE(KV::getUserInt(QStringLiteral("choose_asset_mode")), qint64(1));
        QVERIFY(sheet->isGridShown());
        QVERIFY(sheet->grid());
        QCOMPARE(sheet->grid()->sections().size(), 2);
        QVERIFY(sheet->list()->isHidden());
        // Cards come first in the grid too, so the first tile is account 2 although account 1 was
        // stored before it.
        auto* tile = qobject_cast<TapSurface*>(sheet->grid()->findChildren<TapSurface*>().first());
        tile->tap();
        QCOMPARE(chosen, QList<qint64>{2});

        auto later = show({});
        QCOMPARE(later->displayMode(), std::optional<int>(1));
        later->switchShowMode();
        QCOMPARE(KV::getUserInt(QStringLiteral("choose_asset_mode")), qint64(2));
        QVERIFY(!later->grid());
    }

    void reloadsOnAssetSubmit()
    {
        store({account(1), account(2)});
        recordExpire(kStamp);
        auto sheet = show({});
        settle(*sheet);
        QCOMPARE(sheet->items().size(), 2);
        store({account(3)});
        // Writing to the database does not reach the open sheet by itself. The event makes it load
        // again, and since that load takes time the count is polled.
        EventBus::eventBus().sendEvent(QStringLiteral("asset.submit"));
        QTRY_COMPARE(sheet->items().size(), 3);
    }

    void openSheetShowsTheEmptyRowWhole()
    {
        QWidget window;
        window.resize(400, 860);
        window.show();
        // The sheet is handed over to the code that opens it, so the test keeps a guarded pointer
        // that turns null if the widget is deleted.
        QPointer<ChooseAssetSheetWidget> sheet;
        QVERIFY(openSheet(&window, [&](QWidget*) {
            ChooseAssetSheetWidget::Options options;
            // A list that is set but empty differs from leaving the option unset: the sheet is
            // told that there are no accounts.
            options.givenAssets = QList<Asset>();
            sheet = BasePage::create<ChooseAssetSheetWidget>(ChooseAssetSheetWidget::OnSelected(), options);
            return sheet.data();
        }));
        QTRY_VERIFY(sheet && sheet->list()->rowWidget(0));
        QWidget* empty = sheet->list()->rowWidget(0);
        QTRY_VERIFY(empty->height() > 150);
        // The height can change while the sheet is laid out, so the test waits until the list has
        // the height it asks for and then checks that the row fits.
        QTRY_COMPARE(sheet->list()->height(), sheet->list()->sizeHint().height());
        QVERIFY(sheet->list()->height() >= empty->height());
    }

    void gridSections_data()
    {
        QTest::addColumn<QList<ChooseAssetItem>>("rows");
        QTest::addColumn<QStringList>("sections");
        const auto of = [](qint64 id, int type) { return ChooseAssetItem::of(account(id, type)); };
        // Neighbouring accounts of one type share a section, so types 2, 2, 1, 3, 3 give three
        // sections after the no-account one.
        QTest::newRow("kinds") << QList<ChooseAssetItem>{ChooseAssetItem::none(), of(1, 2), of(2, 2), of(3, 1),
                                                         of(4, 3), of(5, 3)}
                               << QStringList{"none", "1 2", "3", "4 5"};
        QTest::newRow("empty") << QList<ChooseAssetItem>{ChooseAssetItem::empty()} << QStringList{"empty"};
        // Only neighbours are joined. Type 1 returning after type 4 opens a new section instead of
        // going back to the first.
        QTest::newRow("kind coming back") << QList<ChooseAssetItem>{of(1, 1), of(2, 4), of(3, 1)}
                                          << QStringList{"1", "2", "3"};
        // A row with neither a marker nor an account is skipped and leaves no empty section
        // behind.
        QTest::newRow("row without account or marker")
            << QList<ChooseAssetItem>{ChooseAssetItem(), of(1, 1)} << QStringList{"1"};
    }
    void gridSections()
    {
        QFETCH(QList<ChooseAssetItem>, rows);
        QFETCH(QStringList, sections);
        QStringList shown;
        for (const ChooseAssetItemGrid& s : AssetGridWidget::buildSections(rows)) {
            if (s.isNone || s.isEmpty) {
                shown << (s.isNone ? "none" : "empty");
                continue;
            }
            QStringList ids;
            for (const Asset& a : s.assets)
                ids << QString::number(a.assetId);
            shown << ids.join(' ');
        }
        QCOMPARE(shown, sections);
    }

    void gridColumns_data()
    {
        QTest::addColumn<QSizeF>("window");
        QTest::addColumn<int>("columns");
        // The count does not simply grow with the width: the 820 wide tablet gets 8 columns, while
        // the 1280 wide desktop gets 5.
        QTest::newRow("small phone") << QSizeF(360, 700) << 4;
        QTest::newRow("phone") << QSizeF(400, 860) << 5;
        QTest::newRow("tablet") << QSizeF(820, 1180) << 8;
        QTest::newRow("desktop") << QSizeF(1280, 800) << 5;
    }
    void gridColumns()
    {
        QFETCH(QSizeF, window);
        QFETCH(int, columns);
        QCOMPARE(AssetGridWidget::columnsFor(window), columns);
    }

    void gridCellsAreSquare()
    {
        QList<ChooseAssetItem> rows{ChooseAssetItem::none()};
        for (int i = 1; i <= 7; ++i)
            rows << ChooseAssetItem::of(account(i));
        QWidget window;
        window.resize(400, 860);
        auto* grid = new AssetGridWidget(rows, {}, &window);
        // The grid gets the height it asks for at this width, since another height could stretch
        // the cells.
        grid->resize(400, grid->heightForWidth(400));
        window.show();
        QCOMPARE(grid->columns(), 5);
        const auto cells = grid->findChildren<TapSurface*>();
        // Seven accounts and the no-account tile.
        QCOMPARE(cells.size(), 8);
        for (TapSurface* cell : cells)
            QCOMPARE(cell->width(), cell->height());
        // One row for the no-account tile, two rows of accounts, 8 between sections, 2 between rows.
        const int cell = (400 - 4 * 2) / 5;
        // The division is whole: 392 / 5 gives 78. The height is then 78 + 8 + 156 + 2 = 244.
        QCOMPARE(grid->heightForWidth(400), cell + 8 + 2 * cell + 2);
    }
};

ZV_TEST_MAIN(TestChooseAssetSheet)
#include "tst_choose_asset_sheet.moc"
