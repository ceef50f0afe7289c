/*
 * Checks how assets are saved, listed, ordered, grouped and joined with their installment plans,
 * against a temporary database made anew for each test. The helpers build assets, cards and plans
 * with ids picked by the test, and ids() reduces a result to those ids so that one comparison
 * covers both membership and order. Rows go in through saveAll or savePreviewList and come back
 * through the list and find calls. The DAO objects are created wherever needed; what must exist
 * before them is the database made in init().
 */
#include "core/core_hooks.h"
#include "db/asset_dao.h"
#include "db/grace_period_disable_dao.h"
#include "db/installment_dao.h"
#include "support/fake_clock.h"
#include "support/temp_database.h"
#include "support/test_main.h"

#include <QTest>

using namespace zv;
using zv::test::SqlFile;
using zv::test::TempDatabase;

namespace {

const QString kU1 = QStringLiteral("u1");

// Builds an asset of u1 that the table accepts: name, icon, type and stype are filled because
// those columns refuse NULL. Sort and createtime matter to the tests that check order.
Asset asset(qint64 id, int type, int stype = 11, int status = Asset::kStatusNormal, int sort = 0,
            qint64 createtime = 0)
{
    Asset a(kU1);
    a.assetId = id;
    a.name = QStringLiteral("a") + QString::number(id);
    a.icon = QStringLiteral("icon");
    a.type = type;
    a.stype = stype;
    a.status = status;
    a.sort = sort;
    a.createtime = createtime;
    return a;
}

// A credit card; shareid names the card whose limit it shares, and without it the card names no
// other.
Asset card(qint64 id, double money, std::optional<qint64> shareid = std::nullopt, int status = 0)
{
    Asset a = asset(id, Asset::kTypeCredit, 21, status);
    a.money = money;
    CreditInfo c;
    c.limit = 1000;
    c.shareid = shareid;
    a.creditInfo = c;
    return a;
}

// The status keeps its default, which counts as unfinished where debts are summed. The user can
// differ from the owner of the card, to check that foreign plans stay out.
Installment plan(qint64 id, qint64 assetId, double money, const QString& user = kU1)
{
    Installment p;
    p.dataId = id;
    p.userid = user;
    p.assetid = assetId;
    p.money = money;
    return p;
}

QList<qint64> ids(const QList<Asset>& assets)
{
    QList<qint64> out;
    for (const Asset& a : assets)
        out << a.assetId;
    return out;
}

} // namespace

class TestAssetDao : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        m_db = std::make_unique<TempDatabase>();
        CoreHooks::userId = [] { return kU1; };
    }
    void cleanup()
    {
        CoreHooks::reset();
        // Ends this test's database, so that the next init() starts without its rows.
        m_db.reset();
    }

    void listAllAssets_data();
    void listAllAssets();
    void cardsComeWithInstallments();
    void debtsAndLoans();
    void findById();
    void savePreviewListReplacesOneStatus();
    void savePreviewListKeepsRepaymentTime();
    void savePreviewListAnswersTheStoredPlansOfCardsListedWithout();
    void reOrder();
    void sharedLimit_data();
    void sharedLimit();
    void sharedLimitWithoutCredit();
    void gracePeriods();

private:
    // Declared outside the slots, since Qt Test would otherwise run it as a test of its own.
    void seedList();
    std::unique_ptr<TempDatabase> m_db;
};

void TestAssetDao::seedList()
{
    // Has the lowest sort, so it leads the cash assets, and the incount of 0 makes it drop out
    // only where the incount filter applies.
    Asset notCounted = asset(6, Asset::kTypeCash, 11, 0, 0, 60);
    notCounted.incount = 0;
    QVERIFY(AssetDao()
                .saveAll({asset(1, Asset::kTypeCash, 11, 0, 2, 10), asset(2, Asset::kTypeCash, 11, 0, 1, 20),
                          asset(3, Asset::kTypeRecharge, 31, 2), asset(4, Asset::kTypeInvest, 41, 1),
                          asset(5, Asset::kTypeDebtLoan, 51), notCounted, card(7, -10),
                          []() {
                              // Belongs to u2 and must not appear in a list asked for u1.
                              Asset other = asset(8, Asset::kTypeCash);
                              other.userid = QStringLiteral("u2");
                              return other;
                          }()})
                .ok());
}

