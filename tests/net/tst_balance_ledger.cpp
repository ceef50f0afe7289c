// The service's balance ledger over its bill store and asset lists: what a
// stored, changed and deleted bill does to the accounts it names.

#include "server/asset_list_service.h"
#include "server/balance_ledger.h"
#include "server/bill_sync_server.h"
#include "support/api_test_fixture.h"
#include "support/test_json.h"
#include "support/test_main.h"

#include <QJsonDocument>
#include <QTest>

using namespace zv;
using namespace zv::server;
using namespace zv::test;

namespace {

// Ann is the default user of the helpers below. Bo is there to show that one user's bills leave
// another user's accounts alone.
const QString kAnn = QStringLiteral("7101");
const QString kBo = QStringLiteral("7102");

// Builds an account as the asset list stores it, with money as its starting balance. The type and
// stype suit an ordinary account, so the loan test overwrites both.
QJsonObject account(qint64 id, double money, const QString& user = kAnn)
{
    return QJsonObject{{QStringLiteral("id"), id},
                       {QStringLiteral("userid"), user},
                       {QStringLiteral("name"), QStringLiteral("A%1").arg(id)},
                       {QStringLiteral("icon"), QString()},
                       {QStringLiteral("money"), money},
                       {QStringLiteral("incount"), 1},
                       {QStringLiteral("type"), 1},
                       {QStringLiteral("stype"), 11},
                       {QStringLiteral("currency"), QStringLiteral("CNY")}};
}

// The type decides which way the money goes in these tests: 0 takes it off the account, 1 adds it,
// 2 is a transfer, 20 a refund, 21 a reimbursement record, 6 borrows and 9 repays. A bill without
// an account of its own passes -1 as assetId.
QJsonObject bill(qint64 id, int type, double money, qint64 assetId, const QString& user = kAnn)
{
    return QJsonObject{{QStringLiteral("id"), id},           {QStringLiteral("userid"), user},
                       {QStringLiteral("type"), type},       {QStringLiteral("money"), money},
                       {QStringLiteral("status"), 2},        {QStringLiteral("time"), 1760000000},
                       {QStringLiteral("assetid"), assetId}, {QStringLiteral("bookid"), -1}};
}

/// Exact text of a double, so that no fuzzy comparison hides a drift.
QString exact(double v)
{
    // 17 significant digits are enough to tell any two different doubles apart, while QCOMPARE on
    // doubles accepts values that are merely close.
    return QString::number(v, 'g', 17);
}

} // namespace

// Each test acts on the bill store and reads the result from the asset lists. The ledger between
// them is never called directly, so the tests hold only while m_ledger is alive and connected to
// both.
class TestBalanceLedger : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<ApiTestFixture> m_fixture;
    std::unique_ptr<BillSyncServer> m_bills;
    std::unique_ptr<AssetListService> m_lists;
    std::unique_ptr<BalanceLedger> m_ledger;

    // Gives NaN for an account the user doesn't have, so a comparison with an expected amount
    // fails instead of passing on a default of 0.
    double money(qint64 id, const QString& user = kAnn) const
    {
        const std::optional<QJsonObject> a = m_lists->asset(user, id);
        return a ? a->value(QStringLiteral("money")).toDouble() : qQNaN();
    }

