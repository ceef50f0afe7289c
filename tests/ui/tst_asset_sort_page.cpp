/*
 * Checks the sorting of assets, first on the page's state object alone and then on the whole page
 * with its list and save button. A move changes the order in memory; saving sends the ids to the
 * test server, then writes the new sort numbers to the database and announces the change on the
 * event bus. The tests store assets, load a state, move rows and save, and then often load a
 * second state to see what really reached the database. init() and cleanup() rebuild server,
 * database and sign-in around each run.
 */
#include "core/event_bus.h"
#include "db/asset_dao.h"
#include "i18n/s.h"
#include "support/api_test_fixture.h"
#include "server/asset_list_service.h"
#include "support/temp_database.h"
#include "support/test_main.h"
#include "ui/asset/abs_asset_widget.h"
#include "ui/asset/asset_common_widget.h"
#include "ui/asset/asset_credit_widget.h"
#include "ui/asset/debtloan/home/debt_loan_item_widget.h"
#include "ui/asset/sort/asset_sort_page.h"
#include "ui/asset/sort/asset_sort_page_state.h"
#include "ui/kit/page_navigator.h"
#include "ui/kit/process_button.h"
#include "ui/kit/zv_app_bar.h"
#include "ui/namedpages/named_pages.h"

#include <QCoroTask>
#include <QLabel>
#include <QPointer>
#include <QSignalSpy>
#include <memory>

using namespace zv;
using namespace zv::server;
using namespace zv::test;

namespace {

const QString kUser = QStringLiteral("42");

// The creation time equals the id, so a higher id means a newer asset. The expected order for
// equal sort numbers depends on this.
Asset asset(qint64 id, int type, int sort, int status = Asset::kStatusNormal, int stype = 12)
{
    Asset a(kUser);
    a.assetId = id;
    a.name = QStringLiteral("Account %1").arg(id);
    a.icon = QString();
    a.type = type;
    a.stype = stype;
    a.status = status;
    a.sort = sort;
    a.createtime = id;
    return a;
}

QList<qint64> idsOf(const QList<Asset>& assets)
{
    QList<qint64> out;
    for (const Asset& a : assets)
        out << a.assetId;
    return out;
}

} // namespace

class TestAssetSortPage : public QObject
{
    Q_OBJECT

private:
    // The asset service is built on the fixture's server and must not outlive it. Keep this order
    // of declaration, since members are destroyed in reverse.
    std::unique_ptr<ApiTestFixture> m_fixture;
    std::unique_ptr<AssetListService> m_assets;
    std::unique_ptr<TempDatabase> m_db;

    void store(const QList<Asset>& assets)
    {
        for (const Asset& a : assets) {
            const auto written = AssetDao().insertOrReplace(a);
            // A failure here is recorded but returns only from store(), not from the calling test.
            // error() is read only when the write failed.
            QVERIFY2(written.ok(), qPrintable(written.ok() ? QString() : written.error()));
        }
    }

    /// Four cash accounts A..D (1..4) in that order, plus assets of other
    /// types, statuses and users that the page must not list.
    void storeFour()
    {
        // Assets 5, 6 and 7 miss the list by type, status and user. They all have sort 0, so if
        // one slipped through it would show near the front.
        store({asset(1, Asset::kTypeCash, 0), asset(2, Asset::kTypeCash, 1), asset(3, Asset::kTypeCash, 2),
               asset(4, Asset::kTypeCash, 3), asset(5, Asset::kTypeCredit, 0),
               asset(6, Asset::kTypeCash, 0, Asset::kStatusHidden)});
        Asset other = asset(7, Asset::kTypeCash, 0);
        other.userid = QStringLiteral("43");
        store({other});
    }

private Q_SLOTS:
    // A failed check here makes Qt Test skip the test itself. The event bus is shared by the whole
    // program, so it starts empty, and the pages must be registered before NamedPages can open one
    // by name.
    void init()
    {
        m_fixture = std::make_unique<ApiTestFixture>();
        QVERIFY(m_fixture->started);
        m_assets = std::make_unique<AssetListService>(m_fixture->server);
        m_db = std::make_unique<TempDatabase>(QStringLiteral("assetsort"));
        m_fixture->signIn(kUser, QStringLiteral("tok"));
        EventBus::eventBus().clear();
        AssetSortPage::registerPages();
    }
    void cleanup()
    {
        // The listeners hold references to local variables of the test that has just ended, so
        // they must go before anything can send another event.
        EventBus::eventBus().clear();
        m_db.reset();
        m_assets.reset();
        m_fixture.reset();
    }