void TestAssetDao::listAllAssets_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<int>("incount");
    QTest::addColumn<int>("type");
    QTest::addColumn<bool>("withDebtLoan");
    QTest::addColumn<QList<qint64>>("expected");
    // In these options -1 means no filter. Assets are grouped by type, cash, credit, recharge,
    // invest, and sort decides within cash: 6 has 0, 2 has 1, 1 has 2.
    QTest::newRow("every status, no debts") << -1 << -1 << -1 << false << QList<qint64>{6, 2, 1, 7, 3, 4};
    QTest::newRow("shown") << 0 << -1 << -1 << false << QList<qint64>{6, 2, 1, 7};
    QTest::newRow("hidden") << 2 << -1 << -1 << false << QList<qint64>{3};
    // Type 5 is the debt and loan type, so asking for it while leaving those out can match
    // nothing.
    QTest::newRow("type 5 without debts is empty") << -1 << -1 << 5 << false << QList<qint64>{};
    // Asset 6 has incount 0 and is still listed: the filter is not applied unless debts are
    // included.
    QTest::newRow("incount ignored without debts") << 0 << 1 << 1 << false << QList<qint64>{6, 2, 1};
    // Here the filter applies, so 6 is missing and the debt 5 joins at the end. The hidden asset 3
    // stays, as no status is asked for.
    QTest::newRow("net-worth trend") << -1 << 1 << -1 << true << QList<qint64>{2, 1, 7, 3, 4, 5};
    QTest::newRow("with debts, shown") << 0 << -1 << -1 << true << QList<qint64>{6, 2, 1, 7, 5};
}

void TestAssetDao::listAllAssets()
{
    QFETCH(int, status);
    QFETCH(int, incount);
    QFETCH(int, type);
    QFETCH(bool, withDebtLoan);
    seedList();
    AssetListOptions options;
    options.incountFlag = incount;
    // A type of -1 is left unset in the options, while status and incount pass their -1 on.
    if (type >= 0)
        options.type = type;
    options.withDebtLoan = withDebtLoan;
    QTEST(ids(AssetDao().listAllAssets(kU1, status, options).value()), "expected");
}

void TestAssetDao::cardsComeWithInstallments()
{
    QVERIFY(AssetDao().saveAll({card(7, -10), asset(1, Asset::kTypeCash)}).ok());
    // Plan 3 belongs to another card and plan 4 to another user on the same card. Both must stay
    // out, which leaves 100 + 50 = 150 for card 7.
    QVERIFY(
        InstallmentDao()
            .saveAll({plan(1, 7, 100), plan(2, 7, 50), plan(3, 8, 5), plan(4, 7, 9, QStringLiteral("u2"))})
            .ok());
    const QList<Asset> assets = AssetDao().listAllAssets(kU1, -1).value();
    QCOMPARE(ids(assets), (QList<qint64>{1, 7}));
    // Assets that are not cards have no list at all, as opposed to an empty one.
    QVERIFY(!assets.at(0).installmentList);
    QCOMPARE(assets.at(1).installmentList->size(), 2);
    QCOMPARE(assets.at(1).getInstallMoney(), 150.0);
}

void TestAssetDao::debtsAndLoans()
{
    QVERIFY(AssetDao()
                .saveAll({asset(1, 5, 51, 0, 1, 100), asset(2, 5, 51, 0, 1, 300), asset(3, 5, 51, 0, 0, 50),
                          asset(4, 5, 51, 1), asset(5, 5, 52, 0), asset(6, 5, 52, 1)})
                .ok());
    AssetDao dao;
    // The first flag picks stype 51 over 52, the second picks status 1 over 0. Asset 3 leads with
    // sort 0; 2 and 1 share sort 1, so the later createtime, 300 against 100, comes first.
    QCOMPARE(ids(dao.listDebtLoan(kU1, true, false).value()), (QList<qint64>{3, 2, 1}));
    QCOMPARE(ids(dao.listDebtLoan(kU1, true, true).value()), (QList<qint64>{4}));
    QCOMPARE(ids(dao.listDebtLoan(kU1, false, false).value()), (QList<qint64>{5}));
    QCOMPARE(ids(dao.listDebtLoan(kU1, false, true).value()), (QList<qint64>{6}));
    // This list does not look at the status: 5 has status 0 and 6 has status 1.
    QCOMPARE(ids(dao.listBySType(kU1, 52).value()), (QList<qint64>{5, 6}));
}

