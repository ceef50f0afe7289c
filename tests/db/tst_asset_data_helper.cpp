/*
 * Checks what removing a bill or a whole account does to stored balances, loan amounts, linked
 * bills and the events sent, using real rows in a temporary database. The fixture seeds four
 * accounts of one user and records two kinds of bus event as strings, so a test can compare their
 * exact order. Bill tests build a bill, hand it to AssetDataHelper and read the rows back through
 * the DAOs; account tests go through deleteAsset or the stepwise AssetDeletion. SQLite triggers
 * make chosen writes fail, to show that a failure part-way leaves the rows and the event list as
 * they were. The user id hook and the event bus are process-wide, so they are set up and cleared
 * around each test.
 */
#include "core/core_hooks.h"
#include "core/event_bus.h"
#include "db/asset_cache.h"
#include "db/asset_dao.h"
#include "db/asset_data_helper.h"
#include "db/asset_deletion.h"
#include "db/bill_dao.h"
#include "db/db_provider.h"
#include "db/db_transaction.h"
#include "support/balance_records.h"
#include "support/temp_database.h"
#include "support/test_main.h"

#include <QSqlQuery>
#include <QTest>

using namespace zv;
using zv::test::SqlFile;
using zv::test::TempDatabase;

namespace {

const QString kUser = QStringLiteral("u7");
constexpr qint64 kCash = 1;
constexpr qint64 kBank = 2;
constexpr qint64 kDebt = 51; // stype 51, -500, loan money -1000, repaid 200
constexpr qint64 kLoan = 52; // stype 52, 300, loan money 800, repaid 100

// The name is derived from the id, so id 1 gives "acc1". The currency stays unset unless a caller
// passes one.
Asset helperAccount(qint64 id, double money, const std::optional<QString>& currency = std::nullopt)
{
    Asset a(kUser);
    a.assetId = id;
    a.name = QStringLiteral("acc") + QString::number(id);
    a.icon = QStringLiteral("icon");
    a.type = Asset::kTypeCash;
    a.money = money;
    a.currency = currency;
    return a;
}

Asset helperDebt(qint64 id, int stype, double money, double principal, double repaid)
{
    return zv::test::withLoan(helperAccount(id, money), stype, principal, repaid);
}

// The time rises with the id, so two bills with different ids never share a time. The account ids
// keep the defaults of Bill until a test sets them, and nothing is stored here.
Bill helperBill(qint64 id, int type, double money)
{
    Bill b;
    b.id = id;
    b.userid = kUser;
    b.bookId = 1;
    b.type = type;
    b.money = money;
    b.status = Bill::kStatusSynced;
    b.time = 1'760'000'000 + id;
    return b;
}

} // namespace

