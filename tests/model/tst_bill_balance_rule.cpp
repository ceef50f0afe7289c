/*
 * Checks how a bill changes the balances of the accounts it names, and that undoing the bill
 * restores them. The main path turns a bill into a list of changes with effectsOf, applies each
 * change to an in-memory account and compares the figures with hand-computed ones. Other tests
 * call the amount helpers directly, or look at the order of the changes and at the sub-bills tied
 * to a bill. Tests share no mutable state: accounts() builds a fresh set for each call, which also
 * serves as the expected state after an undo.
 */
#include "model/bill_balance_rule.h"
#include "support/balance_records.h"
#include "support/test_main.h"

#include <QTest>

using namespace zv;

namespace {

// Passed to apply as the base currency throughout, and used as the target currency of the
// converted bills in effectByType.
const QString kBase = QStringLiteral("CNY");
constexpr qint64 kCash = 1;
constexpr qint64 kBank = 2;
constexpr qint64 kDebt = 51; // stype 51: -500, principal -1000, repaid 200
constexpr qint64 kLoan = 52; // stype 52: 300, principal 800, repaid 100

// Sets only the id and the balance; debt() hands the result to withLoan for the loan fields.
Asset account(qint64 id, double money)
{
    Asset a(QStringLiteral("u1"));
    a.assetId = id;
    a.money = money;
    return a;
}

// The balance is given separately and not derived from the loan amounts: -500 stands beside a
// principal of -1000 and 200 repaid, so each of the three figures is checked on its own.
Asset debt(qint64 id, int stype, double money, double principal, double repaid)
{
    return test::withLoan(account(id, money), stype, principal, repaid);
}

/// The four accounts of the table, by id.
QMap<qint64, Asset> accounts()
{
    // Built anew on each call, so a test can change its copy and still compare it with a second
    // accounts() as the untouched state.
    return {{kCash, account(kCash, 100)},
            {kBank, account(kBank, 200)},
            {kDebt, debt(kDebt, Asset::kSTypeDebt, -500, -1000, 200)},
            {kLoan, debt(kLoan, Asset::kSTypeLoan, 300, 800, 100)}};
}

// Walks the changes in the same order for both directions and leaves it to apply to act on the
// direction.
void run(QMap<qint64, Asset>& held, const Bill& bill, BillBalanceRule::Direction direction)
{
    for (const BillBalanceRule::Change& change : BillBalanceRule::effectsOf(bill)) {
        // Skips ids that are not in the table, such as the -1 that rows use for no account.
        // Without this check QMap's operator[] would insert a new account under that id.
        if (held.contains(change.assetId))
            BillBalanceRule::apply(held[change.assetId], change, direction, kBase);
    }
}

/// cash, bank, debt, loan; then the principal and repaid sum of the debt and of the loan.
QList<double> figures(const QMap<qint64, Asset>& held)
{
    // QMap::value returns a copy, and the const reference keeps that copy alive until the function
    // ends. The loan amounts are dereferenced unchecked, so the map must hold both loan accounts
    // with their amounts set.
    const Asset& d = held.value(kDebt);
    const Asset& l = held.value(kLoan);
    return {held.value(kCash).money,
            held.value(kBank).money,
            d.money,
            l.money,
            *d.loanInfo->money,
            *d.loanInfo->totalpay,
            *l.loanInfo->money,
            *l.loanInfo->totalpay};
}

} // namespace