    // A subType of -1 means no restriction, while 51 and 52 split one type into debts and loans.
    // Assets 8 and 9 both have sort 0, so the newer 9 comes first.
    void listsOneTypeAndStatusBySortThenNewest_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("subType");
        QTest::addColumn<int>("status");
        QTest::addColumn<QList<qint64>>("ids");
        QTest::newRow("shown cash") << int(Asset::kTypeCash) << -1 << 0 << QList<qint64>{1, 2, 3, 4};
        QTest::newRow("hidden cash") << int(Asset::kTypeCash) << -1 << 2 << QList<qint64>{6};
        QTest::newRow("cards") << int(Asset::kTypeCredit) << -1 << 0 << QList<qint64>{5};
        QTest::newRow("debts only") << int(Asset::kTypeDebtLoan) << 51 << 0 << QList<qint64>{9, 8};
        QTest::newRow("loans only") << int(Asset::kTypeDebtLoan) << 52 << 0 << QList<qint64>{10};
    }
    void listsOneTypeAndStatusBySortThenNewest()
    {
        QFETCH(int, type);
        QFETCH(int, subType);
        QFETCH(int, status);
        QFETCH(QList<qint64>, ids);
        storeFour();
        // Equal sorts: the newer asset first.
        store({asset(8, Asset::kTypeDebtLoan, 0, 0, 51), asset(9, Asset::kTypeDebtLoan, 0, 0, 51),
               asset(10, Asset::kTypeDebtLoan, 0, 0, 52)});
        AssetSortPageState state(type, subType, status);
        // Before loading there is no list at all, which differs from a loaded list that is empty.
        QVERIFY(!state.assets());
        state.loadFromDB();
        QVERIFY(state.assets());
        QCOMPARE(idsOf(*state.assets()), ids);
    }

    // The target is a gap between rows, counted before the moved row is taken out. Moving 1 to 3
    // in 1, 2, 3, 4 puts asset 2 into the gap before 4 and gives 1, 3, 2, 4. The gap after the
    // last row is 4, the number of rows.
    void movingFollowsTheDropPosition_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<QList<qint64>>("ids");
        QTest::newRow("second below the third") << 1 << 3 << QList<qint64>{1, 3, 2, 4};
        QTest::newRow("first below the second") << 0 << 2 << QList<qint64>{2, 1, 3, 4};
        QTest::newRow("last to the top") << 3 << 0 << QList<qint64>{4, 1, 2, 3};
        QTest::newRow("first to the end") << 0 << 4 << QList<qint64>{2, 3, 4, 1};
        QTest::newRow("onto itself") << 2 << 2 << QList<qint64>{1, 2, 3, 4};
    }
    void movingFollowsTheDropPosition()
    {
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(QList<qint64>, ids);
        storeFour();
        AssetSortPageState state(Asset::kTypeCash, -1, 0);
        state.loadFromDB();
        state.onSortChanged(from, to);
        QCOMPARE(idsOf(*state.assets()), ids);
        // This holds for "onto itself" too: any reported move marks the state as changed, even if
        // the order stays the same.
        QVERIFY(state.isChanged());
    }

    void savingSendsTheOrderThenWritesIt()
    {
        storeFour();
        // The server knows only assets 1 to 3. The request still carries all four ids, and the
        // server's own list ends up as 1, 3, 2.
        m_assets->setAssets(kUser, 0,
                            {asset(1, 1, 0).toJson(), asset(2, 1, 1).toJson(), asset(3, 1, 2).toJson()});
        AssetSortPageState state(Asset::kTypeCash, -1, 0);
        state.loadFromDB();
        state.onSortChanged(1, 3);
        QSignalSpy refresh(&state, &AssetSortPageState::saved);
        QList<QVariant> events;
        EventBus::eventBus().addListener(QStringLiteral("asset.refresh_local"),
                                         [&](const QVariant& v) { events << v; });
        // Runs the event loop until the coroutine has finished, so the results can be checked
        // right after it.
        QCoro::waitFor(state.saveOrders());
        QCOMPARE(m_assets->reorderCalls(), (QList<QList<qint64>>{{1, 3, 2, 4}}));
        QCOMPARE(m_assets->idsOf(kUser, 0), (QList<qint64>{1, 3, 2}));
        // A fresh state reads from the database, so it can't pass on the strength of the order
        // held in memory.
        AssetSortPageState reread(Asset::kTypeCash, -1, 0);
        reread.loadFromDB();
        QCOMPARE(idsOf(*reread.assets()), (QList<qint64>{1, 3, 2, 4}));
        QList<int> sorts;
        for (const Asset& a : *reread.assets())
            sorts << a.sort;
        // The sort numbers are rewritten as positions from 0, so asset 3 now has 1 and asset 2 has
        // 2.
        QCOMPARE(sorts, (QList<int>{0, 1, 2, 3}));
        QCOMPARE(events.size(), 1);
        QCOMPARE(refresh.size(), 1);
        QVERIFY(!state.isChanged());
        QVERIFY(!state.isSaving());
    }

    // Debts and loans use an event of their own, which carries the subtype, here 52. The general
    // refresh event must stay silent.
    void debtOrderTellsTheDebtPages()
    {
        store({asset(8, Asset::kTypeDebtLoan, 0, 0, 52), asset(9, Asset::kTypeDebtLoan, 1, 0, 52)});
        AssetSortPageState state(Asset::kTypeDebtLoan, 52, 0);
        state.loadFromDB();
        state.onSortChanged(0, 2);
        QList<QVariant> debt;
        int plain = 0;
        EventBus::eventBus().addListener(QStringLiteral("asset.refresh_debt_local"),
                                         [&](const QVariant& v) { debt << v; });
        EventBus::eventBus().addListener(QStringLiteral("asset.refresh_local"),
                                         [&](const QVariant&) { ++plain; });
        QCoro::waitFor(state.saveOrders());
        QCOMPARE(debt, (QList<QVariant>{52}));
        QCOMPARE(plain, 0);
    }

    // The request goes out first, so a refusal leaves the database as it was. The state keeps the
    // user's order and stays changed, which allows another attempt at saving, while neither the
    // event nor the signal is sent.
    void refusedOrderWritesNothingAndStaysChanged()
    {
        storeFour();
        m_assets->failReorderWith(40010);
        AssetSortPageState state(Asset::kTypeCash, -1, 0);
        state.loadFromDB();
        state.onSortChanged(0, 2);
        int events = 0;
        EventBus::eventBus().addListener(QStringLiteral("asset.refresh_local"),
                                         [&](const QVariant&) { ++events; });
        QSignalSpy saved(&state, &AssetSortPageState::saved);
        QCoro::waitFor(state.saveOrders());
        QCOMPARE(m_assets->reorderCalls().size(), 1);
        AssetSortPageState reread(Asset::kTypeCash, -1, 0);
        reread.loadFromDB();
        QCOMPARE(idsOf(*reread.assets()), (QList<qint64>{1, 2, 3, 4}));
        QCOMPARE(idsOf(*state.assets()), (QList<qint64>{2, 1, 3, 4}));
        QVERIFY(state.isChanged());
        QVERIFY(!state.isSaving());
        QCOMPARE(events, 0);
        QCOMPARE(saved.size(), 0);
    }

    void rowsTakeTheFormOfTheirList()
    {
        // Declared before the rows so that it is destroyed after them. Each row then leaves its
        // parent when its unique_ptr deletes it; in the other order the parent would delete the
        // rows first.
        QWidget holder;
        const std::unique_ptr<QWidget> cash(AssetSortPage::buildRow(asset(1, Asset::kTypeCash, 0), &holder));
        QVERIFY(qobject_cast<AssetCommonWidget*>(cash.get()));
        const std::unique_ptr<QWidget> card(AssetSortPage::buildRow(asset(5, Asset::kTypeCredit, 0), &holder));
        QVERIFY(qobject_cast<AssetCreditWidget*>(card.get()));
        const std::unique_ptr<QWidget> debt(
            AssetSortPage::buildRow(asset(8, Asset::kTypeDebtLoan, 0, 0, 51), &holder));
        QVERIFY(qobject_cast<DebtLoanItemWidget*>(debt.get()));
    }

    void pageShowsSaveOnlyOnceChangedAndClosesAfterSaving()
    {
        storeFour();
        QWidget window;
        window.resize(400, 860);
        auto* navigator = new PageNavigator(new QWidget, &window);
        navigator->resize(400, 860);
        window.show();
        QVERIFY(NamedPages::open(navigator, QStringLiteral("AssetSortPage"),
                                 {{QStringLiteral("type"), Asset::kTypeCash},
                                  {QStringLiteral("stype"), -1},
                                  {QStringLiteral("status"), 0}}));
        auto* page = qobject_cast<AssetSortPage*>(navigator->top());
        QVERIFY(page);
        // The page may load its list after opening, so the test waits for it before counting rows.
        QTRY_VERIFY(page->state()->assets().has_value());
        QCOMPARE(page->appBar()->titleLabel()->text(), S::asset_type_money() + S::asset_sort_title_prefix());
        QCOMPARE(page->list()->rowCount(), 4);
        QVERIFY(!page->list()->rowWidget(4)); // the footer
        // isVisibleTo() asks whether the button itself has been hidden, whatever the state of the
        // window around it.
        QVERIFY(!page->saveButton()->isVisibleTo(page));

        // A drop in the lower half of the third row lands before the fourth.
        OrderListView* list = page->list();
        const QRect third = list->visualRect(list->model()->index(2, 0));
        QCOMPARE(list->dropIndexAt(QPoint(10, third.bottom() - 2)), 3);
        // The upper half of the same row gives the gap above it, and the empty space below the
        // last row gives 4, the end of the list.
        QCOMPARE(list->dropIndexAt(QPoint(10, third.top() + 2)), 2);
        QCOMPARE(list->dropIndexAt(QPoint(10, list->viewport()->height() - 2)), 4);
        // Emits the list's signal directly instead of imitating a drag. Gap 3 lies after the third
        // row, so 1, 2, 3, 4 becomes 2, 3, 1, 4.
        Q_EMIT list->moved(0, 3);
        QVERIFY(page->saveButton()->isVisibleTo(page));
        // The rows follow the state's order.
        auto* first = qobject_cast<AbsAssetWidget*>(list->rowWidget(0));
        QVERIFY(first);
        QCOMPARE(first->asset().assetId, 2);

        // Becomes null once the page is deleted, which is how the test sees it close. The plain
        // page pointer must not be used after the click.
        QPointer<AssetSortPage> watched(page);
        QTest::mouseClick(page->saveButton(), Qt::LeftButton);
        QTRY_VERIFY(!watched);
        QCOMPARE(m_assets->reorderCalls(), (QList<QList<qint64>>{{2, 3, 1, 4}}));
    }
};

ZV_TEST_MAIN(TestAssetSortPage)
#include "tst_asset_sort_page.moc"
