/*
 * Checks how a reimbursed amount is divided among bills, and what completing and cancelling a
 * reimbursement do to the server, the local database, the account balance and the event bus. The
 * split tests compare BaoxiaoSplit::build with literal JSON and use none of the stored data. The
 * presenter tests start from two open bills of 40 and 50 and an account of 100, which init stores
 * alike on both sides. A success must announce its changes in a fixed order; a refusal must leave
 * the local data as it was and announce nothing.
 */
#include "core/event_bus.h"
#include "db/asset_dao.h"
#include "db/bill_dao.h"
#include "model/filter/book_filter.h"
#include "net/api/baoxiao_api.h"
#include "server/asset_list_service.h"
#include "server/balance_ledger.h"
#include "server/baoxiao_service.h"
#include "server/bill_sync_server.h"
#include "support/api_test_fixture.h"
#include "support/bill_builder.h"
#include "support/temp_database.h"
#include "support/test_main.h"
#include "ui/baoxiao/baoxiao_split.h"
#include "ui/baoxiao/bx_presenter_impl.h"

#include <QJsonDocument>

using namespace zv;
using namespace zv::server;
using namespace zv::test;

namespace {

const QString kUser = QStringLiteral("42");
const QString kOther = QStringLiteral("77");
constexpr qint64 kBook = 3;
constexpr qint64 kAccountId = 500;

// 2024-03-01 09:30:45 UTC.
const QDateTime kWhen = QDateTime::fromSecsSinceEpoch(1709285445);

// The user can be changed to build a bill that the signed-in user is not allowed to reimburse.
Bill reimbursable(qint64 id, double money, qint64 time, const QString& user = kUser)
{
    Bill b = makeBill(id, Bill::kBaoxiao, money, time);
    b.userid = user;
    b.bookId = kBook;
    b.status = Bill::kStatusSynced;
    return b;
}

// The balance is a parameter because the tests compare later balances with it. Without a currency
// argument the account has none.
Asset account(double money, const std::optional<QString>& currency = std::nullopt)
{
    Asset a;
    a.assetId = kAccountId;
    a.userid = kUser;
    a.name = QStringLiteral("Cash");
    a.icon = QStringLiteral("icon");
    a.type = Asset::kTypeCash;
    a.stype = 11;
    a.money = money;
    a.currency = currency;
    return a;
}

// One bill's part of a split without conversion.
QJsonObject money(double v)
{
    return QJsonObject{{QStringLiteral("money"), v}};
}

// One bill's part of a converted split, from USD to CNY with CNY as the base too, which is why tv
// and bv are equal in the rows below.
QJsonObject curr(double sv, double tv, double bv)
{
    return QJsonObject{{QStringLiteral("curr"), QJsonObject{{QStringLiteral("ss"), QStringLiteral("USD")},
                                                            {QStringLiteral("sv"), sv},
                                                            {QStringLiteral("ts"), QStringLiteral("CNY")},
                                                            {QStringLiteral("tv"), tv},
                                                            {QStringLiteral("bs"), QStringLiteral("CNY")},
                                                            {QStringLiteral("bv"), bv}}}};
}

/// Records the events of a stored change, in the order they come.
class EventLog final
{
public:
    // Listening starts with construction, so a log is created before the call under test but after
    // any set-up call whose events should not count.
    EventLog()
    {
        for (const QString& name : names())
            EventBus::eventBus().addListener(name, [this, name](const QVariant&) { seen.append(name); }, &m_owner);
    }
    // Serves as the list of subscriptions and as the expected order: comparing seen with it
    // demands each event exactly once and in this sequence.
    static QStringList names()
    {
        return {QStringLiteral("asset.refresh_local"), QStringLiteral("bill.main_refresh_local"),
                QStringLiteral("bill.baoxiao_change")};
    }
    QStringList seen;

private:
    // Handed to the bus with each listener. The listeners append to seen, so m_owner is declared
    // after it and is destroyed before it.
    QObject m_owner;
};

} // namespace