void TestAssetDao::findById()
{
    QVERIFY(AssetDao().saveAll({card(7, -10), asset(1, Asset::kTypeCash)}).ok());
    QVERIFY(InstallmentDao().saveAll({plan(1, 7, 100)}).ok());
    AssetDao dao;
    // No id, id 0 and an id without a row each give an empty value. That is different from a
    // failure, which shows in ok() further down.
    QVERIFY(!dao.findById(std::nullopt).value());
    QVERIFY(!dao.findById(0).value());
    QVERIFY(!dao.findById(99).value());
    QCOMPARE(dao.findById(7).value()->installmentList->size(), 1);
    QVERIFY(!dao.findById(1).value()->installmentList);

    // Ids below 1 are answered without the table: even a dropped table is not read.
    SqlFile raw(m_db->dataFile());
    QCOMPARE(raw.exec(QStringLiteral("DROP TABLE user_asset")), QString());
    QVERIFY(dao.findById(0).ok());
    // Proves that the table is really gone; without this the check before it would show nothing.
    QVERIFY(!dao.findById(1).ok());
}

void TestAssetDao::savePreviewListReplacesOneStatus()
{
    seedList();
    AssetDao dao;
    // An empty list clears the given status only: the hidden 3 goes, while 4 with status 1 stays.
    QVERIFY(dao.savePreviewList(kU1, {}, Asset::kStatusHidden).ok());
    QCOMPARE(ids(dao.listAllAssets(kU1, -1).value()), (QList<qint64>{6, 2, 1, 7, 4}));

    Asset fresh = card(9, -3);
    // Plans carried by a listed card are stored with it, as the lookup for card 9 shows below.
    fresh.installmentList = QList<Installment>{plan(20, 9, 30)};
    QVERIFY(dao.savePreviewList(kU1, {asset(2, Asset::kTypeCash, 11, 0, 1, 20), fresh}, Asset::kStatusNormal)
                .ok());
    // 6, 1 and 7 had the replaced status and are not in the new list, so they are gone; 4 has
    // another status and is untouched.
    QCOMPARE(ids(dao.listAllAssets(kU1, -1).value()), (QList<qint64>{2, 9, 4}));
    QCOMPARE(InstallmentDao().listByAsset(kU1, 9).value().size(), 1);
    // Another user's assets stay.
    QCOMPARE(ids(dao.listAllAssets(QStringLiteral("u2"), -1).value()), (QList<qint64>{8}));

    // A failing save keeps the old list: the clearing is undone with it.
    Asset broken = asset(10, Asset::kTypeCash);
    broken.icon.reset(); // the icon column refuses NULL
    QVERIFY(!dao.savePreviewList(kU1, {broken}, Asset::kStatusNormal).ok());
    // If the clearing were not in one transaction with the save, 2 and 9 would be lost here and
    // only 4 left.
    QCOMPARE(ids(dao.listAllAssets(kU1, -1).value()), (QList<qint64>{2, 9, 4}));
}

void TestAssetDao::savePreviewListKeepsRepaymentTime()
{
    Asset stored = card(7, -10);
    stored.lastPayTime = 1700000000;
    QVERIFY(AssetDao().saveAll({stored, card(8, 0)}).ok());

    Asset fromServer = card(7, -20);
    // The incoming card has no repayment time; the stored one must survive the replacing of the
    // row.
    fromServer.lastPayTime.reset();
    Asset other = card(8, 0);
    other.lastPayTime = 5;
    QVERIFY(AssetDao().savePreviewList(kU1, {fromServer, other, card(9, 0)}, 0).ok());
    AssetDao dao;
    QCOMPARE(dao.findById(7).value()->lastPayTime, std::optional<qint64>(1700000000));
    // Only the repayment time is carried over; the balance is that of the new list.
    QCOMPARE(dao.findById(7).value()->money, -20.0);
    // The stored row wins even if it holds no time: card 8 was saved without one, so the 5 from
    // the list is not taken over.
    QCOMPARE(dao.findById(8).value()->lastPayTime, std::optional<qint64>(-1));
}

