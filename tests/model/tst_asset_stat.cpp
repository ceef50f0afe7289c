/*
 * Tests how AssetStat turns a list of assets into headed rows and totals per currency.
 * setAssetList does the filtering, grouping and summing; the tests then read the rows, often
 * through shape(), and the totals, mostly with one USD worth 7 CNY. Amounts owed stay negative, so
 * a net figure is a plain sum. Collapsed groups are stored in KV and the base currency is set
 * through UserApiConfigs, which is why init() resets both.
 */
#include "core/kv.h"
#include "core/user_api_configs.h"
#include "model/asset_stat.h"
#include "support/test_environment.h"
#include "support/test_main.h"

using namespace zv;

namespace {

// createtime follows the id, so ordering by creation time and by id give the same rows.
Asset asset(qint64 id, int type, double money = 0, int stype = 12)
{
    Asset a(QStringLiteral("u1"));
    a.assetId = id;
    a.type = type;
    a.stype = stype;
    a.money = money;
    a.createtime = id;
    return a;
}

Asset card(qint64 id, double money, double limit = -1, std::optional<qint64> shareid = std::nullopt)
{
    Asset a = asset(id, Asset::kTypeCredit, money, 21);
    CreditInfo c;
    c.limit = limit;
    c.shareid = shareid;
    a.creditInfo = c;
    return a;
}

// money is the open balance, negative for a debt, and loanMoney the full amount of the loan.
// Without a currency the asset counts as CNY in the sums.
Asset debtLoan(qint64 id, int stype, double money, double loanMoney, const char* currency = nullptr)
{
    Asset a = asset(id, Asset::kTypeDebtLoan, money, stype);
    LoanInfo loan;
    loan.money = loanMoney;
    a.loanInfo = loan;
    if (currency)
        a.currency = QString::fromLatin1(currency);
    return a;
}

// price is the worth of one unit in the base currency, so converting means multiplying by it.
Currency currency(const QString& code, double price)
{
    Currency c;
    c.symbol = code;
    c.name = code;
    c.sign = code;
    c.baseprice = price;
    return c;
}

AssetStat::PriceMap cnyUsd()
{
    return {{"CNY", currency("CNY", 1)}, {"USD", currency("USD", 7)}};
}

/// Rows as text: "H<type>" for a header ("h" when collapsed), the asset id
/// for a row ("-" appended when hidden, "*" when last of its group).
QStringList shape(const AssetStat& stat)
{
    QStringList out;
    for (const AssetItem& item : stat.itemList()) {
        if (item.isHeader()) {
            out << QString(item.visible ? "H" : "h") + QString::number(item.type);
            continue;
        }
        // The hidden mark goes before the last mark, so a collapsed last row reads 1-*.
        QString row = QString::number(item.asset->assetId);
        if (!item.visible)
            row += "-";
        if (item.asset->lastInGroup)
            row += "*";
        out << row;
    }
    return out;
}

QList<qint64> ids(const QList<Asset>& assets)
{
    QList<qint64> out;
    for (const Asset& a : assets)
        out << a.assetId;
    return out;
}

} // namespace

// Lets foreignTotals_data use Asset as a column type; the macro has to stand outside any
// namespace.
Q_DECLARE_METATYPE(zv::Asset)