class TestBxPresenter : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Bills are served from the oldest on. Each but the last gets its open amount, as far as money
    // is left and never less than 0; the last gets whatever remains, even beyond its own open
    // amount.
    void split_data()
    {
        QTest::addColumn<QList<Bill>>("bills");
        QTest::addColumn<double>("amount");
        QTest::addColumn<QJsonObject>("expected");

        // The older bill comes first whatever the order of the selection.
        const QList<Bill> two{reimbursable(2, 50, 2000), reimbursable(1, 40, 1000)};
        QTest::newRow("covers the first, rest to the second")
            << two << 60.0 << QJsonObject{{"1", money(40)}, {"2", money(20)}};
        // A bill that gets nothing still has an entry with 0, so the keys match the selection.
        QTest::newRow("smaller than the first: the second gets 0")
            << two << 30.0 << QJsonObject{{"1", money(30)}, {"2", money(0)}};
        // 120 - 40 leaves 80 for a bill of 50; the excess is not dropped.
        QTest::newRow("larger than the total: the last takes the rest")
            << two << 120.0 << QJsonObject{{"1", money(40)}, {"2", money(80)}};
        QTest::newRow("one bill takes everything")
            << QList<Bill>{reimbursable(1, 40, 1000)} << 55.5 << QJsonObject{{"1", money(55.5)}};
        // In plain doubles 0.7 - 0.1 - 0.2 gives 0.39999999999999997, which would not equal the
        // expected 0.4.
        QTest::newRow("cents stay exact")
            << QList<Bill>{reimbursable(1, 0.1, 1000), reimbursable(2, 0.2, 2000), reimbursable(3, 5, 3000)}
            << 0.7 << QJsonObject{{"1", money(0.1)}, {"2", money(0.2)}, {"3", money(0.4)}};
        // Both times are 1000, so bill 4 is served before bill 9 although it comes second in the
        // list.
        QTest::newRow("equal times: pack id, then id")
            << QList<Bill>{reimbursable(9, 10, 1000), reimbursable(4, 10, 1000)} << 15.0
            << QJsonObject{{"4", money(10)}, {"9", money(5)}};

        // 50 refunded of 40 leaves -10. Taken as it stands, that would raise the next bill's share
        // to 40; counted as 0, it leaves exactly the 30.
        Bill overRefunded = reimbursable(1, 40, 1000);
        addRefunds(overRefunded, {50});
        QTest::newRow("negative open amount counts 0")
            << QList<Bill>{overRefunded, reimbursable(2, 50, 2000)} << 30.0
            << QJsonObject{{"1", money(0)}, {"2", money(30)}};
        // Here the over-refunded bill is the younger one: 70 - 50 leaves 20, which it takes in
        // spite of its negative open amount.
        QTest::newRow("negative open amount last still takes the rest")
            << QList<Bill>{reimbursable(2, 50, 500), overRefunded} << 70.0
            << QJsonObject{{"2", money(50)}, {"1", money(20)}};

        // 40 - 15 leaves 25 open, so 35 of the 60 go to the second bill.
        Bill partly = reimbursable(1, 40, 1000);
        addReimbursements(partly, {15});
        QTest::newRow("partly reimbursed: only its open amount")
            << QList<Bill>{partly, reimbursable(2, 50, 2000)} << 60.0
            << QJsonObject{{"1", money(25)}, {"2", money(35)}};
    }
    void split()
    {
        QFETCH(QList<Bill>, bills);
        QFETCH(double, amount);
        QFETCH(QJsonObject, expected);
        const QJsonObject parts = BaoxiaoSplit::build(bills, amount, nullptr);
        QCOMPARE(parts, expected);
        // Whatever the split, the parts must add up to the amount. The sums are compared in whole
        // cents, since adding doubles can leave tiny differences.
        double sum = 0;
        for (const QJsonValue& part : parts)
            sum += part.toObject().value("money").toDouble();
        QCOMPARE(qRound64(sum * 100), qRound64(amount * 100));
    }

    void splitSeveralCurrencies_data()
    {
        QTest::addColumn<QList<Bill>>("bills");
        QTest::addColumn<QList<double>>("values"); // source, target, base
        QTest::addColumn<QJsonObject>("expected");
        // Bill 1 takes 30 of the 100 USD, which is 720 * 30 / 100 = 216. Bill 2 would need 90, but
        // only 70 USD and 504 CNY are left.
        QTest::newRow("30 and 90 of 100 at 7.2")
            << QList<Bill>{reimbursable(1, 30, 1000), reimbursable(2, 90, 2000)} << QList<double>{100, 720, 720}
            << QJsonObject{{"1", curr(30, 216, 216)}, {"2", curr(70, 504, 504)}};
        // A third of 10 is rounded to 3.33 twice, and the last bill gets 10 - 6.66 = 3.34, so the
        // targets still add up to 10.
        QTest::newRow("rounding remainder goes to the last")
            << QList<Bill>{reimbursable(1, 1, 1000), reimbursable(2, 1, 2000), reimbursable(3, 1, 3000)}
            << QList<double>{3, 10, 10}
            << QJsonObject{{"1", curr(1, 3.33, 3.33)}, {"2", curr(1, 3.33, 3.33)}, {"3", curr(1, 3.34, 3.34)}};
    }
    void splitSeveralCurrencies()
    {
        QFETCH(QList<Bill>, bills);
        QFETCH(QList<double>, values);
        QFETCH(QJsonObject, expected);
        CurrencyValues v;
        v.srcSymbol = QStringLiteral("USD");
        v.srcValue = values.at(0);
        v.targetSymbol = QStringLiteral("CNY");
        v.targetValue = values.at(1);
        v.baseSymbol = QStringLiteral("CNY");
        v.baseValue = values.at(2);
        // With a conversion its source value is divided, not the amount. 999 fits no row, so a
        // split that used it would fail here.
        QCOMPARE(BaoxiaoSplit::build(bills, 999, &v), expected);
    }

    // Qt Test also runs this before each data row, so no case sees the bills or the balance
    // another one left behind.
    void init()
    {
        EventBus::eventBus().clear();
        m_fixture = std::make_unique<ApiTestFixture>();
        QVERIFY(m_fixture->started);
        m_fixture->signIn(kUser, QStringLiteral("tok-42"));
        m_db = std::make_unique<TempDatabase>();
        m_bills = std::make_unique<BillSyncServer>(m_fixture->server);
        m_assets = std::make_unique<AssetListService>(m_fixture->server);
        m_ledger = std::make_unique<BalanceLedger>(*m_bills, BalanceLedger::over(*m_assets));
        m_service = std::make_unique<BaoxiaoService>(m_fixture->server, *m_bills, m_assets.get());
        // The first bill is the older one, so it is covered first.
        m_first = reimbursable(1001, 40, 1000);
        m_second = reimbursable(1002, 50, 2000);
        for (const Bill& b : {m_first, m_second})
            m_bills->putBill(kUser, b.toJson());
        QVERIFY(BillDao().saveAll({m_first, m_second}));
        m_assets->setAssets(kUser, 0, {account(100).toJson()});
        QVERIFY(AssetDao().saveAll({account(100)}));
    }
    void cleanup()
    {
        // Reverse of init, so that no service outlives the server or the services it was built on.
        m_service.reset();
        m_ledger.reset();
        m_assets.reset();
        m_bills.reset();
        m_db.reset();
        m_fixture.reset();
        EventBus::eventBus().clear();
    }

    void reimbursementIsStoredAndAnnounced()
    {
        EventLog events;
        BxPresenterImpl presenter;
        // The newer bill is passed first on purpose; the recorded split still gives 1001 its full
        // 40 and 1002 the remaining 20.
        QVERIFY(QCoro::waitFor(presenter.doBaoxiao(account(100), {m_second, m_first}, 60, kWhen, std::nullopt)));

        const ServerRequest sent = m_fixture->server.lastRequest();
        QCOMPARE(sent.field("did"), QStringLiteral("500"));
        QCOMPARE(sent.field("bxtime"), QStringLiteral("1709285445"));
        QCOMPARE(m_service->splits(), (QList<QJsonObject>{{{"1001", money(40)}, {"1002", money(20)}}}));
        QCOMPARE(events.seen, EventLog::names());

        // 100 plus the 60 reimbursed.
        QCOMPARE(AssetDao().findById(kAccountId).value()->money, 160.0);
        const QList<Bill> reimbursed =
            BillDao().loadBaoxiao(kUser, kBook, BXFilterType::onlyHas, nullptr).value();
        // The list comes newest first. 1002 counts as reimbursed although 30 of its 50 are still
        // open, so it appears under onlyHas and is missing from not_.
        QCOMPARE(idsOf(reimbursed), (QList<qint64>{1002, 1001}));
        QCOMPARE(reimbursed.at(0).getRealMoney(), 30.0);
        QCOMPARE(reimbursed.at(1).getRealMoney(), 0.0);
        QVERIFY(BillDao().loadBaoxiao(kUser, kBook, BXFilterType::not_, nullptr).value().isEmpty());
    }

    // An account is optional: the reimbursement succeeds without one, the request leaves the field
    // out, and the stored balance stays at 100.
    void withoutAccountSendsNoDid()
    {
        BxPresenterImpl presenter;
        QVERIFY(QCoro::waitFor(presenter.doBaoxiao(std::nullopt, {m_first}, 40, kWhen, std::nullopt)));
        QVERIFY(!m_fixture->server.lastRequest().hasField("did"));
        QCOMPARE(AssetDao().findById(kAccountId).value()->money, 100.0);
    }

    void refusedReimbursementStoresNothing_data()
    {
        QTest::addColumn<QString>("case_");
        QTest::newRow("server error") << "error";
        QTest::newRow("another user's bill") << "other";
    }
    void refusedReimbursementStoresNothing()
    {
        QFETCH(QString, case_);
        Bill bill = m_first;
        if (case_ == "error") {
            m_service->failWith("baoxiao", 500);
        } else {
            // The server does hold this bill, but under another user, so the owner is what makes
            // the request fail.
            bill = reimbursable(3001, 10, 1000, kOther);
            m_bills->putBill(kOther, bill.toJson());
        }
        EventLog events;
        BxPresenterImpl presenter;
        QVERIFY(!QCoro::waitFor(presenter.doBaoxiao(account(100), {bill}, 10, kWhen, std::nullopt)));
        QVERIFY(events.seen.isEmpty());
        QCOMPARE(AssetDao().findById(kAccountId).value()->money, 100.0);
        // Both bills from init are still open.
        QCOMPARE(BillDao().loadBaoxiao(kUser, kBook, BXFilterType::not_, nullptr).value().size(), 2);
    }

    void cancelUndoesRecordsAndAccount()
    {
        BxPresenterImpl presenter;
        // Brings the account to 160 and creates the records that the cancel has to remove.
        QVERIFY(QCoro::waitFor(presenter.doBaoxiao(account(100), {m_first, m_second}, 60, kWhen, std::nullopt)));
        // A record of this user named in no map, and one of another user: only the first goes.
        Bill stray = makeBill(9001, Bill::kBaoxiaoRecord, 5, 1000);
        stray.userid = kUser;
        stray.bookId = kBook;
        stray.status = Bill::kStatusSynced;
        stray.extra = BillExtra();
        // This id ties the record to bill 1001. The foreign copy keeps it, so apart from its own
        // id only the user tells the two apart.
        stray.extra->bxsid = 1001;
        Bill foreign = stray;
        foreign.id = 9002;
        foreign.userid = kOther;
        QVERIFY(BillDao().saveAll({stray, foreign}));

        // Reimbursement records are not listed themselves, so the four or more stored rows still
        // give two bills.
        const QList<Bill> selection = BillDao().loadBaoxiao(kUser, kBook, BXFilterType::all, nullptr).value();
        QCOMPARE(selection.size(), 2);
        EventLog events;
        QVERIFY(QCoro::waitFor(presenter.cancelBaoXiao(selection)));
        // The ids go out in the order of the loaded selection, newest first.
        QCOMPARE(m_fixture->server.lastRequest().field("v"), QStringLiteral("[1002,1001]"));
        QCOMPARE(events.seen, EventLog::names());

        // The 60 paid in is taken back, 160 - 60. The stray record of 5 is deleted without
        // touching the balance.
        QCOMPARE(AssetDao().findById(kAccountId).value()->money, 100.0);
        const QList<Bill> after = BillDao().loadBaoxiao(kUser, kBook, BXFilterType::not_, nullptr).value();
        QCOMPARE(after.size(), 2);
        for (const Bill& b : after)
            QVERIFY(!b.hasBaoxiaoedCompat());
        QVERIFY(!BillDao().findById(9001).value());
        QVERIFY(BillDao().findById(9002).value());
        // The server forgot the records and gave the account back as well.
        for (const QJsonObject& b : m_bills->bills(kUser))
            QVERIFY(b.value("type").toInt() != Bill::kBaoxiaoRecord);
        QCOMPARE(m_assets->asset(kUser, kAccountId)->value("money").toDouble(), 100.0);
    }

    // The reimbursement brought the account to 140. A refused cancel must keep that balance and
    // leave the bill under onlyHas, without any event.
    void refusedCancelChangesNothing()
    {
        BxPresenterImpl presenter;
        QVERIFY(QCoro::waitFor(presenter.doBaoxiao(account(100), {m_first}, 40, kWhen, std::nullopt)));
        m_service->failWith("cancelbaoxiao", 1002);
        const QList<Bill> selection = BillDao().loadBaoxiao(kUser, kBook, BXFilterType::onlyHas, nullptr).value();
        EventLog events;
        QVERIFY(!QCoro::waitFor(presenter.cancelBaoXiao(selection)));
        QVERIFY(events.seen.isEmpty());
        QCOMPARE(AssetDao().findById(kAccountId).value()->money, 140.0);
        QCOMPARE(BillDao().loadBaoxiao(kUser, kBook, BXFilterType::onlyHas, nullptr).value().size(), 1);
    }

    void cancelTakesTargetValueOffAccount()
    {
        // A USD bill reimbursed into a CNY account: the record carries 72 CNY for 10 USD.
        QVERIFY(AssetDao().saveAll({account(100, QStringLiteral("CNY"))}));
        // Together with the line above this replaces the account from init, which has no currency,
        // on both sides.
        m_assets->setAssets(kUser, 0, {account(100, QStringLiteral("CNY")).toJson()});
        CurrencyValues v;
        v.srcSymbol = QStringLiteral("USD");
        v.srcValue = 10;
        v.targetSymbol = QStringLiteral("CNY");
        v.targetValue = 72;
        v.baseSymbol = QStringLiteral("CNY");
        v.baseValue = 72;
        BxPresenterImpl presenter;
        // 10 of the bill's 40 are reimbursed, and the account gets the converted 72.
        QVERIFY(QCoro::waitFor(
            presenter.doBaoxiao(account(100, QStringLiteral("CNY")), {m_first}, 10, kWhen, v)));
        QCOMPARE(AssetDao().findById(kAccountId).value()->money, 172.0);
        const QList<Bill> selection = BillDao().loadBaoxiao(kUser, kBook, BXFilterType::onlyHas, nullptr).value();
        QVERIFY(QCoro::waitFor(presenter.cancelBaoXiao(selection)));
        // The balance has to move by 72 in both directions. Taking off the source value of 10
        // instead would end at 162.
        QCOMPARE(AssetDao().findById(kAccountId).value()->money, 100.0);
    }

    // The returned data tells the outcome: 0 leaves the user as before, and 1 marks the user as
    // upgraded on the server.
    void upgradeAnswersScriptedVersion()
    {
        m_service->upgradeAnswer = 0;
        QCOMPARE(QCoro::waitFor(BaoxiaoAPI().upgradeV2(kUser)).data.toLongLong(), 0);
        QVERIFY(!m_service->isUpgraded(kUser));
        m_service->upgradeAnswer = 1;
        QCOMPARE(QCoro::waitFor(BaoxiaoAPI().upgradeV2(kUser)).data.toLongLong(), 1);
        QVERIFY(m_service->isUpgraded(kUser));
        // The token's user only.
        QVERIFY(!QCoro::waitFor(BaoxiaoAPI().upgradeV2(kOther)).isSuccess());
    }

private:
    // Declared in the order init builds them, so the ones that depend on others are also destroyed
    // first without cleanup.
    std::unique_ptr<ApiTestFixture> m_fixture;
    std::unique_ptr<TempDatabase> m_db;
    std::unique_ptr<BillSyncServer> m_bills;
    std::unique_ptr<AssetListService> m_assets;
    std::unique_ptr<BalanceLedger> m_ledger;
    std::unique_ptr<BaoxiaoService> m_service;
    // Both keep their unreimbursed state for the whole test, because calls get copies. The state
    // after a reimbursement has to be loaded from BillDao.
    Bill m_first;
    Bill m_second;
};

ZV_TEST_MAIN(TestBxPresenter)
#include "tst_bx_presenter.moc"