private Q_SLOTS:
    void init()
    {
        // The fixture's server has to exist before the two services built on it, and both services
        // before the ledger, which is constructed from them.
        m_fixture = std::make_unique<ApiTestFixture>();
        m_bills = std::make_unique<BillSyncServer>(m_fixture->server);
        m_lists = std::make_unique<AssetListService>(m_fixture->server);
        m_ledger = std::make_unique<BalanceLedger>(*m_bills, BalanceLedger::over(*m_lists));
        // The opening balances behind the sums below are 100 and 200 for Ann's accounts 1 and 2,
        // and 50 for Bo's account 9.
        m_lists->setAssets(kAnn, 0, {account(1, 100), account(2, 200)});
        m_lists->setAssets(kBo, 0, {account(9, 50, kBo)});
    }
    void cleanup()
    {
        // Taken down in reverse order of construction, so the ledger goes before the store and
        // lists it was built over, and those go before the server.
        m_ledger.reset();
        m_lists.reset();
        m_bills.reset();
        m_fixture.reset();
    }

    void newChangedAndDeletedBills()
    {
        // A new spending of 30 leaves 100 - 30 = 70.
        m_bills->putBill(kAnn, bill(10, 0, 30, 1));
        QCOMPARE(money(1), 70.0);
        // Larger and on the other account: the old effect comes off first.
        m_bills->putBill(kAnn, bill(10, 0, 45, 2));
        // Account 1 gets its 30 back, 70 + 30 = 100, and account 2 pays the new amount, 200 - 45 =
        // 155. Taking off just the difference of 15 would leave both wrong.
        QCOMPARE(money(1), 100.0);
        QCOMPARE(money(2), 155.0);
        m_bills->deleteBill(kAnn, 10);
        QCOMPARE(money(2), 200.0);
        // Deleted twice, given back once.
        m_bills->deleteBill(kAnn, 10);
        QCOMPARE(money(2), 200.0);
    }

    void billsToldTogetherMoveAsOneByOne()
    {
        // The same changes for two users: Ann's told as one chunk, Bo's one at a time.
        m_lists->setAssets(kBo, 0, {account(1, 100, kBo), account(2, 200, kBo)});
        // Bill firstId comes twice and moves from account 1 to 2, bill firstId + 1 grows from 0.1
        // to 0.2, and account 99 doesn't exist. Account 1 ends near 100 + 0.2 - 12.5 = 87.7 and
        // account 2 near 200 - 45 - 0.3 = 154.7.
        const auto changes = [](qint64 firstId, const QString& user) {
            return QList<QJsonObject>{bill(firstId, 0, 0.7, 1, user),     bill(firstId + 1, 1, 0.1, 1, user),
                                      bill(firstId + 2, 0, 45, 2, user),     bill(firstId, 0, 0.3, 2, user),
                                      bill(firstId + 3, 0, 9, 99, user),     bill(firstId + 4, 0, 12.5, 1, user),
                                      bill(firstId + 1, 1, 0.2, 1, user)};
        };
        m_bills->putBills(kAnn, changes(30, kAnn));
        for (const QJsonObject& b : changes(40, kBo))
            m_bills->putBill(kBo, b);
        // Compared as exact text because the order of additions changes the last bits of a double.
        // A chunk that summed its effects first could be close and still differ from the
        // one-by-one result.
        QCOMPARE(exact(money(1)), exact(money(1, kBo)));
        QCOMPARE(exact(money(2)), exact(money(2, kBo)));
        QCOMPARE(money(2), 200.0 - 45 - 0.3);
        // A deletion after a chunk starts from what the chunk left.
        m_bills->deleteBill(kAnn, 32);
        // Bill 32 is firstId + 2 of Ann's chunk, the spending of 45, so its amount comes back and
        // just the 0.3 of the moved bill stays off.
        QCOMPARE(money(2), 200.0 - 0.3);
    }

    void anEditThatKeepsTheEffectMovesNothing()
    {
        // 0.1 and 0.7 have no exact binary form. Taking the effect off and putting it on again
        // could therefore change the last digits, which the exact text would show.
        m_lists->setAssets(kAnn, 0, {account(1, 0.1)});
        QJsonObject spend = bill(11, 0, 0.7, 1);
        m_bills->putBill(kAnn, spend);
        const QString after = exact(money(1));
        // The same bill again (an answer the device never heard), then with
        // another remark and book: not a bit of the balance moves.
        m_bills->putBill(kAnn, spend);
        spend.insert(QStringLiteral("remark"), QStringLiteral("lunch"));
        spend.insert(QStringLiteral("bookid"), 4);
        m_bills->putBill(kAnn, spend);
        QCOMPARE(exact(money(1)), after);
    }

    void aDeletedSourceTakesItsRefundsAndRecords()
    {
        QJsonObject source = bill(20, 0, 80, 1);
        // The source names its refunds under rfds and its reimbursement records under bxs, keyed
        // by bill id. Bill 23 is listed there too although its type is 0.
        source.insert(QStringLiteral("extra"), test::jsonObject("{'rfds':{'21':30,'23':5},'bxs':{'22':10}}"));
        // The 20 in second place is the refund type, which happens to equal the source's id. The
        // link to the source is refundsid in extra.
        QJsonObject refund = bill(21, 20, 30, 2);
        refund.insert(QStringLiteral("extra"), test::jsonObject("{'refundsid':20}"));
        QJsonObject record = bill(22, 21, 10, 2);
        record.insert(QStringLiteral("extra"), test::jsonObject("{'bxsid':20}"));
        // Listed by mistake: a spending is no refund and stays.
        const QJsonObject other = bill(23, 0, 5, 2);
        for (const QJsonObject& b : {source, refund, record, other})
            m_bills->putBill(kAnn, b);
        // Account 1 paid 80, which leaves 20. Account 2 got 30 and 10 and paid 5: 200 + 30 + 10 -
        // 5 = 235.
        QCOMPARE(money(1), 20.0);
        QCOMPARE(money(2), 235.0);

        m_bills->deleteBill(kAnn, 20);
        // The source gives its 80 back to account 1, and account 2 loses the refund and the
        // record: 235 - 30 - 10 = 195. The 5 of bill 23 stays off.
        QCOMPARE(money(1), 100.0);
        QCOMPARE(money(2), 195.0);
        QVERIFY(!m_bills->bill(kAnn, 21));
        QVERIFY(!m_bills->bill(kAnn, 22));
        QVERIFY(m_bills->bill(kAnn, 23));
    }

    void importedBillsMoveNothingThroughEditsAndDeletion()
    {
        // Sets the platform and packid fields that mark a bill as imported. The later refund 43
        // lacks them and so does move a balance.
        const auto imported = [](QJsonObject b) {
            b.insert(QStringLiteral("platform"), 2);
            b.insert(QStringLiteral("packid"), 5001);
            return b;
        };
        // An imported spending with its imported refund, and an imported
        // transfer, stored together as an import stores a chunk.
        QJsonObject source = imported(bill(40, 0, 80, 1));
        source.insert(QStringLiteral("extra"), test::jsonObject("{'rfds':{'41':30}}"));
        QJsonObject refund = imported(bill(41, 20, 30, 2));
        refund.insert(QStringLiteral("extra"), test::jsonObject("{'refundsid':40}"));
        // A transfer has no assetid of its own. It names its two accounts in fromid and targetid,
        // which would shift 50 from account 1 to account 2 if it counted.
        QJsonObject transfer = imported(bill(42, 2, 50, -1));
        transfer.insert(QStringLiteral("fromid"), 1);
        transfer.insert(QStringLiteral("targetid"), 2);
        m_bills->putBills(kAnn, {source, refund, transfer});
        QCOMPARE(money(1), 100.0);
        QCOMPARE(money(2), 200.0);

        // Edited to other amounts and accounts: still nothing.
        source.insert(QStringLiteral("money"), 90);
        source.insert(QStringLiteral("assetid"), 2);
        transfer.insert(QStringLiteral("money"), 60);
        m_bills->putBills(kAnn, {source, transfer});
        QCOMPARE(money(1), 100.0);
        QCOMPARE(money(2), 200.0);

        // A refund the user then adds by hand does move its account, and
        // only it comes back off when the source goes.
        QJsonObject byHand = bill(43, 20, 4, 2);
        byHand.insert(QStringLiteral("extra"), test::jsonObject("{'refundsid':40}"));
        m_bills->putBill(kAnn, byHand);
        // The source is stored again with 43 in its list, so that its deletion is expected to take
        // both refunds along.
        source.insert(QStringLiteral("extra"), test::jsonObject("{'rfds':{'41':30,'43':4}}"));
        m_bills->putBill(kAnn, source);
        QCOMPARE(money(2), 204.0);
        m_bills->deleteBill(kAnn, 40);
        m_bills->deleteBill(kAnn, 42);
        // Only the 4 added by hand comes off, 204 - 4 = 200. Giving back the imported 80, or
        // taking off the imported 30, would show here.
        QCOMPARE(money(1), 100.0);
        QCOMPARE(money(2), 200.0);
        QVERIFY(!m_bills->bill(kAnn, 41));
        QVERIFY(!m_bills->bill(kAnn, 43));
    }

    void aDeletionThatKeepsTheBalances()
    {
        m_bills->putBill(kAnn, bill(30, 1, 25, 1));
        QCOMPARE(money(1), 125.0);
        // With Keep the bill itself goes, but the 25 it added stays: 125, not 100.
        m_bills->deleteBill(kAnn, 30, BillSyncServer::Balances::Keep);
        QVERIFY(!m_bills->bill(kAnn, 30));
        QCOMPARE(money(1), 125.0);
    }

    void onlyTheUsersOwnAccountsMove()
    {
        // Bo's bill names Ann's account id and one nobody has.
        m_bills->putBill(kBo, bill(40, 0, 10, 1, kBo));
        m_bills->putBill(kBo, bill(41, 0, 10, 77, kBo));
        // Account ids are looked up among the bill owner's accounts, so id 1 in Bo's bill doesn't
        // reach Ann's account 1.
        QCOMPARE(money(1), 100.0);
        m_bills->putBill(kBo, bill(42, 1, 10, 9, kBo));
        QCOMPARE(money(9, kBo), 60.0);
    }

    void aLoanKeptAsTextStaysText()
    {
        QJsonObject debt = account(50, -500);
        debt.insert(QStringLiteral("type"), 5);
        debt.insert(QStringLiteral("stype"), 51);
        const QJsonObject loanData = test::jsonObject("{'money':-500,'totalpay':0,'remark':'kim'}");
        // The loan figures are stored as a string holding compact JSON, not as a nested object.
        // The ledger has to parse, change and write them back in the same form.
        debt.insert(QStringLiteral("loan"),
                    QString::fromUtf8(QJsonDocument(loanData).toJson(QJsonDocument::Compact)));
        m_lists->setAssets(kAnn, 0, {debt, account(1, 100)});
        QJsonObject borrow = bill(51, 6, 100, 50);
        borrow.insert(QStringLiteral("targetid"), 1);
        // Borrowing 100 takes the debt from -500 to -600 and raises account 1 to 200. The loan's
        // own money figure follows to -600.
        m_bills->putBill(kAnn, borrow);
        QJsonObject repay = bill(52, 9, 40, 50);
        repay.insert(QStringLiteral("fromid"), 1);
        m_bills->putBill(kAnn, repay);

        // Repaying 40 from account 1 gives -600 + 40 = -560 and 200 - 40 = 160. In the loan text
        // the repayment goes to totalpay, while money stays at -600.
        QCOMPARE(money(50), -560.0);
        QCOMPARE(money(1), 160.0);
        const QJsonValue loan = m_lists->asset(kAnn, 50)->value(QStringLiteral("loan"));
        QVERIFY(loan.isString());
        const QJsonObject figures = QJsonDocument::fromJson(loan.toString().toUtf8()).object();
        QCOMPARE(figures.value(QStringLiteral("money")).toDouble(), -600.0);
        QCOMPARE(figures.value(QStringLiteral("totalpay")).toDouble(), 40.0);
        QCOMPARE(figures.value(QStringLiteral("remark")).toString(), QStringLiteral("kim"));
    }

    void anUnreadableBillMovesNothing()
    {
        QJsonObject broken = bill(60, 0, 10, 1);
        // The amount is text instead of a number. The deletion below must not give back anything
        // either, since nothing was taken off.
        broken.insert(QStringLiteral("money"), QStringLiteral("lots"));
        m_bills->putBill(kAnn, broken);
        QCOMPARE(money(1), 100.0);
        m_bills->deleteBill(kAnn, 60);
        QCOMPARE(money(1), 100.0);
    }
};

ZV_TEST_MAIN(TestBalanceLedger)
#include "tst_balance_ledger.moc"
