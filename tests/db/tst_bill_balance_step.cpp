/*
 * Checks how saving or editing a bill shifts account balances and which events announce it. Each
 * test stores accounts in the temporary database made by init(), passes a bill to
 * BillBalanceStep::forSpendOrIncome or forTransfer, and reads the accounts back through AssetDao.
 * Where events matter, the outcome of the step goes on to BillBalanceStep::announce, and the
 * listeners set up in init() append what they hear to a shared list in order of arrival. An edit
 * is expected to undo the old bill and then apply the new one, which is why old amounts and
 * accounts are passed along.
 */
#include "core/event_bus.h"
#include "db/asset_dao.h"
#include "db/asset_data_helper.h"
#include "db/bill_balance_step.h"
#include "support/temp_database.h"
#include "support/test_main.h"

#include <QTest>

using namespace zv;
using zv::test::TempDatabase;

namespace {

const QString kU1 = QStringLiteral("u1");

Asset account(qint64 id, double money, int type = Asset::kTypeCash)
{
    Asset a(kU1);
    a.assetId = id;
    a.name = QStringLiteral("a") + QString::number(id);
    a.icon = QStringLiteral("icon");
    a.type = type;
    a.money = money;
    return a;
}

Bill spending(int type, double money)
{
    Bill b;
    b.id = 7;
    b.userid = kU1;
    b.type = type;
    b.money = money;
    b.time = 1'700'000'000;
    return b;
}

// The sign of feeOrCoupon picks its meaning: 2 is a fee the source account pays on top of the
// amount, -3 a coupon of 3 that reaches the target without the source paying it.
Bill transfer(double money, double feeOrCoupon, int type = Bill::kTransfer)
{
    Bill b = spending(type, money);
    b.setFeeOrCoupon(feeOrCoupon);
    return b;
}

} // namespace

class TestBillBalanceStep : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<TempDatabase> db;
    // Name and account id of each event heard; the id is -1 when the event carries no Asset.
    QList<std::pair<QString, qint64>> events;

    void store(const Asset& a) { QVERIFY(AssetDao().insertOrReplace(a).ok()); }
    // A failed read or a missing account gives NaN, which equals no expected balance, so such a
    // case fails the comparison instead of passing as 0.
    double balance(qint64 id)
    {
        const DbResult<std::optional<Asset>> a = AssetDao().findById(id);
        return a.ok() && a.value() ? a.value()->money : qQNaN();
    }
    QStringList eventNames() const
    {
        QStringList out;
        for (const auto& e : events)
            out << e.first;
        return out;
    }

