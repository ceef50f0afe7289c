/*
 * Checks when the grace period list page reads its cards and that an open page keeps what it read.
 * Each test starts from a fresh fixture holding two stored cards under a fixed clock, creates the
 * page, hosts it, and runs the event loop until its rows have a value. An unset value means not
 * read yet, while an empty list means read with nothing to show.
 */
#include "core/event_bus.h"
#include "core/user_api_configs.h"
#include "db/asset_dao.h"
#include "support/asset_screen_fixture.h"
#include "support/fake_clock.h"
#include "support/page_host.h"
#include "support/test_main.h"
#include "ui/asset/credit/graceperiod/grace_period_list_page.h"

#include <memory>

using namespace zv;
using namespace zv::test;

namespace {

const QString kLoadUser = QStringLiteral("58");

// The id doubles as the creation time, so cards with different ids also differ in age. The cards
// share one set of dates because the tests here compare row counts, not days.
Asset loadCard(qint64 id, const QString& name)
{
    Asset a(kLoadUser);
    a.assetId = id;
    a.name = name;
    a.icon = QString();
    a.type = Asset::kTypeCredit;
    a.stype = 21;
    a.createtime = id;
    CreditInfo credit;
    credit.statedate = 5;
    credit.paydate2 = QStringLiteral("25");
    credit.statein = 1;
    credit.limit = 1000;
    a.creditInfo = credit;
    return a;
}

} // namespace

class TestGracePeriodListLoad : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<FakeClock> m_clock;
    std::unique_ptr<AssetScreenFixture> m_fixture;

private Q_SLOTS:
    void init()
    {
        m_clock =
            std::make_unique<FakeClock>(QDateTime(QDate(2025, 3, 10), QTime(12, 0)).toMSecsSinceEpoch());
        m_fixture = std::make_unique<AssetScreenFixture>(kLoadUser, QStringLiteral("gracelistload"));
        QVERIFY(m_fixture->ready);
        for (const Asset& a : {loadCard(1, QStringLiteral("Visa")), loadCard(2, QStringLiteral("Master"))})
            QVERIFY(AssetDao().insertOrReplace(a).ok());
    }
    void cleanup()
    {
        // Released in reverse order of creation, so the fixture is torn down while the fake clock
        // still exists.
        m_fixture.reset();
        m_clock.reset();
    }

    void startsEmptyAndReadsAfterTheFirstFrame_data()
    {
        QTest::addColumn<bool>("switchOn");
        QTest::addColumn<int>("rows");
        QTest::newRow("switch on: the cards") << true << 2;
        QTest::newRow("switch off: no cards") << false << 0;
    }
    void startsEmptyAndReadsAfterTheFirstFrame()
    {
        QFETCH(bool, switchOn);
        QFETCH(int, rows);
        UserApiConfigs::updateUserSwitch(QStringLiteral("graceperiod"), switchOn ? 1 : 0);
        auto* page = BasePage::create<GracePeriodListPage>();
        // Nothing read yet: settings off, the switch shown on, no rows.
        QVERIFY(!page->rows().has_value());
        QVERIFY(!page->isSettingMode());
        QVERIFY(page->switchValue());
        PageHost host(page, {400, 860});
        // The read comes after the page is hosted, so this has to run the event loop instead of
        // checking once.
        QTRY_VERIFY(page->rows().has_value());
        QCOMPARE(page->rows()->size(), rows);
        QCOMPARE(page->shownRowIndexes().size(), rows);
    }

    void rowsAreReadOncePerOpening()
    {
        auto* page = BasePage::create<GracePeriodListPage>();
        PageHost host(page, {400, 860});
        QTRY_VERIFY(page->rows().has_value());
        QCOMPARE(page->rows()->size(), 2);
        // A card added or the switch turned off later leaves the open page as it was.
        QVERIFY(AssetDao().insertOrReplace(loadCard(3, QStringLiteral("Amex"))).ok());
        UserApiConfigs::updateUserSwitch(QStringLiteral("graceperiod"), 0);
        EventBus::eventBus().sendEvent(QStringLiteral("grace_period.refresh"));
        // Gives a wrongly queued reread time to run. It would show as 3 rows from the added card
        // or 0 from the switch.
        QTest::qWait(20);
        QCOMPARE(page->rows()->size(), 2);
    }
};

ZV_TEST_MAIN(TestGracePeriodListLoad)
#include "tst_grace_period_list_load.moc"
