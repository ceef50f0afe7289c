/*
 * Checks how a debt or loan bill changes the balances around it. One group of cases feeds a debt
 * or loan asset held in memory and looks at its money, principal and paid sum. Another saves two
 * cash accounts in a temporary database and reads back what the bill did to them, and the last
 * checks the bill's description text. Each test takes its rows from the `_data` function of the
 * same name. A previous amount stands for a bill being edited, whose old effect has to be taken
 * back along with applying the new one.
 */
#include "db/asset_dao.h"
#include "db/asset_data_helper.h"
#include "support/temp_database.h"
#include "support/test_main.h"

#include <QTest>

using namespace zv;
using zv::test::TempDatabase;

namespace {

const QString kDebtUser = QStringLiteral("u1");

/// A debt (51) or loan (52); no principal when `principal` is NaN.
Asset debtAsset(int stype, double money, std::optional<double> principal, std::optional<double> paid)
{
    Asset a(kDebtUser);
    a.assetId = 50;
    // The name is compared later: the billDesc rows expect the text "Debt" for stype 51.
    a.name = stype == Asset::kSTypeDebt ? QStringLiteral("Debt") : QStringLiteral("Loan");
    a.icon = QString();
    a.type = Asset::kTypeDebtLoan;
    a.stype = stype;
    a.money = money;
    LoanInfo loan;
    // Both values are passed on as optionals, so an empty one stays unset in the loan data instead
    // of turning into 0.
    loan.money = principal;
    loan.totalpay = paid;
    a.loanInfo = loan;
    return a;
}

Asset cash(qint64 id, double money, const QString& name)
{
    Asset a(kDebtUser);
    a.assetId = id;
    a.name = name;
    a.icon = QString();
    a.money = money;
    return a;
}

double storedMoney(qint64 id)
{
    // Reads the row anew, so it shows what was written and not a copy in memory. The asset must
    // exist, since neither the query result nor the optional inside it is checked.
    return AssetDao().findById(id).value()->money;
}

} // namespace

// Lets Qt Test carry this type in its data columns. The macro has to stand at global scope,
// outside the unnamed namespace.
Q_DECLARE_METATYPE(std::optional<double>)

