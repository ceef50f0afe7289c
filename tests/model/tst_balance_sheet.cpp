/*
 * Checks how a BalanceSheet sorts account snapshots into sub-groups, sums them into asset and
 * liability totals and lays them out as rows. Most tests build snapshots with asset() and snap(),
 * pass them to addOrUpdate, call reGroup and then read totals, counts or the row list, which
 * shape() turns into short codes. A test that adds or adjusts a snapshot calls reGroup again
 * before it reads totals or rows. The last test derives a whole sheet from an AssetStat for one
 * month instead.
 */
#include "core/kv.h"
#include "i18n/s.h"
#include "model/asset_stat.h"
#include "model/balance_sheet.h"
#include "model/filter/date_filter.h"
#include "support/test_environment.h"
#include "support/test_main.h"

#include <QTest>

using namespace zv;

namespace {

Asset asset(qint64 id, int type, double money, int stype = 12)
{
    Asset a(QStringLiteral("u1"));
    a.assetId = id;
    a.type = type;
    a.stype = stype;
    a.money = money;
    return a;
}

// The snapshot holds its own const copy of the asset, so later changes to the caller's object do
// not reach the sheet. The asset must be set: without it the sub-type falls back to 10, as
// subTypes() checks.
std::shared_ptr<AssetSnapshot> snap(const Asset& a, double value)
{
    auto s =
        std::make_shared<AssetSnapshot>(a.assetId, QString::number(a.assetId), false, 0, a.userid, value);
    s->asset = std::make_shared<const Asset>(a);
    return s;
}

/// "A" asset header, "L" liability header, "S11"/"S12" sub-group headers,
/// "<asset id>" item rows, "*" after a row with the last-row flag.
QStringList shape(const BalanceSheet& sheet)
{
    QStringList out;
    for (const BalanceSheetItemWrapper& row : sheet.items) {
        QString s;
        if (row.isGroupHeader())
            s = row.type == 1 ? QStringLiteral("A") : QStringLiteral("L");
        else if (row.isSubGroupHeader())
            s = QStringLiteral("S") + QString::number(row.subType);
        else
            s = QString::number(row.snap->assetId);
        if (row.isLast)
            s += QLatin1Char('*');
        out << s;
    }
    return out;
}

} // namespace

class TestBalanceSheet : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls this before each test function and each data row, so stored values do not pass
    // from one case to the next.
    void init() { KV::initAt(test::TestEnvironment::newFolder("sheet")); }

    void totalsAndRatios_data();
    void totalsAndRatios();
    void subTypes_data();
    void subTypes();
    void rowsAndLastFlags();
    void sameSnapshotOnce();
    void diffValue();
    void sheetFromAssetStat();
};

void TestBalanceSheet::totalsAndRatios_data()
{
    QTest::addColumn<double>("cash");
    QTest::addColumn<double>("card");
    QTest::addColumn<double>("net");
    QTest::addColumn<double>("ratio");
    QTest::addColumn<double>("percent");
    // Ratio is debt over assets, 2500 / 10000 = 0.25. Percent is assets over assets plus debt,
    // 10000 / 12500 = 0.8.
    QTest::newRow("assets and debt") << 10000.0 << -2500.0 << 7500.0 << 0.25 << 0.8;
    // With no assets the ratio is fixed at 1 rather than dividing by zero.
    QTest::newRow("debt only") << 0.0 << -300.0 << -300.0 << 1.0 << 0.0;
    QTest::newRow("nothing") << 0.0 << 0.0 << 0.0 << 0.0 << 0.0;
    QTest::newRow("assets only") << 500.0 << 0.0 << 500.0 << 0.0 << 1.0;
}

void TestBalanceSheet::totalsAndRatios()
{
    QFETCH(double, cash);
    QFETCH(double, card);
    BalanceSheet sheet(0);
    // addOrUpdate refuses a value of 0, so a zero cell in the table leaves that side with a count
    // of 0. The result is ignored here because both outcomes occur.
    sheet.addOrUpdate(snap(asset(1, Asset::kTypeCash, 0), cash));
    sheet.addOrUpdate(snap(asset(2, Asset::kTypeCredit, 0, 21), card));
    sheet.reGroup();
    QCOMPARE(sheet.assetTotal(), cash);
    QCOMPARE(sheet.liabilityTotal(), card);
    QTEST(sheet.getTotalBalance(), "net");
    QTEST(sheet.getDebtRatio(), "ratio");
    QTEST(sheet.getPercent(), "percent");
    QCOMPARE(sheet.isSet(), cash != 0 || card != 0);
    QCOMPARE(sheet.assetCount(), cash != 0 ? 1 : 0);
    QCOMPARE(sheet.liabilityCount(), card != 0 ? 1 : 0);
}