class TestAssetStat : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        KV::initAt(test::TestEnvironment::newFolder("assetstat"));
        UserApiConfigs::onLogout(); // base currency CNY
    }

    // The second USD amount joins the first entry, so USD stays ahead of CNY, and 0.123 + 0.1 is
    // kept as 0.22.
    void currencySetKeepsFirstComeOrderAndRounds()
    {
        AssetCurrencySet set;
        set.record("USD", 0.123);
        set.record("CNY", 1);
        set.record("USD", 0.1);
        QCOMPARE(set.moneyMap(), (AssetCurrencySet::Entries{{"USD", 0.22}, {"CNY", 1.0}}));
        QCOMPARE(set.value("EUR"), 0.0);
        QVERIFY(!set.contains("EUR"));

        const AssetStat::PriceMap prices = cnyUsd();
        QCOMPARE(set.getMoneyInBase(&prices), 2.54); // 0.22 * 7 + 1
        // A missing or empty map gives 0, even though the set holds CNY, the base currency itself.
        QCOMPARE(set.getMoneyInBase(nullptr), 0.0);
        const AssetStat::PriceMap empty;
        QCOMPARE(set.getMoneyInBase(&empty), 0.0);
    }

    void newAndEmptyFills()
    {
        // A new statistic has no sets at all, while one filled with an empty list has sets that
        // are empty. The fill with 10 comes first to show that old rows and sums are cleared.
        AssetStat stat;
        QVERIFY(!stat.moneySet());
        QVERIFY(!stat.creditSet());
        QCOMPARE(stat.getTotalMoney(), 0.0);

        stat.setAssetList({asset(1, 1, 10)}, 0, true, true, cnyUsd());
        stat.setAssetList({}, 0, true, true, std::nullopt);
        QVERIFY(stat.itemList().isEmpty());
        QVERIFY(stat.assetList().isEmpty());
        QVERIFY(stat.moneySet()->isEmpty());
        QVERIFY(stat.creditSet()->isEmpty());
        QCOMPARE(stat.installMoney(), 0.0);
        QCOMPARE(stat.debtLeft(), 0.0);
        QCOMPARE(stat.loanTotal(), 0.0);
        QVERIFY(stat.priceMap()); // an empty list keeps the previous prices
        QCOMPARE(stat.priceMap()->size(), 2);
    }

    void groupsAndRows()
    {
        Asset hiddenCash = asset(5, 1, 7);
        hiddenCash.status = Asset::kStatusHidden;
        Asset other = asset(9, 6, 1000);
        AssetStat stat;
        stat.setAssetList({asset(3, 4, 1), asset(1, 1, 2), card(2, -5), hiddenCash, other, asset(4, 1, 3),
                           debtLoan(6, 51, -8, 8), card(7, 4)},
                          0, true, true, cnyUsd());
        // Groups come in the order 2, 1, 4, 5, neither by number nor as given. Status 0 drops the
        // hidden cash, and type 6 has no group, so its 1000 reaches neither rows nor totals.
        QCOMPARE(shape(stat), QStringList({"H2", "2", "7*", "H1", "1", "4*", "H4", "3*", "H5", "6*"}));
        QCOMPARE(ids(stat.assetList()), (QList<qint64>{2, 7, 1, 4, 3, 6}));
        // The header nets its group, -5 + 4 = -1, while the totals below split the same cards by
        // sign: 4 is money and -5 is credit.
        QCOMPARE(stat.itemList().at(0).currencySet->moneyMap(), (AssetCurrencySet::Entries{{"CNY", -1.0}}));
        QCOMPARE(stat.itemList().at(3).currencySet->moneyMap(), (AssetCurrencySet::Entries{{"CNY", 5.0}}));
        QCOMPARE(stat.itemList().at(8).currencySet->moneyMap(), (AssetCurrencySet::Entries{{"CNY", -8.0}}));
        QCOMPARE(stat.getTotalMoney(), 10.0); // 4 + 2 + 3 + 1; type 6 and the hidden cash left out
        QCOMPARE(stat.getTotalCredit(), -5.0);
        QCOMPARE(stat.getTotalLiability(), -13.0);
        QCOMPARE(stat.getLeft(), -3.0);

        AssetStat flat;
        // With both flags off the headers and the debt row disappear, yet the last of each type is
        // still marked.
        flat.setAssetList({asset(3, 4, 1), asset(1, 1, 2), debtLoan(6, 51, -8, 8)}, 0, false, false);
        QCOMPARE(shape(flat), QStringList({"1*", "3*"}));
        QCOMPARE(flat.debtLeft(), -8.0); // counted without a row
    }

    // The final false keeps the given order. Groups follow runs of equal type, so type 1 gets two
    // headers here, and a type alone does not identify a header.
    void unsortedRunsStartNewGroups()
    {
        AssetStat stat;
        stat.setAssetList({asset(1, 1), asset(2, 3), asset(3, 1)}, 0, true, true, std::nullopt, true, false);
        QCOMPARE(shape(stat), QStringList({"H1", "1*", "H3", "2*", "H1", "3*"}));
    }

    // The finished debt of -20 stays out of debtLeft even where its row is shown, so the sum is 0
    // or -30 and not -50.
    void statusFilter_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<double>("debtLeft");
        QTest::newRow("normal") << 0 << QStringList({"H1", "1*", "H5", "3*"}) << -30.0;
        QTest::newRow("finished") << 1 << QStringList({"H5", "4*"}) << 0.0;
        QTest::newRow("every status") << -1 << QStringList({"H1", "1", "2*", "H5", "3", "4*"}) << -30.0;
    }
    void statusFilter()
    {
        QFETCH(int, status);
        QFETCH(QStringList, rows);
        QFETCH(double, debtLeft);
        Asset hidden = asset(2, 1, 5);
        hidden.status = Asset::kStatusHidden;
        Asset finished = debtLoan(4, 51, -20, 20);
        finished.status = Asset::kStatusFinished;
        AssetStat stat;
        stat.setAssetList({asset(1, 1, 5), hidden, debtLoan(3, 51, -30, 30), finished}, status, true, true,
                          cnyUsd());
        QCOMPARE(shape(stat), rows);
        QCOMPARE(stat.debtLeft(), debtLeft);
    }

    // The plan's 180 and its fee of 20 are both owed: -500 - 200 = -700. With incount 0 neither
    // the balance of -70 nor the plan reaches a sum.
    void creditCardWithInstallment()
    {
        Asset c = card(1, -500);
        Installment plan;
        plan.money = 180;
        plan.fee = 20;
        c.installmentList = QList<Installment>{plan};
        Asset notCounted = card(2, -70);
        notCounted.incount = 0;
        notCounted.installmentList = QList<Installment>{plan};
        AssetStat stat;
        stat.setAssetList({c, notCounted}, 0, true, true, cnyUsd());
        QCOMPARE(stat.installMoney(), 200.0);
        // The plan's remainder is still owed on top of the balance.
        QCOMPARE(stat.creditSet()->moneyMap(), (AssetCurrencySet::Entries{{"CNY", -700.0}}));
        QCOMPARE(stat.itemList().first().currencySet->moneyMap(), (AssetCurrencySet::Entries{{"CNY", -700.0}}));
        QCOMPARE(shape(stat), QStringList({"H2", "1", "2*"})); // the card not counted still has its row
        QCOMPARE(stat.getTotalCredit(), -700.0);

        // The sign is judged after the plan is taken off: 50 - 200 = -150 is credit, while 80
        // without a plan is money.
        Asset paidAhead = card(3, 50);
        paidAhead.installmentList = QList<Installment>{plan};
        Asset inCredit = card(4, 80);
        AssetStat mixed;
        mixed.setAssetList({paidAhead, inCredit}, 0, true, true, cnyUsd());
        QCOMPARE(mixed.creditSet()->moneyMap(), (AssetCurrencySet::Entries{{"CNY", -150.0}}));
        QCOMPARE(mixed.moneySet()->moneyMap(), (AssetCurrencySet::Entries{{"CNY", 80.0}}));
    }

    void debtsAndLoans()
    {
        Asset notCounted = debtLoan(5, 52, 999, 999);
        notCounted.incount = 0;
        AssetStat stat;
        stat.setAssetList({debtLoan(1, 51, -100, 150), debtLoan(2, 51, 40, 60), debtLoan(3, 52, 300, 500),
                           debtLoan(4, 52, 100, 100, "USD"), notCounted},
                          0, true, true, cnyUsd());
        QCOMPARE(stat.debtLeft(), -100.0);  // a debt with a positive balance adds nothing
        QCOMPARE(stat.debtTotal(), 210.0);  // but its loan amount does
        QCOMPARE(stat.loanLeft(), 1000.0);  // 300 + 100 USD at 7
        QCOMPARE(stat.loanTotal(), 1200.0); // 500 + 100 USD at 7
        QCOMPARE(stat.moneySet()->moneyMap(), (AssetCurrencySet::Entries{{"CNY", 300.0}, {"USD", 100.0}}));
        QCOMPARE(stat.getTotalMoney(), 1000.0);
        QCOMPARE(stat.getTotalLiability(), -100.0);
        // The header takes counted balances of either sign, -100 + 40 + 300 = 240 CNY, whereas the
        // money set above leaves out the 40 of debt 2.
        QCOMPARE(stat.itemList().first().currencySet->moneyMap(),
                 (AssetCurrencySet::Entries{{"CNY", 240.0}, {"USD", 100.0}}));
    }

    // The converted amount lands on one side and the other stays 0: 100 * 7 = 700 as money, -50 *
    // 7 = -350 as liability.
    void foreignTotals_data()
    {
        QTest::addColumn<Asset>("input");
        QTest::addColumn<double>("money");
        QTest::addColumn<double>("liability");
        QTest::newRow("loan of 100 USD") << debtLoan(1, 52, 100, 100, "USD") << 700.0 << 0.0;
        QTest::newRow("debt of -50 USD") << debtLoan(1, 51, -50, 50, "USD") << 0.0 << -350.0;
    }
    void foreignTotals()
    {
        QFETCH(Asset, input);
        QFETCH(double, money);
        QFETCH(double, liability);
        AssetStat stat;
        stat.setAssetList({input}, 0, true, true, cnyUsd());
        QCOMPARE(stat.getTotalMoney(), money);
        QCOMPARE(stat.getTotalLiability(), liability);
        QCOMPARE(stat.getLeft(), money + liability);
    }

    // The base currency gets an entry of 0 although no asset uses it. An empty list is different:
    // its sets stay empty.
    void baseCurrencyAlwaysListed()
    {
        AssetStat stat;
        Asset usd = asset(1, 1, 10);
        usd.currency = QStringLiteral("USD");
        stat.setAssetList({usd}, 0, true, true, cnyUsd());
        QVERIFY(stat.moneySet()->contains("CNY"));
        QCOMPARE(stat.moneySet()->value("CNY"), 0.0);
        QCOMPARE(stat.getTotalMoney(), 70.0);
    }

    void debtsWithoutPricesCountInTheBaseCurrency()
    {
        // The debt home fills without prices; its own currency still counts.
        AssetStat stat;
        stat.setAssetList({debtLoan(1, 51, -30, 40), debtLoan(2, 51, -50, 50, "USD")}, 0, true, false,
                          std::nullopt, true, false);
        QCOMPARE(stat.debtLeft(), -30.0);
        QCOMPARE(stat.debtTotal(), 40.0);
        QCOMPARE(stat.getTotalMoney(), 0.0); // converted totals need prices

        // Amounts have to be kept per currency for this to work: -30 - 50 * 7 = -380 once the rate
        // is known.
        stat.setPriceMap(cnyUsd()); // fresh rates convert without a refill
        QCOMPARE(stat.debtLeft(), -380.0);
    }

    // The hidden card still draws on the shared limit, so balances must be summed before the
    // status filter removes it: -1000 - 500 - 200 = -1700. Summing afterwards would give -1500.
    void sharedLimitAcrossStatuses()
    {
        Asset hiddenSharer = card(3, -200, -1, 1);
        hiddenSharer.status = Asset::kStatusHidden;
        AssetStat stat;
        stat.setAssetList({card(1, -1000, 8000), card(2, -500, -1, 1), hiddenSharer}, 0, true, true, cnyUsd());
        QCOMPARE(ids(stat.assetList()), (QList<qint64>{1, 2}));
        const Asset& a = stat.assetList().at(0);
        const Asset& b = stat.assetList().at(1);
        QCOMPARE(a.creditInfo->sharedBalance, std::optional<double>(-1700));
        QCOMPARE(b.creditInfo->sharedBalance, std::optional<double>(-1700));
        QVERIFY(!a.creditInfo->sharedOwner);
        QVERIFY(b.creditInfo->sharedOwner);
        QCOMPARE(b.creditInfo->sharedOwner->assetId, qint64(1));
        // Rows hold their asset too; item 2, after the header and card 1, must show the same
        // shared balance as the list.
        QCOMPARE(stat.itemList().at(2).asset->creditInfo->sharedBalance, std::optional<double>(-1700));
        QCOMPARE(b.getAvailable(), 6300.0);
    }

    // processSharedLimit changes the list in place. The owner gets the sum of -1500 as well but no
    // sharedOwner, which tells it from the cards that use its limit.
    void sharedLimitPair()
    {
        QList<Asset> cards{card(1, -1000, 5000), card(2, -500, -1, 1)};
        AssetStat::processSharedLimit(cards);
        QCOMPARE(cards[0].creditInfo->sharedBalance, std::optional<double>(-1500));
        QCOMPARE(cards[1].creditInfo->sharedBalance, std::optional<double>(-1500));
        QVERIFY(!cards[0].creditInfo->sharedOwner);
        QCOMPARE(cards[1].creditInfo->sharedOwner->assetId, qint64(1));
    }

    // An owner without credit details has nowhere to keep the sum and must not be given any, yet
    // its -100 counts for the card pointing to it: -100 - 50 = -150.
    void ownerWithoutCreditDetailsStillSums()
    {
        Asset owner = asset(1, Asset::kTypeCredit, -100, 21);
        QList<Asset> cards{owner, card(2, -50, -1, 1)};
        AssetStat::processSharedLimit(cards);
        QCOMPARE(cards[1].creditInfo->sharedBalance, std::optional<double>(-150));
        QVERIFY(!cards[0].creditInfo);
    }

    void groupStatesSurviveRefills()
    {
        KV::saveUserBool(AssetStat::visibleTypeKey(4), false);
        AssetStat stat;
        stat.setAssetList({card(1, -5), asset(2, 1, 1)}, 0, true, true, cnyUsd());
        QCOMPARE(shape(stat), QStringList({"H2", "1*", "H1", "2*"}));
        // The index is a position in itemList, not a type. Collapsing keeps the rows but marks
        // them invisible, and the state is stored under the type, here 2.
        stat.toggleGroupVisible(0);
        QCOMPARE(shape(stat), QStringList({"h2", "1-*", "H1", "2*"}));
        QCOMPARE(KV::getUserBool(AssetStat::visibleTypeKey(2), true), false);
        stat.toggleGroupVisible(1); // not a header
        QCOMPARE(shape(stat), QStringList({"h2", "1-*", "H1", "2*"}));

        // A type new to the list comes in expanded, whatever was stored for it.
        stat.setAssetList({card(1, -5), card(3, -1), asset(2, 1, 1), asset(4, 4, 1)}, 0, true, true, cnyUsd());
        QCOMPARE(shape(stat), QStringList({"h2", "1-", "3-*", "H1", "2*", "H4", "4*"}));

        // A new statistic starts from the stored states.
        AssetStat fresh;
        fresh.setAssetList({card(1, -5), asset(4, 4, 1)}, 0, true, true, cnyUsd());
        QCOMPARE(shape(fresh), QStringList({"h2", "1-*", "h4", "4-*"}));
        // The sixth argument is false here, so stored states are ignored and type 2 comes in
        // expanded although KV has it collapsed.
        AssetStat unrestored;
        unrestored.setAssetList({card(1, -5)}, 2, true, true, cnyUsd(), false);
        unrestored.setAssetList({card(1, -5)}, 0, true, true, cnyUsd(), false);
        QCOMPARE(shape(unrestored), QStringList({"H2", "1*"}));

        // With false as the second argument the toggle leaves the stored state as it was.
        stat.toggleGroupVisible(0, false);
        QCOMPARE(KV::getUserBool(AssetStat::visibleTypeKey(2), true), false);
    }

    // Asset 1 arrives flagged but is followed by one of its own type, so the flag must move to
    // asset 2, even in a list without headers.
    void lastFlagIsClearedOnReuse()
    {
        Asset a = asset(1, 1);
        a.lastInGroup = true;
        AssetStat stat;
        stat.setAssetList({a, asset(2, 1)}, 0, false, false);
        QCOMPARE(shape(stat), QStringList({"1", "2*"}));
    }

    // multiple tells whether the map has a code other than the base, and needConvert whether such
    // a code has a price of 0 or below. The base may lack a price, since its amounts need no
    // conversion.
    void currencyChecks_data()
    {
        QTest::addColumn<bool>("withMap");
        QTest::addColumn<QStringList>("codes");
        QTest::addColumn<QList<double>>("prices");
        QTest::addColumn<bool>("multiple");
        QTest::addColumn<bool>("needConvert");
        QTest::newRow("no map") << false << QStringList() << QList<double>() << false << false;
        QTest::newRow("base only") << true << QStringList{"CNY"} << QList<double>{1} << false << false;
        QTest::newRow("base without price") << true << QStringList{"CNY"} << QList<double>{0} << false << false;
        QTest::newRow("priced foreign") << true << QStringList{"CNY", "USD"} << QList<double>{1, 7} << true
                                        << false;
        QTest::newRow("foreign without price")
            << true << QStringList{"CNY", "USD"} << QList<double>{1, 0} << true << true;
        QTest::newRow("negative price") << true << QStringList{"EUR"} << QList<double>{-2} << true << true;
    }
    void currencyChecks()
    {
        QFETCH(bool, withMap);
        QFETCH(QStringList, codes);
        QFETCH(QList<double>, prices);
        QFETCH(bool, multiple);
        QFETCH(bool, needConvert);
        std::optional<AssetStat::PriceMap> map;
        if (withMap) {
            map.emplace();
            for (qsizetype i = 0; i < codes.size(); ++i)
                map->insert(codes[i], currency(codes[i], prices[i]));
        }
        AssetStat stat;
        // The asset is in CNY for each row, so the differing answers come from the map and not
        // from the list.
        stat.setAssetList({asset(1, 1, 1)}, 0, true, true, map);
        QCOMPARE(stat.hasMultipleCurrency(), multiple);
        QCOMPARE(stat.needConvertCurrency(), needConvert);
    }
};

ZV_TEST_MAIN(TestAssetStat)
#include "tst_asset_stat.moc"