// Qt Test runs the private slots as tests, apart from init and cleanup, which wrap each test and
// each data row. A slot ending in _data fills the table for the slot of the same name without that
// ending.
class TestAssetDataHelper : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<TempDatabase> m_db;
    QStringList m_events; // "single:<id>" or "refresh"

    // A failed QVERIFY in a helper returns from the helper only. The test that called it is marked
    // as failed but still runs on to its next line.
    static void store(const Asset& a) { QVERIFY(AssetDao().insertOrReplace(a).ok()); }
    static void storeBill(const Bill& b) { QVERIFY(BillDao().insertOrReplace(b).ok()); }
    // A failed read or a missing row gives NaN, which matches none of the finite amounts the tests
    // expect, so a lost account can't pass for one with a balance of 0.
    static double balance(qint64 id)
    {
        const DbResult<std::optional<Asset>> a = AssetDao().findById(id);
        return a.ok() && a.value() ? a.value()->money : qQNaN();
    }
    // Folds a failed read and a missing row into nullopt, so a check that a row is gone doesn't
    // tell the two apart.
    static std::optional<Asset> asset(qint64 id)
    {
        const DbResult<std::optional<Asset>> a = AssetDao().findById(id);
        return a.ok() ? a.value() : std::nullopt;
    }
    static std::optional<Bill> bill(qint64 id)
    {
        const DbResult<std::optional<Bill>> b = BillDao().findById(id);
        return b.ok() ? b.value() : std::nullopt;
    }
    /// Exact text of a double, so that no fuzzy comparison hides a rounding.
    static QString exact(double v) { return QString::number(v, 'g', 17); }
    // Makes inserts of one row abort through a trigger, which lives in the database file and so
    // acts on the DAO's connection too. It fires on inserts, not on plain updates. Rows needed by
    // the test must be stored before this call, and the fixed trigger name allows one call per
    // database.
    void failWritesOf(const QString& table, qint64 id)
    {
        // exec answers with the error text, so an empty string means the statement went through.
        SqlFile raw(m_db->dataFile());
        QCOMPARE(raw.exec(QStringLiteral("CREATE TRIGGER fail_write BEFORE INSERT ON %1 WHEN NEW.id = %2 "
                                         "BEGIN SELECT RAISE(ABORT, 'disk says no'); END")
                              .arg(table)
                              .arg(id)),
                 QString());
    }

    /// `count` bills of the user naming `account`, a minute apart from id
    /// `firstId` on: every fifth a transfer out of it into the bank (removed
    /// with it), the others spending on it (unlinked); one more spending on
    /// it without a time.
    void fillAccount(qint64 account, int count, qint64 firstId)
    {
        // The recursive query yields i from 0 to count-1, and its first row comes even for a count
        // of 0. Rows where i%5 is 0 become transfers: a count of 10 gives transfers at i=0 and i=5
        // and eight spendings. The arguments bind by position, which is why account appears twice,
        // once as assetid of a spending and once as fromid of a transfer.
        SqlFile raw(m_db->dataFile());
        QCOMPARE(
            raw.exec(QStringLiteral(
                         "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i+1 FROM n WHERE i+1<?) "
                         "INSERT INTO user_bill (id, userid, type, money, status, time, assetid, fromid, "
                         "targetid, bookid) SELECT ?+i, ?, CASE WHEN i%5=0 THEN ? ELSE ? END, 1, ?, ?+i*60, "
                         "CASE WHEN i%5=0 THEN -1 ELSE ? END, CASE WHEN i%5=0 THEN ? ELSE -1 END, "
                         "CASE WHEN i%5=0 THEN ? ELSE -1 END, 1 FROM n"),
                     {count, firstId, kUser, int(Bill::kTransfer), int(Bill::kSpend),
                      int(Bill::kStatusSynced), qint64(1'700'000'000), account, account, kBank}),
            QString());
        // The bill without a time takes the id just below the block, so firstId-1 must be free. A
        // walk through the bills by time alone could miss a NULL, which is the case this row
        // covers.
        QCOMPARE(
            raw.exec(QStringLiteral("INSERT INTO user_bill (id, userid, type, money, status, time, assetid, "
                                    "fromid, targetid, bookid) VALUES (?, ?, ?, 1, ?, NULL, ?, -1, -1, 1)"),
                     {firstId - 1, kUser, int(Bill::kSpend), int(Bill::kStatusSynced), account}),
            QString());
    }
    qint64 countBills(const QString& where, const QVariantList& args)
    {
        return m_db->countBills(where, args);
    }

private Q_SLOTS:
    // Runs before each data row as well, so the rows of one table don't see each other's balances.
    void init()
    {
        m_db = std::make_unique<TempDatabase>(QStringLiteral("assetdatahelper"));
        // Resetting first drops hooks left by an earlier test; setting the user id before the
        // reset would lose it again.
        CoreHooks::reset();
        CoreHooks::userId = [] { return kUser; };
        m_events.clear();
        // The bus is shared by the process. Without clearing it, listeners would pile up from test
        // to test and one event would be noted several times.
        EventBus::eventBus().clear();
        EventBus::eventBus().addListener(QStringLiteral("asset.detail_change_single"), [this](const QVariant& v) {
            m_events << QStringLiteral("single:%1").arg(v.value<Asset>().assetId);
        });
        EventBus::eventBus().addListener(QStringLiteral("asset.refresh_local"),
                                         [this](const QVariant&) { m_events << QStringLiteral("refresh"); });
        store(helperAccount(kCash, 100));
        store(helperAccount(kBank, 200));
        store(helperDebt(kDebt, Asset::kSTypeDebt, -500, -1000, 200));
        store(helperDebt(kLoan, Asset::kSTypeLoan, 300, 800, 100));
    }
    void cleanup()
    {
        // The listeners capture this and write to m_events, so they go before anything else is
        // torn down. The database is released last.
        EventBus::eventBus().clear();
        CoreHooks::reset();
        m_db.reset();
    }

    void balancesComeBackByType_data()
    {
        // The amounts in balances and loanFields are texts as printed with 17 digits, so an
        // expected value must be written the way exact() prints it: 100-12.3 is
        // "87.700000000000003", not "87.7".
        QTest::addColumn<int>("type");
        QTest::addColumn<double>("money");
        QTest::addColumn<qint64>("assetId");
        QTest::addColumn<qint64>("fromId");
        QTest::addColumn<qint64>("targetId");
        QTest::addColumn<double>("feeOrCoupon");
        QTest::addColumn<double>("convertedTv"); // 0: no currency data
        QTest::addColumn<bool>("legacyReimbursed");
        QTest::addColumn<QStringList>("balances"); // cash, bank, debt, loan
        QTest::addColumn<QStringList>("loanFields"); // debt money, debt repaid, loan money, loan repaid
        QTest::addColumn<QStringList>("events");
        const QStringList untouchedLoans{"-1000", "200", "800", "100"};
        const QString refresh = QStringLiteral("refresh");
        // Qt Test checks the type of each value against its column, hence 0.0 for a double and
        // -1LL for a qint64. The deletion adds the spending back: 100+30.5 gives 130.5.
        QTest::newRow("spending") << 0 << 30.5 << kCash << -1LL << -1LL << 0.0 << 0.0 << false
                                  << QStringList{"130.5", "200", "-500", "300"} << untouchedLoans
                                  << QStringList{"single:1", refresh};
        // Interest moves the account in assetid alone. The debt named in fromid keeps its balance
        // and loan amounts and gets no event of its own.
        QTest::newRow("interest paid") << 10 << 5.0 << kCash << kDebt << -1LL << 0.0 << 0.0 << false
                                       << QStringList{"105", "200", "-500", "300"} << untouchedLoans
                                       << QStringList{"single:1", refresh};
        QTest::newRow("income") << 1 << 12.3 << kCash << -1LL << -1LL << 0.0 << 0.0 << false
                                << QStringList{"87.700000000000003", "200", "-500", "300"} << untouchedLoans
                                << QStringList{"single:1", refresh};
        QTest::newRow("interest received") << 11 << 4.0 << kBank << kLoan << -1LL << 0.0 << 0.0 << false
                                           << QStringList{"100", "196", "-500", "300"} << untouchedLoans
                                           << QStringList{"single:2", refresh};
        // An account that doesn't exist is skipped without an error, and the general refresh is
        // still sent.
        QTest::newRow("spending on a missing account") << 0 << 30.0 << 99LL << -1LL << -1LL << 0.0 << 0.0 << false
                                                       << QStringList{"100", "200", "-500", "300"} << untouchedLoans
                                                       << QStringList{refresh};
        QTest::newRow("reimbursable, open") << 5 << 40.0 << kCash << -1LL << -1LL << 0.0 << 0.0 << false
                                            << QStringList{"140", "200", "-500", "300"} << untouchedLoans
                                            << QStringList{"single:1", refresh};
        // Both sides are the same account: 40 comes back for the spending and 40 goes off for the
        // reimbursement, so cash ends at 100. The account is still announced, once and not twice.
        QTest::newRow("reimbursable, legacy into its own account")
            << 5 << 40.0 << kCash << -1LL << kCash << 0.0 << 0.0 << true
            << QStringList{"100", "200", "-500", "300"} << untouchedLoans << QStringList{"single:1", refresh};
        // Cash regains 40 and ends at 140, the bank gives up the 40 it was paid and ends at 160.
        // The receiving account is announced first.
        QTest::newRow("reimbursable, legacy into another account")
            << 5 << 40.0 << kCash << -1LL << kBank << 0.0 << 0.0 << true
            << QStringList{"140", "160", "-500", "300"} << untouchedLoans
            << QStringList{"single:2", "single:1", refresh};
        QTest::newRow("refund") << 20 << 15.0 << kCash << -1LL << -1LL << 0.0 << 0.0 << false
                                << QStringList{"85", "200", "-500", "300"} << untouchedLoans
                                << QStringList{"single:1", refresh};
        // The converted amount counts, not the one entered: 100-2 gives 98, where the plain 15
        // would give 85.
        QTest::newRow("refund entered in another currency")
            << 20 << 15.0 << kCash << -1LL << -1LL << 0.0 << 2.0 << false
            << QStringList{"98", "200", "-500", "300"} << untouchedLoans << QStringList{"single:1", refresh};
        QTest::newRow("reimbursement record") << 21 << 15.0 << kBank << -1LL << -1LL << 0.0 << 0.0 << false
                                              << QStringList{"100", "185", "-500", "300"} << untouchedLoans
                                              << QStringList{"single:2", refresh};
        QTest::newRow("transfer") << 2 << 100.0 << -1LL << kCash << kBank << 0.0 << 0.0 << false
                                  << QStringList{"200", "100", "-500", "300"} << untouchedLoans
                                  << QStringList{"single:1", "single:2", refresh};
        // A positive value is a fee, which the paying side gets back on top: cash 100+100+2 is
        // 202, while the bank loses just the 100.
        QTest::newRow("transfer with a fee") << 2 << 100.0 << -1LL << kCash << kBank << 2.0 << 0.0 << false
                                             << QStringList{"202", "100", "-500", "300"} << untouchedLoans
                                             << QStringList{"single:1", "single:2", refresh};
        // A negative value is a coupon and acts on the receiving side: the bank goes from 200 to
        // 200-100-3, which is 97, and cash regains the plain 100.
        QTest::newRow("transfer with a coupon") << 2 << 100.0 << -1LL << kCash << kBank << -3.0 << 0.0 << false
                                                << QStringList{"200", "97", "-500", "300"} << untouchedLoans
                                                << QStringList{"single:1", "single:2", refresh};
        // With currency data the receiving side loses the converted amount, 200-720 being -520.
        // The coupon of -3 plays no part then, or the result would be -523.
        QTest::newRow("converted transfer") << 2 << 100.0 << -1LL << kCash << kBank << -3.0 << 720.0 << false
                                            << QStringList{"200", "-520", "-500", "300"} << untouchedLoans
                                            << QStringList{"single:1", "single:2", refresh};
        QTest::newRow("transfer from a missing account")
            << 2 << 100.0 << -1LL << 99LL << kBank << 0.0 << 0.0 << false
            << QStringList{"100", "100", "-500", "300"} << untouchedLoans << QStringList{"single:2", refresh};
        QTest::newRow("credit-card repayment") << 3 << 50.0 << -1LL << kBank << kCash << 1.0 << 0.0 << false
                                               << QStringList{"50", "251", "-500", "300"} << untouchedLoans
                                               << QStringList{"single:2", "single:1", refresh};
        // Undoing a receipt raises what is still owed to the user, 300+30, and lowers the repaid
        // sum, 100-30. The cash that had received the money loses 30.
        QTest::newRow("receipt on a loan") << 4 << 30.0 << kLoan << -1LL << kCash << 0.0 << 0.0 << false
                                           << QStringList{"70", "200", "-500", "330"}
                                           << QStringList{"-1000", "200", "800", "70"}
                                           << QStringList{"single:52", "single:1", refresh};
        // The debt balance is negative, so undoing a repayment of 50 takes it from -500 to -550
        // and the repaid sum from 200 to 150. The principal stays at -1000, and the bank gets its
        // 50 back.
        QTest::newRow("repayment of a debt") << 9 << 50.0 << kDebt << kBank << -1LL << 0.0 << 0.0 << false
                                             << QStringList{"100", "250", "-550", "300"}
                                             << QStringList{"-1000", "150", "800", "100"}
                                             << QStringList{"single:51", "single:2", refresh};
        // Borrowing changes the principal and not the repaid sum: the balance goes from -500 to
        // -400 and the principal from -1000 to -900, while cash gives up the 100 it was lent.
        QTest::newRow("borrowing more") << 6 << 100.0 << kDebt << -1LL << kCash << 0.0 << 0.0 << false
                                        << QStringList{"0", "200", "-400", "300"}
                                        << QStringList{"-900", "200", "800", "100"}
                                        << QStringList{"single:51", "single:1", refresh};
        // The loan counts as positive, so undoing 200 lent lowers both the balance, 300 to 100,
        // and the principal, 800 to 600. The bank regains 200.
        QTest::newRow("lending more") << 7 << 200.0 << kLoan << kBank << -1LL << 0.0 << 0.0 << false
                                      << QStringList{"100", "400", "-500", "100"}
                                      << QStringList{"-1000", "200", "600", "100"}
                                      << QStringList{"single:52", "single:2", refresh};
        QTest::newRow("lending from no account") << 7 << 200.0 << kLoan << -1LL << -1LL << 0.0 << 0.0 << false
                                                 << QStringList{"100", "200", "-500", "100"}
                                                 << QStringList{"-1000", "200", "600", "100"}
                                                 << QStringList{"single:52", refresh};
        // This type moves no balance even though it names three accounts; the refresh is the one
        // event it sends.
        QTest::newRow("pack row") << 22 << 80.0 << kCash << kBank << kBank << 0.0 << 0.0 << false
                                  << QStringList{"100", "200", "-500", "300"} << untouchedLoans
                                  << QStringList{refresh};
    }
    void balancesComeBackByType()
    {
        QFETCH(int, type);
        QFETCH(double, money);
        QFETCH(qint64, assetId);
        QFETCH(qint64, fromId);
        QFETCH(qint64, targetId);
        QFETCH(double, feeOrCoupon);
        QFETCH(double, convertedTv);
        QFETCH(bool, legacyReimbursed);
        QFETCH(QStringList, balances);
        QFETCH(QStringList, loanFields);
        QFETCH(QStringList, events);

        Bill b = helperBill(500, type, money);
        b.assetid = assetId;
        b.fromid = fromId;
        b.targetid = targetId;
        // A value of 0 leaves the fee unset instead of storing a 0, so the plain rows run on a
        // bill without that data.
        if (feeOrCoupon != 0)
            b.setFeeOrCoupon(feeOrCoupon);
        if (convertedTv > 0)
            b.setCurrencyExtra(zv::test::convertedAmounts(QStringLiteral("EUR"), money, QStringLiteral("CNY"), convertedTv));
        // value_or keeps extra data the bill already has and creates it where there is none, so
        // the flag can be combined with the other columns.
        if (legacyReimbursed) {
            b.extra = b.extra.value_or(BillExtra());
            b.extra->baoxiaoed = 1;
        }
        // The row is stored as already deleted, the state a caller leaves it in before asking for
        // the balances. The last check of the test shows that the helper neither removes nor
        // rewrites it.
        b.status = Bill::kStatusDeleted;
        storeBill(b);

        QVERIFY(AssetDataHelper::deleteSingleBill(b).ok());
        // Compared as text because QCOMPARE on doubles is fuzzy and would let a small rounding
        // difference through.
        QCOMPARE((QStringList{exact(balance(kCash)), exact(balance(kBank)), exact(balance(kDebt)),
                              exact(balance(kLoan))}),
                 balances);
        const Asset debt = *asset(kDebt);
        const Asset loan = *asset(kLoan);
        QCOMPARE((QStringList{exact(*debt.loanInfo->money), exact(*debt.loanInfo->totalpay),
                              exact(*loan.loanInfo->money), exact(*loan.loanInfo->totalpay)}),
                 loanFields);
        QCOMPARE(m_events, events);
        // The bill's own row is the caller's.
        QCOMPARE(bill(500)->status, int(Bill::kStatusDeleted));
    }

    // Balances are plain double sums that are not rounded to cents. Adding 0.7 to 0.1 must store
    // 0.79999999999999993, so a change to rounded or decimal arithmetic shows up here.
    void balancesUsePlainFloatingPoint_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<double>("start");
        QTest::addColumn<double>("money");
        QTest::addColumn<QString>("stored");
        QTest::newRow("0.7 back onto 0.1") << 0 << 0.1 << 0.7 << "0.79999999999999993";
        QTest::newRow("0.2 back onto 10.1") << 0 << 10.1 << 0.2 << "10.299999999999999";
        QTest::newRow("income 12.3 off 100") << 1 << 100.0 << 12.3 << "87.700000000000003";
    }
    void balancesUsePlainFloatingPoint()
    {
        QFETCH(int, type);
        QFETCH(double, start);
        QFETCH(double, money);
        QFETCH(QString, stored);
        // Replaces the cash account that init stored. The bill itself is never stored: the helper
        // works from the object it is given.
        store(helperAccount(kCash, start));
        Bill b = helperBill(501, type, money);
        b.assetid = kCash;
        QVERIFY(AssetDataHelper::deleteSingleBill(b).ok());
        QCOMPARE(exact(balance(kCash)), stored);
    }

    // Sub-type 53 is neither of the two the fixture uses, and its balance stays at -70 when a
    // repayment of 10 is undone. The paying account still regains its 10, and the debt is still
    // announced.
    void aDebtOfAnotherSubTypeKeepsItsBalance()
    {
        Asset odd = helperDebt(60, 53, -70, -100, 0);
        store(odd);
        Bill b = helperBill(502, Bill::kDebtRepay, 10);
        b.assetid = 60;
        b.fromid = kCash;
        QVERIFY(AssetDataHelper::deleteSingleBill(b).ok());
        QCOMPARE(balance(60), -70.0);
        QCOMPARE(*asset(60)->loanInfo->totalpay, 0.0); // not above 0: left as it is
        QCOMPARE(balance(kCash), 110.0);
        QCOMPARE(m_events, (QStringList{"single:60", "single:1", "refresh"}));
    }

    // Undoing the borrowing takes the balance from -300 to -200, undoing the repayment takes it to
    // -250. The principal and the repaid sum were absent and must stay absent, not turn into 0
    // plus or minus the amount.
    void loanDataWithoutAmountsChangesOnlyTheBalance()
    {
        Asset bare = helperDebt(61, Asset::kSTypeDebt, -300, 0, 0);
        bare.loanInfo->money.reset();
        bare.loanInfo->totalpay.reset();
        store(bare);
        Bill borrow = helperBill(503, Bill::kDebtBorrow, 100);
        borrow.assetid = 61;
        QVERIFY(AssetDataHelper::deleteSingleBill(borrow).ok());
        Bill repay = helperBill(504, Bill::kDebtRepay, 50);
        repay.assetid = 61;
        QVERIFY(AssetDataHelper::deleteSingleBill(repay).ok());
        const Asset after = *asset(61);
        QCOMPARE(after.money, -250.0);
        QVERIFY(!after.loanInfo->money);
        QVERIFY(!after.loanInfo->totalpay);
    }

    // An empty user id is not an error: both entry points answer ok, the writes report changed as
    // false, and even the general refresh is left out.
    void signedOutChangesAndSendsNothing()
    {
        CoreHooks::userId = [] { return QString(); };
        Bill b = helperBill(505, Bill::kSpend, 30);
        b.assetid = kCash;
        QVERIFY(AssetDataHelper::deleteSingleBill(b).ok());
        const DbResult<AssetDataHelper::Outcome> writes = AssetDataHelper::deleteSingleBillWrites(b);
        QVERIFY(writes.ok());
        QVERIFY(!writes.value().changed);
        QCOMPARE(balance(kCash), 100.0);
        QVERIFY(m_events.isEmpty());
    }

    // Sub-bills of a deleted source bill.

    void refundsAndRecordsOfADeletedSourceGo_data()
    {
        // The events are the same in both rows because the bank is announced once, however many
        // sub-bills took money off it.
        QTest::addColumn<bool>("legacyRefund");
        QTest::addColumn<QStringList>("events");
        QTest::newRow("refunds map") << false << QStringList{"single:1", "single:2", "refresh"};
        QTest::newRow("older single refund") << true << QStringList{"single:1", "single:2", "refresh"};
    }
    void refundsAndRecordsOfADeletedSourceGo()
    {
        QFETCH(bool, legacyRefund);
        QFETCH(QStringList, events);
        // The spend on cash, its refunds into the bank account, one of them
        // entered in another currency, a reimbursement record into the bank.
        Bill refundA = helperBill(601, Bill::kRefund, 10);
        refundA.assetid = kBank;
        Bill refundB = helperBill(602, Bill::kRefund, 5);
        refundB.assetid = kBank;
        refundB.setCurrencyExtra(zv::test::convertedAmounts(QStringLiteral("EUR"), 5, QStringLiteral("CNY"), 0.7));
        Bill record = helperBill(603, Bill::kBaoxiaoRecord, 20);
        record.assetid = kBank;
        Bill spend = helperBill(600, Bill::kBaoxiao, 100);
        spend.assetid = kCash;
        spend.extra = BillExtra();
        // The older form names a single refund, so bill 602 is stored but not linked and has to
        // survive. The map also names 699, which has no row; that entry must be skipped without
        // failing the deletion.
        if (legacyRefund) {
            spend.extra->refundid = 601;
            spend.extra->refundv = 10;
        } else {
            spend.extra->rfds = BillIdAmounts{{601, 10}, {602, 5}, {699, 3}}; // 699 is long gone
        }
        spend.extra->bxs = BillIdAmounts{{603, 20}};
        for (const Bill& b : {refundA, refundB, record, spend})
            storeBill(b);

        QVERIFY(AssetDataHelper::deleteSingleBill(spend).ok());
        QCOMPARE(balance(kCash), 200.0);
        // Each amount off the one bank account, which is written once.
        QCOMPARE(exact(balance(kBank)), legacyRefund ? exact(200 - 10 - 20.0) : exact(200 - 10 - 0.7 - 20));
        QCOMPARE(m_events, events);
        QVERIFY(!bill(601));
        QCOMPARE(bill(602).has_value(), legacyRefund);
        QVERIFY(!bill(603));
    }

    // Bills marked as imported never moved a balance, so removing them must not move one either.
    // Their linked rows still go, and whether money comes off is decided for each sub-bill by
    // itself: the refund added by hand takes 4 off the bank although its source is imported.
    void importedBillsGiveNothingBack()
    {
        // An imported reimbursable spending on cash with an imported refund
        // and an imported record into the bank, and a refund the user added
        // afterwards by hand, which did move the bank.
        const auto imported = [](Bill b) {
            b.platform = 2;
            b.packId = 5001;
            return b;
        };
        Bill refund = imported(helperBill(621, Bill::kRefund, 10));
        refund.assetid = kBank;
        Bill record = imported(helperBill(622, Bill::kBaoxiaoRecord, 20));
        record.assetid = kBank;
        Bill byHand = helperBill(623, Bill::kRefund, 4);
        byHand.assetid = kBank;
        Bill spend = imported(helperBill(620, Bill::kBaoxiao, 100));
        spend.assetid = kCash;
        spend.extra = BillExtra();
        spend.extra->rfds = BillIdAmounts{{621, 10}, {623, 4}};
        spend.extra->bxs = BillIdAmounts{{622, 20}};
        Bill transfer = imported(helperBill(624, Bill::kTransfer, 50));
        transfer.fromid = kCash;
        transfer.targetid = kBank;
        for (const Bill& b : {refund, record, byHand, spend, transfer})
            storeBill(b);

        QVERIFY(AssetDataHelper::deleteSingleBill(transfer).ok());
        QVERIFY(AssetDataHelper::deleteSingleBill(spend).ok());
        QCOMPARE(balance(kCash), 100.0);
        QCOMPARE(balance(kBank), 200.0 - 4);
        QVERIFY(!bill(621) && !bill(622) && !bill(623));
    }

    // An id without a bill answers ok with false, which sets it apart from a database error, and
    // no account is loaded into the cache.
    void subBillOfNoBillAnswersFalse()
    {
        AssetCache cache;
        const DbResult<bool> done = AssetDataHelper::handleDeleteSingleSubBillByDeleteSource(cache, 4242, 9);
        QVERIFY(done.ok());
        QVERIFY(!done.value());
        QVERIFY(cache.assets().empty());
    }

    // The amount is taken from the refund's own row, 100-8 being 92; the 999 passed in is ignored.
    // The new balance exists in the cache alone until its owner writes it, while the refund's row
    // is removed at once.
    void subBillUsesItsOwnMoneyAndTheCache()
    {
        Bill refund = helperBill(610, Bill::kRefund, 8);
        refund.assetid = kCash;
        storeBill(refund);
        AssetCache cache;
        // What the source noted does not count, the record's money does.
        const DbResult<bool> done = AssetDataHelper::handleDeleteSingleSubBillByDeleteSource(cache, 610, 999);
        QVERIFY(done.ok());
        QVERIFY(done.value());
        QCOMPARE(cache.assets().size(), size_t(1));
        QCOMPARE(cache.assets().front().money, 92.0);
        QCOMPARE(balance(kCash), 100.0); // the cache's owner writes
        QVERIFY(!bill(610));
    }

    // A deleted refund or record and its source bill.

    void deletedSubBillLeavesItsSource_data()
    {
        // Removing the last entry must leave the map absent, not empty. A refund clears the older
        // refundid only if that field names it: 701 clears it and 705 doesn't. A reimbursement
        // record never touches it.
        QTest::addColumn<int>("type");
        QTest::addColumn<qint64>("deletedId");
        QTest::addColumn<QString>("sourceShape"); // "rfds2", "rfds1", "legacy", "bxs2", "bxs1"
        QTest::addColumn<QString>("rfdsAfter");   // ids joined by ","; "absent"
        QTest::addColumn<QString>("bxsAfter");
        QTest::addColumn<qint64>("refundIdAfter");
        QTest::newRow("one of two refunds") << 20 << 701LL << "rfds2" << "702" << "absent" << -1LL;
        QTest::newRow("the last refund") << 20 << 701LL << "rfds1" << "absent" << "absent" << -1LL;
        QTest::newRow("the older single refund") << 20 << 701LL << "legacy" << "absent" << "absent" << -1LL;
        QTest::newRow("a refund the older form does not name")
            << 20 << 705LL << "legacy" << "absent" << "absent" << 701LL;
        QTest::newRow("a record keeps the older refund") << 21 << 703LL << "legacy" << "absent" << "absent" << 701LL;
        QTest::newRow("one of two records") << 21 << 703LL << "bxs2" << "absent" << "704" << -1LL;
        QTest::newRow("the last record") << 21 << 703LL << "bxs1" << "absent" << "absent" << -1LL;
    }
    void deletedSubBillLeavesItsSource()
    {
        QFETCH(int, type);
        QFETCH(qint64, deletedId);
        QFETCH(QString, sourceShape);
        QFETCH(QString, rfdsAfter);
        QFETCH(QString, bxsAfter);
        QFETCH(qint64, refundIdAfter);
        Bill source = helperBill(700, Bill::kBaoxiao, 100);
        source.assetid = kCash;
        source.extra = BillExtra();
        if (sourceShape == "rfds2")
            source.extra->rfds = BillIdAmounts{{701, 10}, {702, 20}};
        else if (sourceShape == "rfds1")
            source.extra->rfds = BillIdAmounts{{701, 10}};
        else if (sourceShape == "legacy") {
            source.extra->refundid = 701;
            source.extra->refundv = 10;
        } else if (sourceShape == "bxs2")
            source.extra->bxs = BillIdAmounts{{703, 30}, {704, 40}};
        else
            source.extra->bxs = BillIdAmounts{{703, 30}};
        storeBill(source);

        Bill sub = helperBill(deletedId, type, 10);
        sub.assetid = kBank;
        sub.extra = BillExtra();
        // The link back to the source sits in a different field for each type, and only the
        // matching one is set. The sub-bill itself is not stored.
        if (type == Bill::kRefund)
            sub.extra->refundsid = 700;
        else
            sub.extra->bxsid = 700;
        QVERIFY(AssetDataHelper::deleteSingleBill(sub).ok());

        // Tells an absent map from an empty one, which would give an empty string and fail against
        // "absent".
        const auto ids = [](const std::optional<BillIdAmounts>& map) {
            if (!map)
                return QStringLiteral("absent");
            QStringList out;
            for (const auto& entry : *map)
                out << QString::number(entry.first);
            return out.join(QLatin1Char(','));
        };
        const Bill after = *bill(700);
        QCOMPARE(ids(after.extra->rfds), rfdsAfter);
        QCOMPARE(ids(after.extra->bxs), bxsAfter);
        QCOMPARE(after.extra->refundid, refundIdAfter);
        // An absent amount reads as -1 here and fails, so refundv has to be present as 0 once no
        // refund is named, also for sources that never used the older form.
        QCOMPARE(after.extra->refundv.value_or(-1), refundIdAfter > 0 ? 10.0 : 0.0);
        QCOMPARE(after.status, int(Bill::kStatusSynced));
        // The bank had received the refund or record of 10 in each row, so it always ends at
        // 200-10, whatever the source looked like.
        QCOMPARE(balance(kBank), 190.0);
    }

    // A link to a bill that doesn't exist is no error: the bank still gives up its 10, and no row
    // appears under the missing id.
    void aMissingSourceOnlySkipsThatSide()
    {
        Bill refund = helperBill(710, Bill::kRefund, 10);
        refund.assetid = kBank;
        refund.extra = BillExtra();
        refund.extra->refundsid = 7777;
        QVERIFY(AssetDataHelper::deleteSingleBill(refund).ok());
        QCOMPARE(balance(kBank), 190.0);
        QVERIFY(!bill(7777));
    }

    // Failures.

    void aFailedWriteKeepsEveryRowAndSendsNothing()
    {
        Bill refund = helperBill(801, Bill::kRefund, 10);
        refund.assetid = kBank;
        storeBill(refund);
        Bill spend = helperBill(800, Bill::kSpend, 50);
        spend.assetid = kCash;
        spend.extra = BillExtra();
        spend.extra->rfds = BillIdAmounts{{801, 10}};
        storeBill(spend);
        // The cash account is written first, then the refund goes, then the
        // bank account's write fails.
        failWritesOf(QStringLiteral("user_asset"), kBank);

        // By the time the bank write fails, cash would already be at 150 and the refund gone.
        // Finding 100 and bill 801 afterwards shows that the whole deletion runs in one
        // transaction, and no event may go out for it.
        QVERIFY(!AssetDataHelper::deleteSingleBill(spend).ok());
        QCOMPARE(balance(kCash), 100.0);
        QCOMPARE(balance(kBank), 200.0);
        QVERIFY(bill(801));
        QVERIFY(m_events.isEmpty());
    }

    // The form that only writes opens no commit of its own: its changes are visible inside the
    // outer transaction, cash being 150, and vanish with it. Had it committed by itself, the bill
    // would be back as synced while cash kept the 50.
    void writesJoinTheCallersTransaction()
    {
        Bill spend = helperBill(810, Bill::kSpend, 50);
        spend.assetid = kCash;
        storeBill(spend);
        {
            DbTransaction outer(m_db->db());
            QVERIFY(outer.isActive());
            spend.status = Bill::kStatusDeleted;
            storeBill(spend);
            const DbResult<AssetDataHelper::Outcome> writes = AssetDataHelper::deleteSingleBillWrites(spend);
            QVERIFY(writes.ok());
            // Just the cash account was written, so it is the one account the caller would have to
            // announce.
            QCOMPARE(writes.value().written.size(), 1);
            QCOMPARE(balance(kCash), 150.0);
            QVERIFY(m_events.isEmpty()); // announcing is the caller's, after its commit
            // Dropped without a commit.
        }
        QCOMPARE(balance(kCash), 100.0);
        QCOMPARE(bill(810)->status, int(Bill::kStatusSynced));
    }

    // Deleting an account.

    void deletingAnAccountRemovesOrUnlinksItsBills_data()
    {
        // Loan and interest bills go with the debt they belong to, also where the debt sits in
        // fromid. Transfers and card repayments go when either side is deleted, as they mean
        // nothing with one side left. Other bills stay and lose just the reference, such as 911,
        // which keeps its bank when cash is deleted.
        QTest::addColumn<qint64>("deleted");
        QTest::addColumn<QList<qint64>>("removed");
        QTest::addColumn<QList<qint64>>("unlinked");
        // Bills: 901 borrow on the debt into cash, 902 lend from the debt
        // out of cash, 903 receipt, 904 repayment from bank, 905 interest
        // paid (debt in fromid, cash in assetid), 906 interest received,
        // 907 transfer cash->bank, 908 repayment bank->cash, 909 spend on
        // cash, 910 refund into cash, 911 reimbursable on cash paid back
        // into the bank.
        QTest::newRow("the debt") << kDebt << QList<qint64>{901, 902, 903, 904, 905, 906} << QList<qint64>{};
        QTest::newRow("the cash account") << kCash << QList<qint64>{907, 908}
                                          << QList<qint64>{901, 902, 905, 909, 910, 911};
        QTest::newRow("the bank account") << kBank << QList<qint64>{907, 908} << QList<qint64>{904, 906, 911};
    }
    void deletingAnAccountRemovesOrUnlinksItsBills()
    {
        QFETCH(qint64, deleted);
        QFETCH(QList<qint64>, removed);
        QFETCH(QList<qint64>, unlinked);
        const auto make = [](qint64 id, int type, qint64 assetId, qint64 fromId, qint64 targetId) {
            Bill b = helperBill(id, type, 10);
            b.assetid = assetId;
            b.fromid = fromId;
            b.targetid = targetId;
            // Odd ids are synced and even ones changed, so both states of a live bill are covered.
            b.status = id % 2 ? Bill::kStatusSynced : Bill::kStatusChanged;
            return b;
        };
        const QList<Bill> bills{
            make(901, Bill::kDebtBorrow, kDebt, -1, kCash),
            make(902, Bill::kDebtLend, kDebt, kCash, -1),
            make(903, Bill::kDebtReceive, kDebt, -1, -1),
            make(904, Bill::kDebtRepay, kDebt, kBank, -1),
            make(905, Bill::kDebtInterestOut, kCash, kDebt, -1),
            make(906, Bill::kDebtInterestIn, kBank, kDebt, -1),
            make(907, Bill::kTransfer, -1, kCash, kBank),
            make(908, Bill::kCreditRepay, -1, kBank, kCash),
            make(909, Bill::kSpend, kCash, -1, -1),
            make(910, Bill::kRefund, kCash, -1, -1),
            make(911, Bill::kBaoxiao, kCash, -1, kBank),
        };
        for (const Bill& b : bills)
            storeBill(b);
        // Not the user's, or already deleted: left alone.
        Bill other = make(920, Bill::kSpend, deleted, -1, -1);
        other.userid = QStringLiteral("someone");
        storeBill(other);
        Bill gone = make(921, Bill::kTransfer, -1, deleted, kLoan);
        gone.status = Bill::kStatusDeleted;
        storeBill(gone);

        QVERIFY(AssetDataHelper().deleteAsset(kUser, deleted).ok());
        QVERIFY(!asset(deleted));
        for (const Bill& before : bills) {
            const std::optional<Bill> after = bill(before.id);
            if (removed.contains(before.id)) {
                QVERIFY2(!after, qPrintable(QString::number(before.id)));
                continue;
            }
            QVERIFY2(after, qPrintable(QString::number(before.id)));
            // The expected id for a surviving bill: a reference to the deleted account becomes -1,
            // any other stays as it was.
            const auto cut = [deleted](qint64 id) { return id == deleted ? -1 : id; };
            QCOMPARE(after->assetid, cut(before.assetid));
            QCOMPARE(after->fromid, cut(before.fromid));
            QCOMPARE(after->targetid, cut(before.targetid));
            // Unlinking keeps the status, so a synced bill is not turned into a changed one.
            QCOMPARE(after->status, before.status);
            // Ties the table to the bills: a surviving bill that named the account must be listed
            // as unlinked, and one that didn't must not be.
            const bool named = before.assetid == deleted || before.fromid == deleted || before.targetid == deleted;
            QCOMPARE(named, unlinked.contains(before.id));
        }
        QCOMPARE(bill(920)->assetid, deleted);
        QCOMPARE(bill(921)->fromid, deleted);
        // Deleting an account gives no money back. Removing the debt takes along bill 905,
        // interest of 10 paid from cash, yet cash still reads 100.
        QCOMPARE(balance(deleted == kCash ? kBank : kCash), deleted == kCash ? 200.0 : 100.0);
        QVERIFY(m_events.isEmpty());
    }

    // The transfer would be removed and the spending unlinked. The unlinking is an update, which
    // the trigger aborts, so the transfer and the account have to be there again afterwards.
    void aFailedAccountDeletionKeepsEverything()
    {
        Bill spend = helperBill(930, Bill::kSpend, 10);
        spend.assetid = kCash;
        Bill transfer = helperBill(931, Bill::kTransfer, 10);
        transfer.fromid = kCash;
        transfer.targetid = kBank;
        storeBill(spend);
        storeBill(transfer);
        {
            SqlFile raw(m_db->dataFile());
            QCOMPARE(raw.exec(QStringLiteral("CREATE TRIGGER fail_unlink BEFORE UPDATE ON user_bill "
                                             "BEGIN SELECT RAISE(ABORT, 'disk says no'); END")),
                     QString());
        }
        QVERIFY(!AssetDataHelper().deleteAsset(kUser, kCash).ok());
        QVERIFY(asset(kCash));
        QVERIFY(bill(931));
        QCOMPARE(bill(930)->assetid, kCash);
    }

    void aStepwiseDeletionCommitsAllOrNothing()
    {
        // With the bill that has no time there are 501 rows beyond three full steps, which makes
        // the fourth step the test expects; kBillsPerStep must be at least 501 for that. The total
        // must also stay a multiple of 5, as kBills/5 stands for the number of transfers below.
        constexpr int kBills = 3 * AssetDeletion::kBillsPerStep + 500;
        fillAccount(kCash, kBills, 100'000);
        const QString naming = QStringLiteral("assetid=? OR fromid=? OR targetid=?");
        const QVariantList cash{kCash, kCash, kCash};
        QCOMPARE(countBills(naming, cash), kBills + 1);
        {
            // Left before its commit, as when the app closes part-way.
            AssetDeletion abandoned(kUser, kCash);
            // The step count is known once begin has run. Two of the four steps are done here, and
            // commit must refuse while any are left.
            QVERIFY(abandoned.begin().ok());
            QCOMPARE(abandoned.stepCount(), 4);
            QVERIFY(abandoned.step().ok());
            QVERIFY(abandoned.step().ok());
            QVERIFY(!abandoned.atEnd());
            QVERIFY(!abandoned.commit().ok());
        }
        // Leaving the block destroyed the unfinished deletion, which undid its two steps. The
        // count is back to the full number, and a new deletion of the same account can start.
        QVERIFY(asset(kCash));
        QCOMPARE(countBills(naming, cash), kBills + 1);

        AssetDeletion deletion(kUser, kCash);
        QVERIFY(deletion.begin().ok());
        while (!deletion.atEnd())
            QVERIFY(deletion.step().ok());
        QCOMPARE(deletion.stepsDone(), 4);
        QVERIFY(deletion.commit().ok());
        QVERIFY(!asset(kCash));
        QCOMPARE(countBills(naming, cash), 0);
        // The spending stays, unlinked (the one without a time too); the transfers went.
        QCOMPARE(countBills(QStringLiteral("assetid=-1 AND type=?"), {int(Bill::kSpend)}),
                 kBills - kBills / 5 + 1);
        QCOMPARE(countBills(QStringLiteral("type=?"), {int(Bill::kTransfer)}), 0);
        // 99'999 is the id just below the first one passed to fillAccount, the bill whose time is
        // NULL.
        QCOMPARE(countBills(QStringLiteral("id=? AND assetid=-1"), {99'999}), 1);
    }
};

// The class uses Q_OBJECT inside a .cpp, so the moc output has to be included at the end, after
// the class is defined; without it the program doesn't link.
ZV_TEST_MAIN(TestAssetDataHelper)
#include "tst_asset_data_helper.moc"