void TestBalanceSheet::subTypes_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("stype");
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("subType");
    QTest::addColumn<double>("assets");
    QTest::addColumn<double>("liabilities");
    // A card changes sides with its sign: 50 lands in sub-type 11 as an asset, -50 in sub-type 21
    // as a liability.
    QTest::newRow("card in credit is cash") << 2 << 21 << 50.0 << 11 << 50.0 << 0.0;
    QTest::newRow("card in debt") << 2 << 21 << -50.0 << 21 << 0.0 << -50.0;
    QTest::newRow("recharge") << 3 << 31 << 20.0 << 11 << 20.0 << 0.0;
    QTest::newRow("investment") << 4 << 41 << 20.0 << 11 << 20.0 << 0.0;
    // For debts and loans the stype picks the side and the sign is forced to match: 52 turns -120
    // into 120, and 51 turns 300 into -300.
    QTest::newRow("loan given shows positive") << 5 << 52 << -120.0 << 12 << 120.0 << 0.0;
    QTest::newRow("debt owed shows negative") << 5 << 51 << 300.0 << 21 << 0.0 << -300.0;
    // An stype outside the two known ones gets sub-type 10. The snapshot is still accepted but
    // adds to neither total.
    QTest::newRow("other debt-and-loan kind") << 5 << 53 << 10.0 << 10 << 0.0 << 0.0;
}

void TestBalanceSheet::subTypes()
{
    QFETCH(int, type);
    QFETCH(int, stype);
    QFETCH(double, value);
    const auto s = snap(asset(1, type, 0, stype), value);
    QTEST(BalanceSheet::subTypeOf(*s), "subType");
    BalanceSheet sheet(0);
    QVERIFY(sheet.addOrUpdate(s));
    sheet.reGroup();
    QTEST(sheet.assetTotal(), "assets");
    QTEST(sheet.liabilityTotal(), "liabilities");

    AssetSnapshot bare(1, QStringLiteral("1"), false, 0, QStringLiteral("u1"), 5);
    QCOMPARE(BalanceSheet::subTypeOf(bare), 10);
}

void TestBalanceSheet::rowsAndLastFlags()
{
    BalanceSheet sheet(0);
    sheet.addOrUpdate(snap(asset(1, Asset::kTypeCash, 0), 100));
    sheet.addOrUpdate(snap(asset(2, Asset::kTypeRecharge, 0), 30));
    sheet.addOrUpdate(snap(asset(3, Asset::kTypeCredit, 0, 21), -40));
    sheet.addOrUpdate(snap(asset(4, Asset::kTypeDebtLoan, 0, 51), -60));
    sheet.reGroup();
    QCOMPARE(shape(sheet), QStringList({"A", "S11", "1", "2*", "L", "3", "4*"}));

    // The last-row flag belongs to the whole asset or liability group, not to a sub-group. Once
    // S12 follows, row 2 loses its flag and row 5 takes it.
    sheet.addOrUpdate(snap(asset(5, Asset::kTypeDebtLoan, 0, 52), 70));
    sheet.reGroup();
    QCOMPARE(shape(sheet), QStringList({"A", "S11", "1", "2", "S12", "5*", "L", "3", "4*"}));
    QCOMPARE(sheet.assetTotal(), 200.0);
    QCOMPARE(sheet.liabilityTotal(), -100.0);
    QCOMPARE(BalanceSheetItemWrapper::getSubTypeName(11), S::balance_sheet_asset_cash());
    QCOMPARE(BalanceSheetItemWrapper::getSubTypeName(12), S::balance_sheet_asset_receivable());

    // Rebuilding does not count anything twice.
    sheet.reGroup();
    QCOMPARE(sheet.items.size(), 9);
    QCOMPARE(sheet.assetTotal(), 200.0);
}

void TestBalanceSheet::sameSnapshotOnce()
{
    BalanceSheet sheet(0);
    const auto s = snap(asset(1, Asset::kTypeCash, 0), 10);
    QVERIFY(sheet.addOrUpdate(s));
    QVERIFY(sheet.addOrUpdate(s));
    QVERIFY(!sheet.addOrUpdate(snap(asset(2, Asset::kTypeCash, 0), 0)));
    // Duplicates are found by object, not by asset id. Adding the same pointer again returns true
    // without a second entry, while an equal snapshot in a new object is stored beside the first.
    QVERIFY(sheet.addOrUpdate(snap(asset(1, Asset::kTypeCash, 0), 10))); // another object
    QCOMPARE(sheet.snapshotsOf(11).size(), 2);

    // An adjustment of a shared snapshot shows after the next reGroup.
    s->adjustedValue = 25;
    sheet.reGroup();
    // The adjusted 25 replaces the value 10 of the first snapshot, and the second still gives 10.
    QCOMPARE(sheet.assetTotal(), 35.0);
}