// Qt Test runs each private slot as a test. A slot with a twin ending in _data runs once per row
// of that twin, and its QFETCH names must match the column names.
class TestBillBalanceRule : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // A positive feeOrCoupon is a fee added to what leaves the source account, a negative one a
    // coupon added to what arrives. So 98 with a fee of 2 gives 100 out and 98 in, while 97 with a
    // coupon of -3 gives 97 out and 100 in.
    void transferAmounts_data()
    {
        QTest::addColumn<double>("money");
        QTest::addColumn<double>("feeOrCoupon");
        QTest::addColumn<bool>("withExtra");
        QTest::addColumn<double>("out");
        QTest::addColumn<double>("in");
        QTest::newRow("plain") << 100.0 << 0.0 << false << 100.0 << 100.0;
        QTest::newRow("fee") << 98.0 << 2.0 << false << 100.0 << 98.0;
        QTest::newRow("coupon") << 97.0 << -3.0 << false << 97.0 << 100.0;
        // In binary floating point 0.1 + 0.2 is not exactly 0.3. QCOMPARE compares doubles with a
        // small tolerance, so this row does not depend on the last bits.
        QTest::newRow("cents") << 0.1 << 0.2 << false << 0.3 << 0.1;
        // With currency data the incoming amount is the target value, 12.5, and the coupon is not
        // added to it. The outgoing side stays at 97.
        QTest::newRow("converted") << 97.0 << -3.0 << true << 97.0 << 12.5;
    }
    void transferAmounts()
    {
        QFETCH(double, money);
        QFETCH(double, feeOrCoupon);
        QFETCH(bool, withExtra);
        QFETCH(double, out);
        QFETCH(double, in);
        CurrencyExtra extra;
        extra.targetSymbol = QStringLiteral("USD");
        extra.targetValue = 12.5;
        QCOMPARE(BillBalanceRule::transferOutMoney(money, feeOrCoupon), out);
        QCOMPARE(BillBalanceRule::transferInMoney(withExtra ? &extra : nullptr, money, feeOrCoupon), in);
    }

    // The bill's own amount is 50 in every row. The target amount replaces it when a target code
    // is set, the target amount is not 0 and the source code differs from the account's currency;
    // an absent account or source code counts as different.
    void subBillAmountInTheAccountsCurrency_data()
    {
        QTest::addColumn<QString>("accountCurrency"); // empty: absent
        QTest::addColumn<bool>("withCurr");
        QTest::addColumn<QString>("src");
        QTest::addColumn<QString>("target");
        QTest::addColumn<double>("tv");
        QTest::addColumn<double>("expected");
        QTest::newRow("no currency data") << "USD" << false << ""
                                          << "" << 0.0 << 50.0;
        QTest::newRow("entered in another currency") << "USD" << true << "CNY"
                                                     << "USD" << 7.0 << 7.0;
        // The source code equals the account's currency, so 50 is already the right figure and the
        // 350 is ignored.
        QTest::newRow("entered in the account's currency") << "USD" << true << "USD"
                                                           << "CNY" << 350.0 << 50.0;
        QTest::newRow("account currency absent") << "" << true << "CNY"
                                                 << "USD" << 7.0 << 7.0;
        QTest::newRow("source code absent") << "USD" << true << ""
                                            << "USD" << 7.0 << 7.0;
        QTest::newRow("no target code") << "USD" << true << "CNY"
                                        << "" << 7.0 << 50.0;
        QTest::newRow("target amount 0") << "USD" << true << "CNY"
                                         << "USD" << 0.0 << 50.0;
    }
    void subBillAmountInTheAccountsCurrency()
    {
        QFETCH(QString, accountCurrency);
        QFETCH(bool, withCurr);
        QFETCH(QString, src);
        QFETCH(QString, target);
        QFETCH(double, tv);
        QFETCH(double, expected);
        CurrencyExtra curr;
        // A blank cell leaves the optional unset, so the rule is given an absent code and not an
        // empty text. The account currency below is treated the same way.
        if (!src.isEmpty())
            curr.srcSymbol = src;
        if (!target.isEmpty())
            curr.targetSymbol = target;
        curr.targetValue = tv;
        const std::optional<QString> code =
            accountCurrency.isEmpty() ? std::nullopt : std::optional(accountCurrency);
        QCOMPARE(BillBalanceRule::subBillMoney(code, 50, withCurr ? &curr : nullptr), expected);
    }

    // Every type's effect, applied and then undone: the undo gives every
    // figure back.
    void effectByType_data()
    {
        // Qt Test requires each streamed value to have exactly its column's type. That is why
        // missing ids are written -1LL and whole amounts 0.0: a plain int would not match.
        QTest::addColumn<int>("type");
        QTest::addColumn<double>("money");
        QTest::addColumn<qint64>("assetId");
        QTest::addColumn<qint64>("fromId");
        QTest::addColumn<qint64>("targetId");
        QTest::addColumn<double>("feeOrCoupon");
        QTest::addColumn<double>("convertedTv"); // 0: no currency data
        QTest::addColumn<bool>("legacyReimbursed");
        // cash, bank, debt, loan, debt principal, debt repaid, loan principal, loan repaid
        QTest::addColumn<QList<double>>("after");

        using L = QList<double>;
        QTest::newRow("spending") << 0 << 30.5 << kCash << -1LL << -1LL << 0.0 << 0.0 << false
                                  << L{69.5, 200, -500, 300, -1000, 200, 800, 100};
        QTest::newRow("income") << 1 << 12.5 << kBank << -1LL << -1LL << 0.0 << 0.0 << false
                                << L{100, 212.5, -500, 300, -1000, 200, 800, 100};
        // The debt is named in fromId, yet only the cash pays: 100 - 5 = 95. Interest changes
        // neither the debt's balance nor its repaid sum.
        QTest::newRow("interest paid from the cash, debt untouched")
            << 10 << 5.0 << kCash << kDebt << -1LL << 0.0 << 0.0 << false
            << L{95, 200, -500, 300, -1000, 200, 800, 100};
        QTest::newRow("interest received") << 11 << 4.0 << kBank << kLoan << -1LL << 0.0 << 0.0 << false
                                           << L{100, 204, -500, 300, -1000, 200, 800, 100};
        QTest::newRow("reimbursable") << 5 << 40.0 << kCash << -1LL << -1LL << 0.0 << 0.0 << false
                                      << L{60, 200, -500, 300, -1000, 200, 800, 100};
        QTest::newRow("reimbursed into another account, older form")
            << 5 << 40.0 << kCash << -1LL << kBank << 0.0 << 0.0 << true
            << L{60, 240, -500, 300, -1000, 200, 800, 100};
        // Both changes fall on the same account and cancel out: 100 - 40 + 40 = 100.
        QTest::newRow("reimbursed into its own account, older form")
            << 5 << 40.0 << kCash << -1LL << kCash << 0.0 << 0.0 << true
            << L{100, 200, -500, 300, -1000, 200, 800, 100};
        QTest::newRow("refund") << 20 << 15.0 << kCash << -1LL << -1LL << 0.0 << 0.0 << false
                                << L{115, 200, -500, 300, -1000, 200, 800, 100};
        // The 15 is in EUR and its converted amount is 2 CNY, so the cash grows by 2 to 102, not
        // by 15.
        QTest::newRow("refund in another currency") << 20 << 15.0 << kCash << -1LL << -1LL << 0.0 << 2.0
                                                    << false << L{102, 200, -500, 300, -1000, 200, 800, 100};
        QTest::newRow("reimbursement record") << 21 << 15.0 << kBank << -1LL << -1LL << 0.0 << 0.0 << false
                                              << L{100, 215, -500, 300, -1000, 200, 800, 100};
        // The source loses the amount and the fee, 100 - (98 + 2) = 0, while the target gains 98.
        QTest::newRow("transfer with a fee") << 2 << 98.0 << -1LL << kCash << kBank << 2.0 << 0.0 << false
                                             << L{0, 298, -500, 300, -1000, 200, 800, 100};
        QTest::newRow("transfer with a coupon") << 2 << 97.0 << -1LL << kCash << kBank << -3.0 << 0.0 << false
                                                << L{3, 300, -500, 300, -1000, 200, 800, 100};
        // Each side moves in its own amount: 100 leaves the cash and the converted 720 reaches the
        // bank, 200 + 720 = 920.
        QTest::newRow("converted transfer") << 2 << 100.0 << -1LL << kCash << kBank << 0.0 << 720.0 << false
                                            << L{0, 920, -500, 300, -1000, 200, 800, 100};
        QTest::newRow("transfer from no account") << 2 << 50.0 << -1LL << -1LL << kBank << 0.0 << 0.0 << false
                                                  << L{100, 250, -500, 300, -1000, 200, 800, 100};
        QTest::newRow("credit-card repayment") << 3 << 50.0 << -1LL << kBank << kCash << 1.0 << 0.0 << false
                                               << L{150, 149, -500, 300, -1000, 200, 800, 100};
        // A repayment brings the negative balance closer to 0, -500 + 50 = -450, and raises the
        // repaid sum from 200 to 250. The principal stays, as only borrowing or lending more
        // changes it in these rows.
        QTest::newRow("repaying a debt") << 9 << 50.0 << kDebt << kBank << -1LL << 0.0 << 0.0 << false
                                         << L{100, 150, -450, 300, -1000, 250, 800, 100};
        // The mirror case for a loan: the balance falls, 300 - 30 = 270, while the repaid sum
        // still rises, 100 + 30 = 130.
        QTest::newRow("a loan paid back") << 4 << 30.0 << kLoan << -1LL << kCash << 0.0 << 0.0 << false
                                          << L{130, 200, -500, 270, -1000, 200, 800, 130};
        // New borrowing goes away from 0 in both balance and principal: -500 - 100 = -600 and
        // -1000 - 100 = -1100. The 100 arrives in the cash.
        QTest::newRow("borrowing more") << 6 << 100.0 << kDebt << -1LL << kCash << 0.0 << 0.0 << false
                                        << L{200, 200, -600, 300, -1100, 200, 800, 100};
        QTest::newRow("lending more") << 7 << 200.0 << kLoan << kBank << -1LL << 0.0 << 0.0 << false
                                      << L{100, 0, -500, 500, -1000, 200, 1000, 100};
        QTest::newRow("borrowing into no account") << 6 << 100.0 << kDebt << -1LL << -1LL << 0.0 << 0.0
                                                   << false << L{100, 200, -600, 300, -1100, 200, 800, 100};
        // All three ids name real accounts here, so the unchanged figures come from the type and
        // not from missing ids.
        QTest::newRow("pack row") << 22 << 80.0 << kCash << kBank << kBank << 0.0 << 0.0 << false
                                  << L{100, 200, -500, 300, -1000, 200, 800, 100};
    }
    void effectByType()
    {
        QFETCH(int, type);
        QFETCH(double, money);
        QFETCH(qint64, assetId);
        QFETCH(qint64, fromId);
        QFETCH(qint64, targetId);
        QFETCH(double, feeOrCoupon);
        QFETCH(double, convertedTv);
        QFETCH(bool, legacyReimbursed);
        QFETCH(QList<double>, after);

        Bill b;
        b.id = 500;
        b.type = type;
        b.money = money;
        b.assetid = assetId;
        b.fromid = fromId;
        b.targetid = targetId;
        // The optional parts are set only for rows that ask for them, so the plain rows also cover
        // bills on which these setters were not called.
        if (feeOrCoupon != 0)
            b.setFeeOrCoupon(feeOrCoupon);
        if (convertedTv > 0)
            b.setCurrencyExtra(test::convertedAmounts(QStringLiteral("EUR"), money, kBase, convertedTv));
        if (legacyReimbursed) {
            // Keeps an extension the bill already has and creates one otherwise, because writing
            // through an empty optional is undefined behaviour.
            b.extra = b.extra.value_or(BillExtra());
            b.extra->baoxiaoed = 1;
        }
        QMap<qint64, Asset> held = accounts();
        run(held, b, BillBalanceRule::Direction::Apply);
        QCOMPARE(figures(held), after);
        run(held, b, BillBalanceRule::Direction::Undo);
        // Compared with a fresh table, so the undo must also restore principal and repaid sums,
        // not just balances.
        QCOMPARE(figures(held), figures(accounts()));
    }

    void onlyImportedBillsMoveNothing_data()
    {
        QTest::addColumn<int>("platform");
        QTest::addColumn<bool>("moves");
        QTest::newRow("by hand") << Bill::kSourceByHand << true;
        QTest::newRow("recurring") << Bill::kSourceRepeat << true;
        QTest::newRow("recurring, older form") << Bill::kSourceRepeatOld << true;
        QTest::newRow("installment") << Bill::kSourceInstallment << true;
        QTest::newRow("imported from the app's own export") << 2 << false;
        QTest::newRow("imported from a payment platform") << 66 << false;
    }
    void onlyImportedBillsMoveNothing()
    {
        QFETCH(int, platform);
        QFETCH(bool, moves);
        // One bill of each kind that names accounts, from the given source.
        for (const int type :
             {Bill::kSpend, Bill::kIncome, Bill::kTransfer, Bill::kCreditRepay, Bill::kBaoxiao, Bill::kRefund,
              Bill::kBaoxiaoRecord, Bill::kDebtRepay, Bill::kDebtBorrow}) {
            Bill b;
            b.type = type;
            b.money = 10;
            // The debt types need an account with loan data in assetid; the others use the cash.
            // For a transfer, money then goes from the bank to the cash, two different accounts,
            // so the changes cannot cancel out.
            b.assetid = type == Bill::kDebtRepay || type == Bill::kDebtBorrow ? kDebt : kCash;
            b.fromid = kBank;
            b.targetid = kCash;
            b.platform = platform;
            QCOMPARE(BillBalanceRule::isImported(b), !moves);
            QMap<qint64, Asset> held = accounts();
            run(held, b, BillBalanceRule::Direction::Apply);
            // The message carries the bill type, since the row name alone would not tell which
            // pass of the loop failed.
            QVERIFY2((figures(held) != figures(accounts())) == moves, qPrintable(QString::number(type)));
        }
    }

    // The order of effectsOf is part of its contract. For a repayment the debt comes before the
    // account that pays.
    void accountsAreNamedInWriteOrder()
    {
        Bill repay;
        repay.type = Bill::kDebtRepay;
        repay.money = 10;
        repay.assetid = kDebt;
        repay.fromid = kBank;
        QCOMPARE(BillBalanceRule::effectsOf(repay).size(), 2);
        QCOMPARE(BillBalanceRule::effectsOf(repay).first().assetId, kDebt);

        Bill reimbursed;
        reimbursed.type = Bill::kBaoxiao;
        reimbursed.money = 10;
        reimbursed.assetid = kCash;
        reimbursed.targetid = kBank;
        reimbursed.extra = BillExtra();
        // This mark adds the second change, the one that credits targetid.
        reimbursed.extra->baoxiaoed = 1;
        // The account it was reimbursed into comes first.
        QCOMPARE(BillBalanceRule::effectsOf(reimbursed).first().assetId, kBank);
        QCOMPARE(BillBalanceRule::effectsOf(reimbursed).last().assetId, kCash);
    }

    // A debt may lack its principal, its repaid sum or both. The balance must still move, and an
    // absent principal must stay absent instead of starting from 0.
    void debtFiguresWithoutLoanAmounts()
    {
        Asset bare = debt(61, Asset::kSTypeDebt, -300, 0, 0);
        bare.loanInfo->money.reset();
        bare.loanInfo->totalpay.reset();
        Bill borrow;
        borrow.type = Bill::kDebtBorrow;
        borrow.money = 100;
        borrow.assetid = 61;
        Bill repay = borrow;
        repay.type = Bill::kDebtRepay;
        repay.money = 40;
        // These loops give each change to one account without looking up ids as run() does, so the
        // bills set only assetid.
        for (const auto& c : BillBalanceRule::effectsOf(borrow))
            BillBalanceRule::apply(bare, c, BillBalanceRule::Direction::Apply, kBase);
        QCOMPARE(bare.money, -400.0);
        QVERIFY(!bare.loanInfo->money);
        // A payment starts the repaid sum; undone, a sum of 0 stays.
        for (const auto& c : BillBalanceRule::effectsOf(repay))
            BillBalanceRule::apply(bare, c, BillBalanceRule::Direction::Apply, kBase);
        QCOMPARE(bare.money, -360.0);
        QCOMPARE(bare.loanInfo->totalpay, std::optional<double>(40));
        // The sum is forced to 0 before undoing a payment of 40, to show that it stays at 0 and
        // does not drop to -40. The balance still goes back from -360 to -400.
        bare.loanInfo->totalpay = 0;
        for (const auto& c : BillBalanceRule::effectsOf(repay))
            BillBalanceRule::apply(bare, c, BillBalanceRule::Direction::Undo, kBase);
        QCOMPARE(bare.money, -400.0);
        QCOMPARE(bare.loanInfo->totalpay, std::optional<double>(0));

        // A debt of another sub-type keeps its balance.
        Asset odd = debt(60, 53, -70, -100, 0);
        // The same repayment is pointed at the account with sub-type 53, whose balance must stay
        // at -70.
        repay.assetid = 60;
        for (const auto& c : BillBalanceRule::effectsOf(repay))
            BillBalanceRule::apply(odd, c, BillBalanceRule::Direction::Apply, kBase);
        QCOMPARE(odd.money, -70.0);
    }

    // Refunds come before reimbursement records in the list. When both refund forms are present
    // the map wins, so id 9 is missing from the first row; BillExtra::getRefundBillIds chooses the
    // older form instead.
    void subBillsGoWithTheirSource_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<bool>("withMap");
        QTest::addColumn<bool>("withOlder");
        QTest::addColumn<QList<qint64>>("ids");
        QTest::newRow("refund map and records") << 0 << true << true << QList<qint64>{11, 12, 31};
        QTest::newRow("older refund when no map") << 5 << false << true << QList<qint64>{9, 31};
        QTest::newRow("records only") << 0 << false << false << QList<qint64>{31};
        // The extension is filled just as in the first row, so the empty result is due to the type
        // alone.
        QTest::newRow("income has none") << 1 << true << true << QList<qint64>{};
    }
    void subBillsGoWithTheirSource()
    {
        QFETCH(int, type);
        QFETCH(bool, withMap);
        QFETCH(bool, withOlder);
        Bill b;
        b.type = type;
        b.money = 100;
        b.extra = BillExtra();
        if (withMap)
            b.extra->rfds = BillIdAmounts{{11, 5.0}, {12, 6.0}};
        if (withOlder) {
            b.extra->refundid = 9;
            b.extra->refundv = 4;
        }
        b.extra->bxs = BillIdAmounts{{31, 20.0}};
        QList<qint64> ids;
        for (const auto& [id, amount] : BillBalanceRule::subBillsOf(b))
            ids << id;
        // QTEST compares the value with the column of that name in the current row, so no QFETCH
        // is needed for it.
        QTEST(ids, "ids");
    }
};

// The class has Q_OBJECT inside a .cpp file, so its generated .moc must be included here, after
// the class definition, for the meta-object code to compile.
ZV_TEST_MAIN(TestBillBalanceRule)
#include "tst_bill_balance_rule.moc"