class TestAssetDataHelperDebt : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // In these rows the new money equals principal plus paid for a debt (51), whose principal is
    // negative, and principal minus paid for a loan (52). Types 6 and 7 move the principal by
    // amount minus previous; types 9 and 4 add the amount to paid.
    void currentAsset_data()
    {
        QTest::addColumn<int>("stype");
        QTest::addColumn<double>("money");
        QTest::addColumn<std::optional<double>>("principal");
        QTest::addColumn<std::optional<double>>("paid");
        QTest::addColumn<int>("type");
        QTest::addColumn<double>("amount");
        QTest::addColumn<double>("previous");
        QTest::addColumn<double>("newMoney");
        QTest::addColumn<std::optional<double>>("newPrincipal");
        QTest::addColumn<std::optional<double>>("newPaid");

        using O = std::optional<double>;
        QTest::newRow("borrow 300 more")
            << 51 << -800.0 << O(-1000) << O(200) << 6 << 300.0 << 0.0 << -1100.0 << O(-1300) << O(200);
        // The change is 250 - 300 = -50, so the principal goes from -1300 to -1250 and the money
        // to -1250 + 200 = -1050.
        QTest::newRow("edit borrowing 300 to 250")
            << 51 << -1100.0 << O(-1300) << O(200) << 6 << 250.0 << 300.0 << -1050.0 << O(-1250) << O(200);
        QTest::newRow("edit unchanged")
            << 51 << -1100.0 << O(-1300) << O(200) << 6 << 300.0 << 300.0 << -1100.0 << O(-1300) << O(200);
        QTest::newRow("lend 100 more")
            << 52 << 600.0 << O(1000) << O(400) << 7 << 100.0 << 0.0 << 700.0 << O(1100) << O(400);
        // 0.1 + 0.2 in plain doubles gives 0.30000000000000004, while the principal expected here
        // is 0.3. Adding 0.2 to the old money would give 0.5; the expected 0.3 comes from the new
        // principal minus paid.
        QTest::newRow("cents stay exact")
            << 52 << 0.3 << O(0.1) << O(0) << 7 << 0.2 << 0.0 << 0.3 << O(0.3) << O(0);
        // The missing paid sum counts as 0 but is not written back: it is still unset after the
        // borrowing.
        QTest::newRow("missing principal and paid count as 0")
            << 51 << 0.0 << O() << O() << 6 << 50.0 << 0.0 << -50.0 << O(-50) << O();
        QTest::newRow("repay 200") << 51 << -500.0 << O(-500) << O(0) << 9 << 200.0 << 0.0 << -300.0
                                   << O(-500) << O(200);
        QTest::newRow("receive 400") << 52 << 1000.0 << O(1000) << O(0) << 4 << 400.0 << 0.0 << 600.0
                                     << O(1000) << O(400);
        // Nothing is capped at the principal: 100 - 150 leaves the loan at -50.
        QTest::newRow("receive more than lent")
            << 52 << 100.0 << O(100) << O(0) << 4 << 150.0 << 0.0 << -50.0 << O(100) << O(150);
        QTest::newRow("amount 0 changes nothing")
            << 51 << -500.0 << O(-500) << O(0) << 6 << 0.0 << 0.0 << -500.0 << O(-500) << O(0);
        QTest::newRow("interest changes nothing")
            << 51 << -500.0 << O(-500) << O(0) << 10 << 20.0 << 0.0 << -500.0 << O(-500) << O(0);
    }
    void currentAsset()
    {
        QFETCH(int, stype);
        QFETCH(double, money);
        QFETCH(std::optional<double>, principal);
        QFETCH(std::optional<double>, paid);
        QFETCH(int, type);
        QFETCH(double, amount);
        QFETCH(double, previous);
        std::optional<Asset> asset = debtAsset(stype, money, principal, paid);
        AssetDataHelper::handleDebtCurrentAssetData(type, amount, asset, previous);
        QTEST(asset->money, "newMoney");
        // Compared as optionals, so an unset value does not pass for 0.
        QTEST(asset->loanInfo->money, "newPrincipal");
        QTEST(asset->loanInfo->totalpay, "newPaid");
    }

    void currentAssetWithoutLoanData_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<double>("money");
        QTest::addColumn<double>("previous");
        QTest::addColumn<double>("newMoney");

        // Without loan data, borrowing and lending set the money to the change alone, -(300 - 100)
        // = -200 and 300 - 100 = 200, and the starting 10 drops out. Repaying and receiving still
        // work from it: 10 + 300 = 310 and 10 - 300 = -290.
        QTest::newRow("borrow") << 6 << 300.0 << 100.0 << -200.0;
        QTest::newRow("lend") << 7 << 300.0 << 100.0 << 200.0;
        QTest::newRow("repay") << 9 << 300.0 << 0.0 << 310.0;
        QTest::newRow("receive") << 4 << 300.0 << 0.0 << -290.0;
    }
    void currentAssetWithoutLoanData()
    {
        QFETCH(int, type);
        QFETCH(double, money);
        QFETCH(double, previous);
        std::optional<Asset> asset = debtAsset(51, 10, 0, 0);
        asset->loanInfo.reset();
        AssetDataHelper::handleDebtCurrentAssetData(type, money, asset, previous);
        QTEST(asset->money, "newMoney");
        QVERIFY(!asset->loanInfo);

        // An absent asset must be accepted and stay absent.
        std::optional<Asset> none;
        AssetDataHelper::handleDebtCurrentAssetData(type, money, none, previous);
        QVERIFY(!none);
    }

    // Types 6 and 4 raise the account's money, 7 and 9 lower it, and interest moves in the same
    // direction as the main sum. Editing a borrowing or lending also undoes `previousMoney` on the
    // previous account.
    void aboutAssets_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<double>("money");
        QTest::addColumn<double>("interest");
        QTest::addColumn<qint64>("accountId");  // -1 none
        QTest::addColumn<qint64>("previousId"); // -1 none
        QTest::addColumn<double>("previousMoney");
        QTest::addColumn<double>("a"); // account 1, starts at 50
        QTest::addColumn<double>("b"); // account 2, starts at 10
        QTest::addColumn<QList<qint64>>("written");

        using L = QList<qint64>;
        QTest::newRow("borrow 300 into A")
            << 6 << 300.0 << 0.0 << qint64(1) << qint64(-1) << 0.0 << 350.0 << 10.0 << L{1};
        // A loses the old 300 (50 - 300 = -250) and B gets the new 250 (10 + 250 = 260). The new
        // account comes before the previous one in the result.
        QTest::newRow("edit borrowing: 300 from A to 250 into B")
            << 6 << 250.0 << 0.0 << qint64(2) << qint64(1) << 300.0 << -250.0 << 260.0 << L{2, 1};
        // Both changes fall on one account, 50 - 300 + 250 = 0, and it is listed once.
        QTest::newRow("edit borrowing on the same account")
            << 6 << 250.0 << 0.0 << qint64(1) << qint64(1) << 300.0 << 0.0 << 10.0 << L{1};
        // The balance comes out the same, yet the account is still reported as written.
        QTest::newRow("edit unchanged")
            << 6 << 300.0 << 0.0 << qint64(1) << qint64(1) << 300.0 << 50.0 << 10.0 << L{1};
        QTest::newRow("lend 30 from A")
            << 7 << 30.0 << 0.0 << qint64(1) << qint64(-1) << 0.0 << 20.0 << 10.0 << L{1};
        QTest::newRow("edit lending: from B to no account")
            << 7 << 30.0 << 0.0 << qint64(-1) << qint64(2) << 5.0 << 50.0 << 15.0 << L{2};
        // 10 - 200 - 10 = -200: the interest leaves the account together with the repaid sum.
        QTest::newRow("repay 200 with 10 interest from B")
            << 9 << 200.0 << 10.0 << qint64(2) << qint64(-1) << 0.0 << 50.0 << -200.0 << L{2};
        QTest::newRow("receive 400 with 20 into A")
            << 4 << 400.0 << 20.0 << qint64(1) << qint64(-1) << 0.0 << 470.0 << 10.0 << L{1};
        QTest::newRow("receive ignores a previous account")
            << 4 << 400.0 << 0.0 << qint64(1) << qint64(2) << 100.0 << 450.0 << 10.0 << L{1};
        QTest::newRow("repay without account")
            << 9 << 200.0 << 10.0 << qint64(-1) << qint64(-1) << 0.0 << 50.0 << 10.0 << L{};
        QTest::newRow("interest bill type moves nothing")
            << 10 << 20.0 << 0.0 << qint64(1) << qint64(2) << 0.0 << 50.0 << 10.0 << L{};
    }
    void aboutAssets()
    {
        QFETCH(int, type);
        QFETCH(double, money);
        QFETCH(double, interest);
        QFETCH(qint64, accountId);
        QFETCH(qint64, previousId);
        QFETCH(double, previousMoney);
        QFETCH(QList<qint64>, written);
        // Each row gets its own database, so the balances start at 50 and 10 again.
        TempDatabase db(QStringLiteral("debt_about"));
        const Asset a = cash(1, 50, QStringLiteral("A"));
        const Asset b = cash(2, 10, QStringLiteral("B"));
        QVERIFY(AssetDao().insertOrReplace(a).ok());
        QVERIFY(AssetDao().insertOrReplace(b).ok());
        // Returns copies of the starting state. With the same id on both sides the helper gets two
        // separate assets that each still show 50, so it has to combine both changes; writing one
        // after the other would lose the first.
        const auto pick = [&](qint64 id) -> std::optional<Asset> {
            return id == 1 ? std::optional<Asset>(a) : id == 2 ? std::optional<Asset>(b) : std::nullopt;
        };
        std::optional<Asset> account = pick(accountId);
        const DbResult<QList<Asset>> result = AssetDataHelper::handleDebtAboutAssetData(
            type, money, interest, account, pick(previousId), previousMoney);
        QVERIFY(result.ok());
        QList<qint64> ids;
        for (const Asset& w : result.value())
            ids << w.assetId;
        QCOMPARE(ids, written);
        QTEST(storedMoney(1), "a");
        QTEST(storedMoney(2), "b");
        // The caller's account object must carry the new balance too, not just the database row.
        if (account)
            QCOMPARE(account->money, storedMoney(account->assetId));
    }

    // The arrow follows the money: from the debt to the account for 6 and 4, the other way for 7
    // and 9. The interest types 10 and 11 name the account alone, and the rows that lack one of
    // the assets keep the old text.
    void billDesc_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<bool>("withDebt");
        QTest::addColumn<bool>("withAccount");
        QTest::addColumn<QString>("desc"); // empty: unchanged

        QTest::newRow("borrow") << 6 << true << true << "Debt->A";
        QTest::newRow("receive") << 4 << true << true << "Debt->A";
        QTest::newRow("lend") << 7 << true << true << "A->Debt";
        QTest::newRow("repay") << 9 << true << true << "A->Debt";
        QTest::newRow("interest paid") << 10 << true << true << "A";
        QTest::newRow("interest received") << 11 << true << true << "A";
        QTest::newRow("no account") << 6 << true << false << "";
        QTest::newRow("no debt") << 9 << false << true << "";
        QTest::newRow("spending") << 0 << true << true << "";
    }
    void billDesc()
    {
        QFETCH(int, type);
        QFETCH(bool, withDebt);
        QFETCH(bool, withAccount);
        QFETCH(QString, desc);
        Bill bill;
        bill.type = type;
        // Starting from a known text tells an untouched description from an emptied one.
        bill.descinfo = QStringLiteral("before");
        AssetDataHelper::handleDebtBillDesc(
            bill, withDebt ? std::optional<Asset>(debtAsset(51, 0, 0, 0)) : std::nullopt,
            withAccount ? std::optional<Asset>(cash(1, 0, QStringLiteral("A"))) : std::nullopt);
        QCOMPARE(bill.descinfo, std::optional<QString>(desc.isEmpty() ? QStringLiteral("before") : desc));
    }
};

ZV_TEST_MAIN(TestAssetDataHelperDebt)
#include "tst_asset_data_helper_debt.moc"