void TestBalanceSheet::diffValue()
{
    BalanceSheet sheet(0);
    QCOMPARE(sheet.getDiffValue(), (Pair<double, double>{0, 0}));

    auto previous = std::make_shared<BalanceSheet>(0);
    previous->addOrUpdate(snap(asset(1, Asset::kTypeCredit, 0, 21), -1000));
    previous->reGroup();
    sheet.addOrUpdate(snap(asset(2, Asset::kTypeCash, 0), 500));
    sheet.reGroup();
    sheet.previous = previous;
    // 500 - (-1000) = 1500, and the rate divides by the absolute earlier net, 1500 / 1000 = 1.5,
    // so climbing out of debt reads as growth.
    QCOMPARE(sheet.getDiffValue(), (Pair<double, double>{1500, 1.5}));

    sheet.previous = std::make_shared<BalanceSheet>(0);
    // An earlier net of 0 gives a rate of 0, which avoids a division by zero.
    QCOMPARE(sheet.getDiffValue(), (Pair<double, double>{500, 0}));
}

void TestBalanceSheet::sheetFromAssetStat()
{
    Asset cash = asset(1, Asset::kTypeCash, 1000);
    Asset card = asset(2, Asset::kTypeCredit, -500, 21);
    Installment plan;
    // The open instalment adds to the card's debt: -500 - 100 = -600.
    plan.money = 100;
    card.installmentList = QList<Installment>{plan};
    Asset hidden = asset(3, Asset::kTypeCash, 999);
    hidden.incount = 0;
    // Here a loan below 0 and a debt above 0 yield no row at all, unlike addOrUpdate in
    // subTypes(), which flips the sign.
    Asset loanNegative = asset(4, Asset::kTypeDebtLoan, -50, 52);
    Asset debtPositive = asset(5, Asset::kTypeDebtLoan, 80, 51);
    Asset loan = asset(6, Asset::kTypeDebtLoan, 300, 52);
    Asset usd = asset(7, Asset::kTypeCash, 10);
    usd.currency = QStringLiteral("USD");

    Currency cny;
    cny.symbol = QStringLiteral("CNY");
    cny.baseprice = 1;
    Currency dollar;
    dollar.symbol = QStringLiteral("USD");
    dollar.baseprice = 7;
    AssetStat stat;
    stat.setAssetList({cash, card, hidden, loanNegative, debtPositive, loan, usd}, -1, true, true,
                      CurrencyConvertor::PriceMap{{cny.symbol, cny}, {dollar.symbol, dollar}});

    const BalanceSheet sheet = BalanceSheet::newSheetFromAssetStat(stat, DateFilter::create(2024, 2));
    // The sheet is dated at local midnight on the last day of the month, the 29th because 2024 is
    // a leap year.
    QCOMPARE(sheet.timeInSec, QDateTime(QDate(2024, 2, 29), QTime(0, 0)).toSecsSinceEpoch());
    QCOMPARE(shape(sheet), QStringList({"A", "S11", "1", "7", "S12", "6*", "L", "2*"}));
    QCOMPARE(sheet.assetTotal(), 1370.0); // 1000 + 10 USD at 7 + 300
    QCOMPARE(sheet.liabilityTotal(), -600.0);
    const auto usdSnap = sheet.snapshotsOf(11).at(1);
    // The value stays in the account's own currency. The total uses valueInBase, 10 * 7 = 70.
    QCOMPARE(usdSnap->value, 10.0);
    QCOMPARE(usdSnap->valueInBase, std::optional<double>(70));
    // The data id is the asset id 7 followed by the sheet's day, 20240229.
    QCOMPARE(usdSnap->dataId, QStringLiteral("720240229"));
    QVERIFY(usdSnap->isComputed);
    QCOMPARE(sheet.snapshotsOf(21).at(0)->value, -600.0);
    // Rows of 0 are left out of the counts as they are of the sheet.
    QCOMPARE(sheet.assetCount(), 3);
    QCOMPARE(sheet.liabilityCount(), 1);
}

ZV_TEST_MAIN(TestBalanceSheet)
#include "tst_balance_sheet.moc"