void TestAssetDao::savePreviewListAnswersTheStoredPlansOfCardsListedWithout()
{
    QVERIFY(AssetDao().saveAll({card(7, -100), card(8, -50)}).ok());
    Installment finished = plan(21, 7, 40);
    // A finished plan is still returned with its card but adds nothing to the debt.
    finished.status = Installment::kStatusDone;
    QVERIFY(InstallmentDao().saveAll({plan(20, 7, 300), finished}).ok());

    // The service's list carries no plans (card 7, 9) or its own (card 8).
    Asset withPlans = card(8, -60);
    withPlans.installmentList = QList<Installment>{plan(22, 8, 25)};
    const DbResult<QList<Asset>> saved =
        AssetDao().savePreviewList(kU1, {card(7, -120), withPlans, card(9, 0)}, Asset::kStatusNormal);
    QVERIFY(saved.ok());
    QCOMPARE(saved.value().size(), 3);
    const Asset& seven = saved.value().at(0);
    QVERIFY(seven.installmentList);
    QCOMPARE(seven.installmentList->size(), 2);
    // Its debt as the list read from the table gives it: balance and counted plans.
    QCOMPARE(seven.getMoneyWithInstalment(), -420.0);
    QCOMPARE(seven.getMoneyWithInstalment(), AssetDao().findById(7).value()->getMoneyWithInstalment());
    // -60 - 25 = -85, with the plan that came along in the list.
    QCOMPARE(saved.value().at(1).getMoneyWithInstalment(), -85.0);
    QCOMPARE(saved.value().at(2).getMoneyWithInstalment(), 0.0);
    // A card without plans gets an empty list, not a missing one.
    QVERIFY(saved.value().at(2).installmentList && saved.value().at(2).installmentList->isEmpty());
}

void TestAssetDao::reOrder()
{
    // All three start with the same sort, so only their position in the list can produce the order
    // 3, 1, 2. The new sort is the index, which gives asset 2 the value 2.
    QList<Asset> assets{asset(3, 1, 11, 0, 7), asset(1, 1, 11, 0, 7), asset(2, 1, 11, 0, 7)};
    QVERIFY(AssetDao().reOrder(assets).ok());
    QCOMPARE(ids(AssetDao().listAllAssets(kU1, -1).value()), (QList<qint64>{3, 1, 2}));
    QCOMPARE(AssetDao().findById(2).value()->sort, 2);
}

void TestAssetDao::sharedLimit_data()
{
    QTest::addColumn<qint64>("asked");
    QTest::addColumn<QList<qint64>>("group");
    QTest::newRow("owner") << qint64(1) << QList<qint64>{1, 2, 3};
    QTest::newRow("member") << qint64(3) << QList<qint64>{1, 2, 3};
    // A card that names no other and is named by none gives an empty group, not a group of one.
    QTest::newRow("alone") << qint64(4) << QList<qint64>{};
    // Cards 5 and 6 both name 99, which is not stored; they still form a group.
    QTest::newRow("owner gone") << qint64(6) << QList<qint64>{5, 6};
}