private Q_SLOTS:
    // The bus is shared between tests, so it is emptied before listening; a leftover listener
    // would record the same event again.
    void init()
    {
        db = std::make_unique<TempDatabase>();
        events.clear();
        EventBus::eventBus().clear();
        for (const QString& name :
             {QStringLiteral("asset.detail_change_single"), QStringLiteral("asset.refresh_local")}) {
            // The name is captured by value, since the loop variable refers to a temporary list
            // that is gone when events arrive.
            EventBus::eventBus().addListener(name, [this, name](const QVariant& v) {
                events.append({name, v.canConvert<Asset>() ? v.value<Asset>().assetId : -1});
            });
        }
    }
    void cleanup()
    {
        EventBus::eventBus().clear();
        db.reset();
    }

    // An id of -1 stands for no account. For an edit, initId and oldMoney describe the bill as it
    // was saved before.
    void spendOrIncome_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<bool>("isEdit");
        QTest::addColumn<qint64>("initId");
        QTest::addColumn<qint64>("chosenId");
        QTest::addColumn<double>("oldMoney");
        QTest::addColumn<double>("newMoney");
        QTest::addColumn<double>("balanceA"); // A starts at 100
        QTest::addColumn<double>("balanceB"); // B starts at 200
        QTest::addColumn<QStringList>("sent");
        const QString single = QStringLiteral("asset.detail_change_single");
        const QString refresh = QStringLiteral("asset.refresh_local");
        QTest::newRow("new spending") << 0 << false << qint64(-1) << qint64(1) << 0.0 << 30.0 << 70.0 << 200.0
                                      << QStringList{single, refresh};
        QTest::newRow("new income") << 1 << false << qint64(-1) << qint64(1) << 0.0 << 30.0 << 130.0 << 200.0
                                    << QStringList{single, refresh};
        // A new bill takes its amount once from the chosen account, even with an initial id given:
        // 100 - 30 = 70 and one account event, not two.
        QTest::newRow("new reimbursable") << 5 << false << qint64(1) << qint64(1) << 0.0 << 30.0 << 70.0
                                          << 200.0 << QStringList{single, refresh};
        QTest::newRow("new without account") << 0 << false << qint64(-1) << qint64(-1) << 0.0 << 30.0 << 100.0
                                             << 200.0 << QStringList{refresh};
        // A holds 100 here with the old 30 already taken: 100 + 30 - 50.
        QTest::newRow("edit amount") << 0 << true << qint64(1) << qint64(1) << 30.0 << 50.0 << 80.0 << 200.0
                                     << QStringList{single, single, refresh};
        // Income is undone the other way round: 100 - 30 + 50 = 120. Account 1 is announced twice,
        // for the undoing and for the new amount.
        QTest::newRow("edit income amount") << 1 << true << qint64(1) << qint64(1) << 30.0 << 50.0 << 120.0
                                            << 200.0 << QStringList{single, single, refresh};
        // With the same account and the same amount there is nothing to do, so not even the
        // refresh is sent.
        QTest::newRow("edit unchanged")
            << 0 << true << qint64(1) << qint64(1) << 30.0 << 30.0 << 100.0 << 200.0 << QStringList{};
        QTest::newRow("edit moved") << 0 << true << qint64(1) << qint64(2) << 30.0 << 30.0 << 130.0 << 170.0
                                    << QStringList{single, single, refresh};
        // The amount changes, but with no account on either side nothing is sent, unlike for a new
        // bill without account.
        QTest::newRow("edit no account either way")
            << 0 << true << qint64(-1) << qint64(-1) << 30.0 << 50.0 << 100.0 << 200.0 << QStringList{};
        QTest::newRow("edit account added") << 0 << true << qint64(-1) << qint64(2) << 30.0 << 30.0 << 100.0
                                            << 170.0 << QStringList{single, refresh};
        QTest::newRow("edit account removed") << 0 << true << qint64(1) << qint64(-1) << 30.0 << 30.0 << 130.0
                                              << 200.0 << QStringList{single, refresh};
        // Account 9 is not stored: undoing on it is passed over without an error or an event, and
        // B still pays its 30.
        QTest::newRow("vanished account skipped") << 0 << true << qint64(9) << qint64(2) << 30.0 << 30.0
                                                  << 100.0 << 170.0 << QStringList{single, refresh};
    }
    void spendOrIncome()
    {
        QFETCH(int, type);
        QFETCH(bool, isEdit);
        QFETCH(qint64, initId);
        QFETCH(qint64, chosenId);
        QFETCH(double, oldMoney);
        QFETCH(double, newMoney);
        QFETCH(double, balanceA);
        QFETCH(double, balanceB);
        QFETCH(QStringList, sent);
        store(account(1, 100));
        store(account(2, 200));
        // Here a missing account is passed as an empty optional; spendingThenEdits passes -1
        // itself, and both have to work.
        const DbResult<BillBalanceStep::Outcome> outcome = BillBalanceStep::forSpendOrIncome(
            spending(type, newMoney), isEdit, true, initId > 0 ? std::optional<qint64>(initId) : std::nullopt,
            chosenId > 0 ? std::optional<qint64>(chosenId) : std::nullopt, oldMoney);
        QVERIFY2(outcome.ok(), qPrintable(outcome.error()));
        BillBalanceStep::announce(outcome.value());
        QCOMPARE(balance(1), balanceA);
        QCOMPARE(balance(2), balanceB);
        QCOMPARE(eventNames(), sent);
    }

    void spendingThenEdits()
    {
        // 100 -> spend 30 -> 70 -> edit to 50 -> 50, then moved to B (200).
        store(account(1, 100));
        store(account(2, 200));
        // The step undoes the old amount the caller names, so each call has to repeat the money of
        // the call before: 0, then 30, then 50.
        auto run = [](bool isEdit, qint64 initId, qint64 chosenId, double oldMoney, double money) {
            const DbResult<BillBalanceStep::Outcome> o = BillBalanceStep::forSpendOrIncome(
                spending(0, money), isEdit, true, initId, chosenId, oldMoney);
            QVERIFY(o.ok());
            BillBalanceStep::announce(o.value());
        };
        run(false, -1, 1, 0, 30);
        QCOMPARE(balance(1), 70.0);
        // Drops the events of the first save, which also named account 1 and would raise the count
        // below to 3.
        events.clear();
        run(true, 1, 1, 30, 50);
        QCOMPARE(balance(1), 50.0);
        QCOMPARE(events.count({QStringLiteral("asset.detail_change_single"), 1}), 2);
        run(true, 1, 2, 50, 30);
        QCOMPARE(balance(1), 100.0);
        QCOMPARE(balance(2), 170.0);
    }

    void reimbursedEditTouchesNothing()
    {
        store(account(1, 100));
        // The third argument is false here, unlike in the other calls. If the edit from 30 to 80
        // were applied, the balance would be 100 + 30 - 80 = 50.
        const DbResult<BillBalanceStep::Outcome> o =
            BillBalanceStep::forSpendOrIncome(spending(5, 80), true, false, 1, 1, 30);
        QVERIFY(o.ok());
        BillBalanceStep::announce(o.value());
        QCOMPARE(balance(1), 100.0);
        QVERIFY(events.isEmpty());
    }

    void importedBillEditsTouchNothing()
    {
        // Edited in the editor to another amount and another account, an
        // imported bill still moves no balance, as it never did.
        store(account(1, 100));
        store(account(2, 200));
        // If it were applied, this edit alone would give account 1 its 30 back and take 80 from
        // account 2.
        Bill bought = spending(0, 80);
        bought.platform = 2;
        BillBalanceStep::OldTransfer old;
        old.fromId = 1;
        old.targetId = 2;
        old.money = 30;
        Bill moved = transfer(50, 1);
        moved.platform = 66;
        const DbResult<BillBalanceStep::Outcome> spent =
            BillBalanceStep::forSpendOrIncome(bought, true, true, 1, 2, 30);
        const DbResult<BillBalanceStep::Outcome> sent = BillBalanceStep::forTransfer(moved, true, 2, 1, old);
        QVERIFY(spent.ok() && sent.ok());
        BillBalanceStep::announce(spent.value());
        BillBalanceStep::announce(sent.value());
        QCOMPARE(balance(1), 100.0);
        QCOMPARE(balance(2), 200.0);
        QVERIFY(events.isEmpty());
    }

    // An oldFrom of -1 marks a new transfer, as transfers() derives the edit flag from it. The
    // announced column holds account ids in the order of their events.
    void transfers_data()
    {
        QTest::addColumn<Bill>("bill");
        QTest::addColumn<qint64>("outId");
        QTest::addColumn<qint64>("inId");
        QTest::addColumn<qint64>("oldFrom");
        QTest::addColumn<qint64>("oldTarget");
        QTest::addColumn<double>("oldMoney");
        QTest::addColumn<double>("oldFee");
        QTest::addColumn<QList<double>>("balances"); // accounts 1, 2, 3 (start 1000, 2000, 3000)
        QTest::addColumn<QList<qint64>>("announced");
        // The source pays amount and fee, 1000 - 98 - 2 = 900, and the target gets the amount,
        // 2000 + 98 = 2098.
        QTest::newRow("fee") << transfer(98, 2) << qint64(1) << qint64(2) << qint64(-1) << qint64(-1) << 0.0
                             << 0.0 << QList<double>{900, 2098, 3000} << QList<qint64>{1, 2};
        // The source pays 97 and the target gets 97 + 3 = 100.
        QTest::newRow("coupon") << transfer(97, -3) << qint64(1) << qint64(2) << qint64(-1) << qint64(-1)
                                << 0.0 << 0.0 << QList<double>{903, 2100, 3000} << QList<qint64>{1, 2};
        // Balances already hold the old transfer of 98 + fee 2 from 1 to 2.
        QTest::newRow("edit amount") << transfer(48, 2) << qint64(1) << qint64(2) << qint64(1) << qint64(2)
                                     << 98.0 << 2.0 << QList<double>{1050, 1950, 3000} << QList<qint64>{1, 2};
        // Undoing gives 1100 and 1902; the swapped transfer then takes 100 from account 2 and adds
        // 98 to account 1. Each account is announced once, although it changed twice.
        QTest::newRow("edit swap") << transfer(98, 2) << qint64(2) << qint64(1) << qint64(1) << qint64(2)
                                   << 98.0 << 2.0 << QList<double>{1198, 1802, 3000} << QList<qint64>{2, 1};
        // Account 1 ends at 1000 + 100 + 100 = 1200 and account 2 at 2000 - 98 = 1902. The new
        // source and target are announced first, then the old account not yet named.
        QTest::newRow("edit to other accounts")
            << transfer(100, 0) << qint64(3) << qint64(1) << qint64(1) << qint64(2) << 98.0 << 2.0
            << QList<double>{1200, 1902, 2900} << QList<qint64>{3, 1, 2};
        // Account 9 has no row, so only the target's side is undone: 2000 - 98 + 100 = 2002.
        QTest::newRow("edit old account gone")
            << transfer(100, 0) << qint64(3) << qint64(2) << qint64(9) << qint64(2) << 98.0 << 2.0
            << QList<double>{1000, 2002, 2900} << QList<qint64>{3, 2};
    }
    void transfers()
    {
        QFETCH(Bill, bill);
        QFETCH(qint64, outId);
        QFETCH(qint64, inId);
        QFETCH(qint64, oldFrom);
        QFETCH(qint64, oldTarget);
        QFETCH(double, oldMoney);
        QFETCH(double, oldFee);
        QFETCH(QList<double>, balances);
        QFETCH(QList<qint64>, announced);
        store(account(1, 1000));
        store(account(2, 2000));
        store(account(3, 3000));
        BillBalanceStep::OldTransfer old;
        old.fromId = oldFrom;
        old.targetId = oldTarget;
        old.money = oldMoney;
        old.feeOrCoupon = oldFee;
        const DbResult<BillBalanceStep::Outcome> o =
            BillBalanceStep::forTransfer(bill, oldFrom > 0, outId, inId, old);
        QVERIFY2(o.ok(), qPrintable(o.error()));
        BillBalanceStep::announce(o.value());
        QCOMPARE((QList<double>{balance(1), balance(2), balance(3)}), balances);
        QList<qint64> ids;
        for (const auto& e : events) {
            if (e.first == QStringLiteral("asset.detail_change_single"))
                ids << e.second;
        }
        QCOMPARE(ids, announced);
        QCOMPARE(eventNames().last(), QStringLiteral("asset.refresh_local"));
        QCOMPARE(eventNames().count(QStringLiteral("asset.refresh_local")), 1);
    }

    // The source pays 100 while the target gains the converted 14: 50 + 14 = 64.
    void convertedTransferGivesTargetValue()
    {
        store(account(1, 1000));
        store(account(2, 50));
        Bill bill = transfer(100, 0);
        CurrencyExtra extra;
        extra.srcSymbol = QStringLiteral("CNY");
        extra.srcValue = 100;
        extra.targetSymbol = QStringLiteral("USD");
        extra.targetValue = 14;
        bill.setCurrencyExtra(extra);
        QVERIFY(BillBalanceStep::forTransfer(bill, false, 1, 2, {}).ok());
        QCOMPARE(balance(1), 900.0);
        QCOMPARE(balance(2), 64.0);
    }

    // A new repayment moves the card's payment time only forward; an edit leaves it alone, even
    // when the bill's time is later.
    void repaymentMovesLastPayTime_data()
    {
        QTest::addColumn<bool>("isEdit");
        QTest::addColumn<qint64>("before");
        QTest::addColumn<qint64>("after");
        QTest::newRow("new, later") << false << qint64(1'600'000'000) << qint64(1'700'000'000);
        QTest::newRow("new, earlier kept") << false << qint64(1'800'000'000) << qint64(1'800'000'000);
        QTest::newRow("edited") << true << qint64(1'600'000'000) << qint64(1'600'000'000);
    }
    void repaymentMovesLastPayTime()
    {
        QFETCH(bool, isEdit);
        QFETCH(qint64, before);
        QFETCH(qint64, after);
        store(account(1, 1000));
        Asset card = account(2, -500, Asset::kTypeCredit);
        card.lastPayTime = before;
        store(card);
        BillBalanceStep::OldTransfer old;
        if (isEdit) {
            old.fromId = 1;
            old.targetId = 2;
            old.money = 100;
        }
        QVERIFY(BillBalanceStep::forTransfer(transfer(100, 0, Bill::kCreditRepay), isEdit, 1, 2, old).ok());
        const DbResult<std::optional<Asset>> read = AssetDao().findById(2);
        QVERIFY(read.ok() && read.value());
        // A missing time reads as 0, which matches no expected value.
        QCOMPARE(read.value()->lastPayTime.value_or(0), after);
    }
};

ZV_TEST_MAIN(TestBillBalanceStep)
#include "tst_bill_balance_step.moc"