void TestAssetDao::sharedLimit()
{
    QFETCH(qint64, asked);
    Asset owner = card(1, -100);
    owner.sort = 0;
    Asset member1 = card(2, -50, 1);
    member1.sort = 1;
    // A hidden card still belongs to the group and its balance counts in the sum.
    Asset member2 = card(3, 20, 1, Asset::kStatusHidden);
    member2.sort = 2;
    // Saved out of order, so that the expected order has to come from sort and not from insertion.
    QVERIFY(AssetDao()
                .saveAll({member2, owner, member1, card(4, -5), card(5, -1, 99), card(6, -2, 99),
                          asset(7, Asset::kTypeCash)})
                .ok());
    // Adds 30 to the debt of card 2, so the shared balance shows whether plans are included.
    QVERIFY(InstallmentDao().saveAll({plan(1, 2, 30)}).ok());

    AssetDao dao;
    const Asset given = *dao.findById(asked).value();
    const std::optional<QList<Asset>> group = dao.loadSharedLimitAsset(given).value();
    QVERIFY(group);
    QTEST(ids(*group), "group");
    if (asked == 1 || asked == 3) {
        // -100 + (-50 - 30) + 20
        for (const Asset& c : *group)
            QCOMPARE(c.creditInfo->sharedBalance, std::optional<double>(-160));
        // The owner refers to no other card; the members point to it.
        QVERIFY(!group->at(0).creditInfo->sharedOwner);
        QCOMPARE(group->at(1).creditInfo->sharedOwner->assetId, qint64(1));
        QCOMPARE(group->at(2).creditInfo->sharedOwner->assetId, qint64(1));
        QCOMPARE(group->at(1).installmentList->size(), 1);
    } else if (asked == 6) {
        for (const Asset& c : *group) {
            QVERIFY(!c.creditInfo->sharedOwner);
            // -1 + -2 = -3: the sum covers the cards that exist, even with no owner to point to.
            QCOMPARE(c.creditInfo->sharedBalance, std::optional<double>(-3));
        }
    }
}

void TestAssetDao::sharedLimitWithoutCredit()
{
    // No value at all for an asset without credit, whereas a card on its own gives an empty list.
    QVERIFY(!AssetDao().loadSharedLimitAsset(asset(1, Asset::kTypeCash)).value());
}

void TestAssetDao::gracePeriods()
{
    // Grace days depend on the current day, so the clock is fixed. It has to stay in scope to the
    // end, because the expected days are calculated again below.
    test::FakeClock clock(QDateTime(QDate(2026, 3, 17), QTime(10, 0)).toMSecsSinceEpoch());
    // Takes the asset by value and returns the changed copy. The asset must have credit info, so
    // only cards may be passed in.
    const auto withDates = [](Asset a, int statedate, const char* paydate) {
        a.creditInfo->statedate = statedate;
        a.creditInfo->paydate2 = QString::fromLatin1(paydate);
        return a;
    };
    Asset noPayDate = card(4, 0);
    noPayDate.creditInfo->statedate = 5;
    noPayDate.creditInfo->paydate2.reset();
    // Cards 1 and 2 are the ones expected back. Card 3 is hidden, 4 has no pay date and 5 has a
    // statement day of -1, and each of these alone keeps a card out.
    QVERIFY(AssetDao()
                .saveAll({withDates(card(1, 0), 5, "25"), withDates(card(2, 0), 16, "20d"),
                          withDates(card(3, 0, std::nullopt, Asset::kStatusHidden), 1, "10"), noPayDate,
                          withDates(card(5, 0), -1, "10")})
                .ok());
    // Switches off the reminder for card 2; the card is still listed, with remindEnabled false.
    QVERIFY(GracePeriodDisableDao().saveAll({GracePeriodDisable(2)}, true).ok());

    const QList<GracePeriod> rows = AssetDao().loadGracePeriodList().value();
    QCOMPARE(rows.size(), 2);
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const GracePeriod& row = rows.at(i);
        // Compared with the calculation itself instead of fixed numbers, so this checks that the
        // rows are filled from it, not the formula.
        QCOMPARE(row.currentDays, GracePeriod::calculateCurrentGracePeriod(*row.asset.creditInfo));
        QCOMPARE(row.maxDays, GracePeriod::calculateMaxGracePeriod(*row.asset.creditInfo));
        QCOMPARE(row.remindEnabled, row.asset.assetId != 2);
        if (i > 0)
            QVERIFY(rows.at(i - 1).currentDays >= row.currentDays);
    }
    // The loop above would also accept equal days in either order; the strict comparison makes
    // sure that the two rows really differ.
    QVERIFY(rows.at(0).currentDays > rows.at(1).currentDays);
}

ZV_TEST_MAIN(TestAssetDao)
#include "tst_asset_dao.moc"
